// The audio player on SDL's dummy driver: tracks, volumes and the master volume.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tembrix/core/log.h"

#include "tembrix/core/audio.h"
#include "test_support.h"

namespace {

// A short mono 16-bit PCM WAV file holding a quiet square wave.
void WriteWav(const std::string& path, int samples) {
    // Builds a 44-byte header followed by the samples. The numeric fields go out as the host's raw
    // bytes, which matches WAV's little-endian layout only on a little-endian machine.
    std::vector<int16_t> data(static_cast<size_t>(samples));
    // The sign flips every 20 samples: 0 to 19 are -3000, 20 to 39 are 3000, so one wave takes 40
    // samples, about 551 Hz at this rate.
    for (int i = 0; i < samples; ++i) data[static_cast<size_t>(i)] = (i / 20) % 2 ? 3000 : -3000;
    const uint32_t bytes = static_cast<uint32_t>(data.size() * 2);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. With 22050 samples the data is 44100 bytes and this field 44136.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(22050); // sample rate
    u32(44100); // byte rate
    // Bytes per sample frame: one channel of 16 bits. The byte rate above is this times the sample
    // rate, so the three must change together.
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(data.data()), bytes);
}

// Gives each test two playable files of different length, a one second long and b half a second.
// The directory is declared first because both paths are built from it.
struct AudioTest : ::testing::Test {
    TempDir dir;
    std::string a = dir.path + "/a.wav";
    std::string b = dir.path + "/b.wav";
    void SetUp() override {
        // Must be set before a test calls Start, and it overwrites whatever value the environment
        // already holds.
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
    // Counts replacements, not plays: the first PlayTrack under a name leaves it at 0.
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
        float volume;
        float expected;
    };
    // The cases share one track and build on each other: 1.5 and -0.1 are refused, so the 0.5 of
    // the first case still reads back. Both ends of the range are accepted.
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
    // Kept for comparison, so the checks below hold whatever scale the mixer uses for tracks.
    const int trackVolume = audio.TrackMixerVolume("night_music");
    audio.SetMasterVolume(0.0f);
    EXPECT_EQ(audio.OneShotMixerVolume(), 0);
    EXPECT_EQ(audio.TrackMixerVolume("night_music"), trackVolume);
    EXPECT_TRUE(audio.TrackPlaying("night_music"));
    audio.PlayOnce(b); // silent, but harmless
    audio.SetMasterVolume(-3.0f);
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), 0.0f);
    audio.SetMasterVolume(0.5f);
    // Half of the mixer's full volume of 128.
    EXPECT_EQ(audio.OneShotMixerVolume(), 64);
    EXPECT_EQ(audio.TrackMixerVolume("night_music"), trackVolume);
}

TEST_F(AudioTest, AnUndecodableFileIsReportedAndLeavesNoTrack) {
    AudioPlayer audio;
    ASSERT_EQ(audio.Start(), 0);
    const std::string junk = dir.path + "/junk.wav";
    WriteTextFile(junk, "not audio at all");
    // The capture has to surround PlayTrack, and the comparison is exact, so one extra line on
    // standard output fails the test.
    testing::internal::CaptureStdout();
    audio.PlayTrack(junk, "rain");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Failed to initialize decoder for file: " + junk + "\n");
    EXPECT_FALSE(audio.HasTrack("rain"));
    // Neither call may register the name as a side effect.
    audio.SetTrackVolume(0.5f, "rain");
    audio.StopTrack("rain");
    EXPECT_FALSE(audio.HasTrack("rain"));
}

TEST_F(AudioTest, WithoutADeviceEveryCallIsHarmlessAndTheMasterVolumeReadsZero) {
    // Replaces the dummy driver chosen in SetUp, so that Start fails.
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
    // The environment belongs to the whole process and would otherwise carry the bad driver into
    // later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The sound system's complaints on a machine without a sound device (ALSA's "cannot
// find card", SDL's log lines) reach neither standard output nor standard error: a
// player starting the game from a terminal sees none of them. The start runs in a
// child process whose two outputs go to files, with the driver chosen as the system
// chooses it (the game sets none) and with ALSA named.
TEST(AudioStartOutput, NoSoundSystemComplaintsReachTheTerminal) {
    TempDir dir;
    for (const char* driver : {"", "alsa"}) {
        SCOPED_TRACE(*driver ? driver : "the system's choice");
        const std::string out = dir.path + "/out.txt";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Truncating gives the second driver an empty file, free of the first one's output.
            const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Redirecting the descriptors also catches libraries that write past the C++ streams.
            // Both share one file offset, so neither output overwrites the other.
            dup2(file, 1);
            dup2(file, 2);
            // The child inherits the parent's environment, where AudioTest may have left a driver
            // set; hence the explicit unset.
            if (*driver)
                setenv("SDL_AUDIODRIVER", driver, 1);
            else
                unsetenv("SDL_AUDIODRIVER");
            AudioPlayer audio;
            const int started = audio.Start();
            // _exit flushes no stdio buffers, so text still held there would be missing from the
            // file. It also runs no destructors, leaving the child's copy of the directory object
            // alone.
            std::fflush(stdout);
            std::fflush(stderr);
            // Without a device the engine log says what went wrong instead.
            _exit(started == 0 || LogCount() > 0 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal stops here; exit code 3 below means that Start failed and
        // logged nothing.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string printed = ReadFile(out);
        EXPECT_EQ(printed.find("ALSA"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("cannot find card"), std::string::npos) << printed;
    }
}

} // namespace
