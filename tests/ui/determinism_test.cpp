// One game, exactly: a new game of a typed seed played with the same script of player
// actions gives the same saved state after every tick, whatever the frames are like
// (60 or 30 a second, or jittered), whether the screen is drawn, and whether a background
// save is held back by a slow disk.
// The state of a tick is hashed from what a save of that moment would write: "save.eid"
// (STATS, SETTINGS and the rest), every chunk and creature file of the chunks in memory,
// and the game generator's state.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "held_keys.h"
#include "map/world_seed.h"
#include "playing_game.h"
#include "random.h"
#include "save/autosave.h"
#include "save/save_commit.h"
#include "tembrix/core/engine.h"
#include "tembrix/objects/tokenizer.h"
#include "ui_driver.h"

namespace {

constexpr const char* kSeed = "4242-777-31337";
constexpr const char* kSave = "exact";
constexpr int32_t kLastTick = 90;

// FNV-1a over the bytes of a text, continued from `hash`.
uint64_t Mix(uint64_t hash, const std::string& bytes) {
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return (hash ^ 0xffu) * 1099511628211ull; // ends each text, so "ab"+"c" != "a"+"bc"
}

uint64_t StateHash(const Game& game) {
    const SaveSnapshot snapshot =
        TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, game.world);
    uint64_t hash = Mix(14695981039346656037ull, Eid::Serialize(snapshot.document));
    for (const SaveSnapshot::ChunkBytes& chunk : snapshot.chunks) {
        hash = Mix(hash, std::to_string(chunk.coordinate.first) + "," +
                             std::to_string(chunk.coordinate.second) + "," +
                             std::to_string(chunk.level));
        hash = Mix(hash, chunk.bytes);
        hash = Mix(hash, chunk.creatures);
    }
    return Mix(hash, GeneratorStateText(GameGenerator().State()));
}

// What the script's player does, through the play screen's key handlers.
enum class Act { Walk, Interact, Pause, Wait };
struct ScriptLine {
    // Done at the end of this tick; while paused, a frame after the line before.
    int32_t tick;
    Act act;
    int key = KeyAction::WalkUp; // the direction of a step or an interaction
};
// Steps in the four directions, an interaction, and a pause with two waits and a step
// in it; the world runs on between them.
const ScriptLine kScript[] = {
    {3, Act::Walk, KeyAction::WalkRight},   {6, Act::Walk, KeyAction::WalkDown},
    {9, Act::Walk, KeyAction::WalkLeft},    {12, Act::Walk, KeyAction::WalkUp},
    {14, Act::Interact, KeyAction::WalkLeft}, {18, Act::Pause},
    {18, Act::Wait},                          {19, Act::Wait},
    {20, Act::Walk, KeyAction::WalkDown},   {21, Act::Pause},
    {27, Act::Walk, KeyAction::WalkRight},  {33, Act::Walk, KeyAction::WalkRight},
    {50, Act::Walk, KeyAction::WalkUp},     {61, Act::Interact, KeyAction::WalkDown},
    {70, Act::Walk, KeyAction::WalkLeft},
};

// A slow disk for the background writer: every file waits while `held` is set.
std::atomic<bool> writerHeld{false};
std::atomic<int> writerWaits{0};
int HoldTheWriter(const char*, const std::string&) {
    while (writerHeld.load()) {
        writerWaits.fetch_add(1);
        std::this_thread::yield();
    }
    return 0;
}

struct Condition {
    const char* name;
    std::function<double(int frame)> frameMs; // each under a step (50 ms)
    bool draw = false;
    int32_t autosaveHeldAt = -1; // an autosave starts here, its writer held 15 ticks
    // Saved, quit and loaded here. No row of the table does this yet: the tick after a
    // load still draws from the game generator otherwise than the game in memory did.
    int32_t reloadAt = -1;
};

double Jittered(int frame) {
    // 9..46 ms, a fixed irregular sequence (not the game's generator).
    uint32_t x = static_cast<uint32_t>(frame) * 2654435761u;
    x ^= x >> 13;
    return 9.0 + static_cast<double>(x % 3700u) / 100.0;
}

// Plays the script under `condition`; the state hash at the end of every tick.
std::map<int32_t, uint64_t> Play(const Condition& condition) {
    PlayingGame play;
    Quarrow& app = *play.app;
    Game& game = app.game;
    Engine& engine = Engine::Instance();
    ReadHeldKeys();
    std::unique_ptr<UiDriver> driver;
    if (condition.draw) driver = std::make_unique<UiDriver>();

    app.menu.newSaveName = kSave;
    app.menu.newSaveSeeds = ParseWorldSeed(kSeed);
    EXPECT_TRUE(app.menu.MakeNewWorld());
    app.gameState = GameState::Playing;

    std::map<int32_t, uint64_t> hashes;
    auto tick = [&] { return game.world.clock.stepNumber / kStepsPerTick; };
    auto record = [&] {
        if (game.world.clock.stepNumber % kStepsPerTick == 0 && !hashes.count(tick()))
            hashes[tick()] = StateHash(game);
    };
    record();

    size_t next = 0;
    bool waitDue = false;
    int32_t releaseAt = -1;
    for (int frame = 0; tick() <= kLastTick && frame < 100000; ++frame) {
        if (waitDue) HoldKeys({GLFW_KEY_PERIOD});
        engine.deltaMs = condition.frameMs(frame);
        app.Update();
        if (waitDue) {
            HoldKeys({});
            waitDue = false;
        }
        if (driver) driver->Frame([&] { app.play.Draw(); });
        record();
        // Between frames, at a tick's end: what the script does there.
        if (game.world.clock.stepNumber % kStepsPerTick != 0) continue;
        const int32_t now = tick();
        if (now == condition.autosaveHeldAt && releaseAt < 0) {
            writerHeld = true;
            writerWaits = 0;
            SaveCommit::InjectFault(&HoldTheWriter);
            app.autosaver.SaveInBackground(game);
            releaseAt = now + 15;
        }
        if (now == releaseAt) {
            // The writer is seen waiting at its first file before it is let go.
            while (writerWaits.load() == 0) std::this_thread::yield();
            writerHeld = false;
            releaseAt = -2;
        }
        if (now == condition.reloadAt && !hashes.count(-now)) {
            hashes[-now] = 0; // done once
            EXPECT_TRUE(app.SaveGame());
            app.ReturnToMenu();
            EXPECT_TRUE(app.menu.LoadSave(kSave));
        }
        // While paused the lines follow each other, a frame apart: a refused step lets no
        // tick pass.
        if (next < std::size(kScript) && !waitDue &&
            (kScript[next].tick <= now || app.play.worldPause.paused)) {
            const ScriptLine& line = kScript[next++];
            const KeyPress press{game.settings.keys.Key(line.key), engine.NowMs()};
            switch (line.act) {
            case Act::Walk: app.play.WalkKey(line.key, press); break;
            case Act::Interact:
                app.play.InteractKey(KeyAction::Interact, press);
                app.play.WalkKey(line.key, press);
                break;
            case Act::Pause: app.play.PauseKey(KeyAction::Pause, press); break;
            case Act::Wait: waitDue = true; break;
            }
            record();
        }
    }
    writerHeld = false;
    game.saveWriter.Wait();
    SaveCommit::InjectFault(nullptr);
    StopReadingHeldKeys();
    EXPECT_EQ(next, std::size(kScript)) << "the whole script was played";
    for (auto it = hashes.begin(); it != hashes.end();)
        it = it->first < 0 ? hashes.erase(it) : std::next(it);
    return hashes;
}

TEST(Determinism, TheSameScriptGivesTheSameStateAfterEveryTick) {
    const Condition conditions[] = {
        {"60 frames a second", [](int) { return 1000.0 / 60.0; }},
        {"30 frames a second", [](int) { return 1000.0 / 30.0; }},
        {"jittered frames", Jittered},
        {"60 frames a second, drawn", [](int) { return 1000.0 / 60.0; }, true},
        {"jittered frames, drawn", Jittered, true},
        {"autosave held back", [](int) { return 1000.0 / 60.0; }, false, 30},
        {"jittered, drawn, autosave held back", Jittered, true, 30},
    };
    const std::map<int32_t, uint64_t> reference = Play(conditions[0]);
    ASSERT_GT(reference.size(), static_cast<size_t>(kLastTick));
    for (const Condition& condition : conditions) {
        SCOPED_TRACE(condition.name);
        const std::map<int32_t, uint64_t> run = Play(condition);
        int compared = 0;
        int32_t firstDifference = -1;
        for (const auto& [tickNumber, hash] : reference) {
            const auto found = run.find(tickNumber);
            if (found == run.end()) continue;
            ++compared;
            if (found->second != hash && firstDifference < 0) firstDifference = tickNumber;
        }
        std::printf("%-40s %3d ticks compared, %s\n", condition.name, compared,
                    firstDifference < 0 ? "all matched"
                                        : ("differ from tick " + std::to_string(firstDifference)).c_str());
        EXPECT_EQ(run.size(), reference.size()) << "the same ticks were seen";
        EXPECT_EQ(firstDifference, -1);
    }
}

} // namespace
