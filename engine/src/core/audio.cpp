#include "tembrix/core/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <malloc.h>

#include "tembrix/core/log.h"

// A named looping track: its decoded sound and the mixer channel reserved for it.
struct AudioPlayer::Track {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
    float volume = 1.0f;
    std::string path;
    int restarts = 0;
};

namespace {
constexpr int kOneShotChannels = 24;
// The format every sound file of the game is in (the sound tools check it).
constexpr int kMixRate = 22050;
constexpr int kMixChannels = 1;

int ToMixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The sound system's own complaints (ALSA's "cannot find card '0'" and the like on a
// machine without a sound device, SDL's log lines) are the engine's to keep: they go
// to the engine log, not to the player's terminal.
void AlsaComplaint(const char* file, int line, const char* function, int err, const char* fmt,
                   ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
    va_end(args);
    std::string entry = std::string("ALSA ") + (file ? file : "?") + ":" + std::to_string(line) +
                        " (" + (function ? function : "?") + ") " + text;
    if (err != 0) entry += ": " + std::to_string(err);
    LOG(entry, kLogGrey);
}

void SdlLogLine(void*, int category, SDL_LogPriority priority, const char* message) {
    LOG("SDL (category " + std::to_string(category) + ", priority " +
            std::to_string(static_cast<int>(priority)) + "): " + (message ? message : ""),
        priority >= SDL_LOG_PRIORITY_ERROR ? kLogRed : kLogGrey);
}

// SDL opens the ALSA library itself when it tries that driver; the library is opened
// here first (it stays loaded, so SDL gets the same one) to hand it the handler. A
// machine without the library has no ALSA to complain.
void QuietSoundSystemOutput() {
    SDL_LogSetOutputFunction(SdlLogLine, nullptr);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(AlsaComplaint);
}
} // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    // The engine lives for the whole process; this runs only for players made in tests.
    if (preloader.joinable()) preloader.join();
    if (!started) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : trackCache) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [path, chunk] : oneShotCache) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioPlayer::Start() {
    if (started) return 0;
    // The engine answers the system's requests to stop (SIGTERM, SIGINT) itself; the
    // audio library would swallow them into an event queue nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietSoundSystemOutput();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG(std::string("No sound: ") + SDL_GetError(), kLogRed);
        return 1;
    }
    Mix_Init(MIX_INIT_MP3);
    // The mixer works in the format the game's sounds are made in (22050 Hz, mono):
    // sounds are decoded to it without resampling, and a decoded music track takes a
    // quarter of the memory it would at 44100 Hz in stereo. The sound system converts
    // the mix for the device. 512 frames keep the delay of a sound at about 23 ms.
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, 512) != 0) {
        LOG(std::string("No sound device: ") + SDL_GetError(), kLogRed);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 2;
    }
    Mix_AllocateChannels(kOneShotChannels);
    started = true;
    masterVolume = 1.0f;
    return 0;
}

int AudioPlayer::ReserveChannel() {
    // Track channels are the lowest ones; reserving them keeps one-shot sounds off them.
    const int channel = nextChannel++;
    // The total grows with each track, so 24 channels remain for one-shots. With nextChannel at 2,
    // this call returns channel 2, allocates 27 channels and reserves 0 to 2.
    Mix_AllocateChannels(nextChannel + kOneShotChannels);
    Mix_ReserveChannels(nextChannel);
    return channel;
}

void AudioPlayer::PlayOnce(const std::string& path) {
    if (!started) return;
    auto it = oneShotCache.find(path);
    if (it == oneShotCache.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) std::cout << "Failed to initialize decoder for file: " << path << std::endl;
        // A null chunk is stored too, so a bad file is loaded and reported only once.
        it = oneShotCache.emplace(path, chunk).first;
    }
    if (!it->second) return;
    // Channel -1 lets the mixer pick a free unreserved channel; when all are busy it returns -1
    // and the sound is dropped.
    const int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(masterVolume));
}

void AudioPlayer::PlayTrack(const std::string& path, const std::string& name) {
    if (!started) return;
    int channel = -1;
    int restarts = 0;
    auto it = tracks.find(name);
    if (it != tracks.end()) {
        // Playing a name again stops the running track and replaces it.
        channel = it->second->channel;
        restarts = it->second->restarts + 1;
        Mix_HaltChannel(channel);
        tracks.erase(it);
    }
    // The old track is already gone at this point, so if the new file fails to decode, the name
    // has no track and its channel goes to the free pool.
    Mix_Chunk* chunk = TrackChunk(path);
    if (!chunk) {
        std::cout << "Failed to initialize decoder for file: " << path << std::endl;
        if (channel >= 0) freeChannels.push_back(channel);
        return;
    }
    if (channel < 0) {
        if (!freeChannels.empty()) {
            channel = freeChannels.back();
            freeChannels.pop_back();
        } else {
            channel = ReserveChannel();
        }
    }
    auto track = std::make_unique<Track>();
    track->chunk = chunk;
    track->channel = channel;
    track->path = path;
    track->restarts = restarts;
    // The mixer keeps a channel's volume between sounds, so a reused channel must be set back to
    // the new track's full volume.
    Mix_Volume(channel, ToMixVolume(track->volume));
    if (Mix_PlayChannel(channel, chunk, -1) < 0) {
        std::cerr << "Failed to initialize playback device." << std::endl;
        freeChannels.push_back(channel);
        return;
    }
    tracks[name] = std::move(track);
}

Mix_Chunk* AudioPlayer::TrackChunk(const std::string& path) {
    {
        const std::lock_guard<std::mutex> lock(trackCacheMutex);
        const auto found = trackCache.find(path);
        if (found != trackCache.end()) return found->second;
    }
    // Not decoded yet: a preload still running may be at it, so wait for it first
    // rather than decode the same file twice.
    if (preloader.joinable()) {
        preloader.join();
        // The join has ended the preload thread, so this lookup goes without the lock.
        const auto found = trackCache.find(path);
        if (found != trackCache.end()) return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    const std::lock_guard<std::mutex> lock(trackCacheMutex);
    trackCache[path] = chunk;
    return chunk;
}

void AudioPlayer::PreloadTracks(const std::vector<std::string>& paths) {
    if (!started) return;
    if (preloader.joinable()) preloader.join();
    preloader = std::thread([this, paths] {
        for (const std::string& path : paths) {
            {
                const std::lock_guard<std::mutex> lock(trackCacheMutex);
                if (trackCache.count(path)) continue;
            }
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            const std::lock_guard<std::mutex> lock(trackCacheMutex);
            trackCache.emplace(path, chunk);
        }
        // Decoding leaves freed buffers in this thread's own heap; hand them back.
        malloc_trim(0);
    });
}

void AudioPlayer::SetTrackVolume(float volume, const std::string& name) {
    auto it = tracks.find(name);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well.
    if (it == tracks.end() || !(volume >= 0.0f && volume <= 1.0f)) return;
    it->second->volume = volume;
    Mix_Volume(it->second->channel, ToMixVolume(volume));
}

// Only silences the channel. The entry stays, so HasTrack remains true while TrackPlaying turns
// false, and PlayTrack with the same name takes the channel over.
void AudioPlayer::StopTrack(const std::string& name) {
    auto it = tracks.find(name);
    if (it == tracks.end()) return;
    Mix_HaltChannel(it->second->channel);
}

float AudioPlayer::GetMasterVolume() const {
    return started ? masterVolume : 0.0f;
}

void AudioPlayer::SetMasterVolume(float volume) {
    if (!started) return;
    // Only the lower bound is applied here; a value above 1 is stored as given and capped in
    // ToMixVolume.
    masterVolume = volume < 0.0f ? 0.0f : volume;
    ApplyMasterVolume();
}

void AudioPlayer::ApplyMasterVolume() {
    // Only the one-shot channels follow the master volume; track channels keep theirs.
    const int total = Mix_AllocateChannels(-1);
    for (int c = nextChannel; c < total; ++c) Mix_Volume(c, ToMixVolume(masterVolume));
}

bool AudioPlayer::HasTrack(const std::string& name) const {
    return tracks.count(name) > 0;
}

bool AudioPlayer::TrackPlaying(const std::string& name) const {
    auto it = tracks.find(name);
    return it != tracks.end() && Mix_Playing(it->second->channel) != 0;
}

float AudioPlayer::GetTrackVolume(const std::string& name) const {
    auto it = tracks.find(name);
    return it == tracks.end() ? -1.0f : it->second->volume;
}

std::string AudioPlayer::TrackPath(const std::string& name) const {
    auto it = tracks.find(name);
    return it == tracks.end() ? std::string() : it->second->path;
}

int AudioPlayer::TrackRestarts(const std::string& name) const {
    auto it = tracks.find(name);
    return it == tracks.end() ? -1 : it->second->restarts;
}

// Passing -1 to Mix_Volume reads the channel's volume without changing it, so this reports what
// the mixer really uses, from 0 to 128.
int AudioPlayer::TrackMixerVolume(const std::string& name) const {
    auto it = tracks.find(name);
    return it == tracks.end() ? -1 : Mix_Volume(it->second->channel, -1);
}

int AudioPlayer::OneShotMixerVolume() const {
    return started ? ToMixVolume(masterVolume) : 0;
}
