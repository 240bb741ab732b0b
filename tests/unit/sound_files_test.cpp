// Every sound file shipped in the runtime folder decodes with the audio library the
// game plays it through.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_support.h"

namespace fs = std::filesystem;

TEST(ShippedSounds, EveryFileDecodes) {
    // SDL reads this variable when it picks an audio driver, so it is set before the subsystem
    // starts; the dummy driver needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int decoded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(RuntimeDir() + "/dat/sounds")) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (chunk) {
            // A file can load and still hold no samples, so the decoded length in bytes counts
            // too.
            EXPECT_GT(chunk->alen, 0u) << path;
            Mix_FreeChunk(chunk);
            ++decoded;
        }
    }
    // An empty folder would pass the loop unchecked, hence a minimum count.
    EXPECT_GE(decoded, 40);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
