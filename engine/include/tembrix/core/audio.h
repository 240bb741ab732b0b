#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The engine's sound output. One-shot sounds share the free mixer channels and are
// scaled by the master volume; named looping tracks each own a reserved channel with
// its own volume. Without a sound device every call is harmless and plays nothing.
class AudioPlayer {
  public:
    AudioPlayer();
    ~AudioPlayer();

    // 0 on success, else a non-zero error code.
    int Start();
    void PlayOnce(const std::string& path);
    void PlayTrack(const std::string& path, const std::string& name);
    // Decodes looping tracks on a worker thread, so that playing them later starts at
    // once instead of holding up a frame while a long file is decoded. Decoded tracks
    // are kept for the whole run, whether preloaded or played.
    void PreloadTracks(const std::vector<std::string>& paths);
    void SetTrackVolume(float volume, const std::string& name);
    void StopTrack(const std::string& name);
    float GetMasterVolume() const;
    void SetMasterVolume(float volume);

    // Introspection used by tests and the settings window.
    bool Started() const { return started; }
    bool HasTrack(const std::string& name) const;
    bool TrackPlaying(const std::string& name) const;
    float GetTrackVolume(const std::string& name) const; // -1 for an unknown name
    std::string TrackPath(const std::string& name) const;
    int TrackRestarts(const std::string& name) const;
    // The mixer's own volume (0..128) on the track's channel, -1 for an unknown name.
    int TrackMixerVolume(const std::string& name) const;
    // The mixer volume (0..128) a one-shot sound starts with now.
    int OneShotMixerVolume() const;

  private:
    struct Track;
    bool started = false;
    float masterVolume = 0.0f;
    int nextChannel = 0;
    std::map<std::string, std::unique_ptr<Track>> tracks;
    std::map<std::string, struct Mix_Chunk*> oneShotCache;
    // Decoded looping tracks by path (null for a file that would not decode); shared
    // by the tracks that play them. Guarded by the mutex while a preload runs.
    std::map<std::string, struct Mix_Chunk*> trackCache;
    std::mutex trackCacheMutex;
    std::thread preloader;
    // The decoded track of a file, decoding it now when no preload has.
    struct Mix_Chunk* TrackChunk(const std::string& path);
    std::vector<int> freeChannels;
    int ReserveChannel();
    void ApplyMasterVolume();
};
