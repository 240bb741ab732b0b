// The audio player on SDL's dummy driver: tracks, volumes and the master volume.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tembrix/core/audio.h"
#include "test_support.h"

namespace {

// A short mono 16-bit PCM WAV file holding a quiet square wave.
void WriteWav(const std::string& path, int samples) {
    std::vector<int16_t> data(static_cast<size_t>(samples));
    // The sign flips every 20 samples: 0 to 19 are -3000, 20 to 39 are 3000. One wave is 40
    // samples, about 551 Hz at this sample rate.
    for (int i = 0; i < samples; ++i) data[static_cast<size_t>(i)] = (i / 20) % 2 ? 3000 : -3000;
    const uint32_t bytes = static_cast<uint32_t>(data.size() * 2);
    std::ofstream f(path, std::ios::binary);
    // The integers are written as they lie in memory, so the header is valid WAV on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header still to come plus the
    // samples. For 22050 samples that is 36 + 44100 = 44136.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(22050); // sample rate
    u32(44100); // byte rate
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(data.data()), bytes);
}

// Gives each test its own folder with two tracks, one second (a) and half a second (b) long. The
// paths are built from dir, so dir has to be declared before them.
struct AudioTest : ::testing::Test {
    TempDir dir;
    std::string a = dir.path + "/a.wav";
    std::string b = dir.path + "/b.wav";
    void SetUp() override {
        // SDL reads this variable when audio is opened, so it must be set before a test calls
        // Start.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteWav(a, 22050);
        WriteWav(b, 11025);
    }
};

TEST_F(AudioTest, PlayingATrackNameAgainReplacesTheRunningTrack) {
    AudioPlayer audio;
    ASSERT_EQ(audio.Start(), 0);
    audio.PlayTrack(a, "ambient_day");
    ASSERT_TRUE(audio.TrackPlaying("ambient_day"));
    audio.SetTrackVolume(0.25f, "ambient_day");
    audio.PlayTrack(b, "ambient_day");
    EXPECT_TRUE(audio.TrackPlaying("ambient_day"));
    EXPECT_EQ(audio.TrackPath("ambient_day"), b);
    EXPECT_EQ(audio.TrackRestarts("ambient_day"), 1);
    audio.PlayTrack(a, "rain"); // another name plays beside it
    EXPECT_TRUE(audio.TrackPlaying("rain"));
    EXPECT_TRUE(audio.TrackPlaying("ambient_day"));
}

TEST_F(AudioTest, TrackVolumeAcceptsOnlyZeroToOneAndKnownNames) {
    AudioPlayer audio;
    ASSERT_EQ(audio.Start(), 0);
    audio.PlayTrack(a, "music");
    struct Case {
        // The cases share one player and run in order, so a refused volume shows as the value set
        // before it: 1.5 and -0.1 both leave the 0.5 of the first case.
        float volume;
        float expected;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.5f, 0.5f}, Case{-0.1f, 0.5f}, Case{0.0f, 0.0f},
                         Case{1.0f, 1.0f}}) {
        audio.SetTrackVolume(c.volume, "music");
        EXPECT_FLOAT_EQ(audio.GetTrackVolume("music"), c.expected) << c.volume;
    }
    audio.SetTrackVolume(0.3f, "never_played");
    EXPECT_FALSE(audio.HasTrack("never_played"));
}

TEST_F(AudioTest, StoppingAnUnknownNameChangesNothingAndAStoppedTrackStaysRegistered) {
    AudioPlayer audio;
    ASSERT_EQ(audio.Start(), 0);
    audio.PlayTrack(a, "crickets");
    audio.StopTrack("never_played");
    EXPECT_TRUE(audio.TrackPlaying("crickets"));
    EXPECT_FALSE(audio.HasTrack("never_played"));
    audio.StopTrack("crickets");
    EXPECT_FALSE(audio.TrackPlaying("crickets"));
    EXPECT_TRUE(audio.HasTrack("crickets"));
}

TEST_F(AudioTest, MasterVolumeScalesOneShotsOnlyAndNegativeBecomesZero) {
    AudioPlayer audio;
    ASSERT_EQ(audio.Start(), 0);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), 1.0f);
    audio.PlayTrack(a, "night_music");
    audio.SetTrackVolume(0.5f, "night_music");
    // Taken after the track volume is set, as the baseline that both later master volume changes
    // must leave untouched.
    const int trackVolume = audio.TrackMixerVolume("night_music");
    audio.SetMasterVolume(0.0f);
    EXPECT_EQ(audio.OneShotMixerVolume(), 0);
    EXPECT_EQ(audio.TrackMixerVolume("night_music"), trackVolume);
    EXPECT_TRUE(audio.TrackPlaying("night_music"));
    audio.PlayOnce(b); // silent, but harmless
    audio.SetMasterVolume(-3.0f);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), 0.0f);
    audio.SetMasterVolume(0.5f);
    // Half of the mixer's full scale of 128.
    EXPECT_EQ(audio.OneShotMixerVolume(), 64);
    EXPECT_EQ(audio.TrackMixerVolume("night_music"), trackVolume);
}

TEST_F(AudioTest, AnUndecodableFileIsReportedAndLeavesNoTrack) {
    AudioPlayer audio;
    ASSERT_EQ(audio.Start(), 0);
    const std::string junk = dir.path + "/junk.wav";
    WriteTextFile(junk, "not audio at all");
    // Capturing starts just before PlayTrack, so the exact comparison below sees that call's
    // output alone.
    testing::internal::CaptureStdout();
    audio.PlayTrack(junk, "rain");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Failed to initialize decoder for file: " + junk + "\n");
    EXPECT_FALSE(audio.HasTrack("rain"));
    // Later calls with the failed name must not register it either.
    audio.SetTrackVolume(0.5f, "rain");
    audio.StopTrack("rain");
    EXPECT_FALSE(audio.HasTrack("rain"));
}

TEST_F(AudioTest, WithoutADeviceEveryCallIsHarmlessAndTheMasterVolumeReadsZero) {
    // Overrides the driver chosen in SetUp, which makes Start fail.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioPlayer audio;
    EXPECT_NE(audio.Start(), 0);
    audio.PlayTrack(a, "ambient_day");
    audio.PlayOnce(a);
    audio.SetTrackVolume(0.5f, "ambient_day");
    audio.StopTrack("ambient_day");
    audio.SetMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), 0.0f);
    EXPECT_FALSE(audio.HasTrack("ambient_day"));
    // The environment belongs to the whole process, so the working driver is put back for whatever
    // runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
