#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

std::map<int, int> g_keys;
// Stands in for the window's key query. A key absent from the map counts as released, so tests set
// only the keys they press.
int FakeKeyState(int key) {
    auto it = g_keys.find(key);
    return it == g_keys.end() ? GLFW_RELEASE : it->second;
}

// The two stacks hold raw pointers to local variables of the test. An entry left over from an
// earlier test would point at a variable that is gone, and the next StepTimers would write through
// it, so they are emptied in SetUp.
struct EngineFixture : ::testing::Test {
    Engine& engine = Engine::Instance();
    void SetUp() override {
        engine.lerpStack.clear();
        engine.boolStack.clear();
        engine.keyLatched = false;
        engine.latchedKey = -1;
        engine.keyStateSource = FakeKeyState;
        g_keys.clear();
        ClearLogForTesting();
    }
    // Takes the fake out again, so that later users of the shared engine do not read g_keys.
    void TearDown() override { engine.keyStateSource = nullptr; }
};

TEST_F(EngineFixture, LerpMovesLinearlyAndFinishesExactlyAtEnd) {
    float value = 0.0f;
    // Durations are in seconds but steps in milliseconds: 500 ms of 2 s is a quarter of the way,
    // 2.5 out of 10, and 1500 ms gives 7.5.
    LerpFloat("fade", &value, 10.0f, 2.0f);
    engine.StepTimers(500.0);
    EXPECT_FLOAT_EQ(value, 2.5f);
    engine.StepTimers(1000.0);
    EXPECT_FLOAT_EQ(value, 7.5f);
    engine.StepTimers(900.0); // overshoots: clamped to the end and removed
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(engine.lerpStack.empty());
}

TEST_F(EngineFixture, ZeroDurationLerpFinishesOnFirstPositiveDelta) {
    float value = 1.0f;
    LerpFloat("snap", &value, 4.0f, 0.0f);
    // A step of no time must neither finish nor drop the entry, even though its duration is zero.
    engine.StepTimers(0.0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(engine.lerpStack.count("snap"), 1u);
    engine.StepTimers(16.0);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_TRUE(engine.lerpStack.empty());
}

TEST_F(EngineFixture, RestartingALerpStartsFromTheCurrentValue) {
    float value = 0.0f;
    LerpFloat("x", &value, 10.0f, 1.0f);
    engine.StepTimers(500.0); // value 5
    LerpFloat("x", &value, 0.0f, 1.0f);
    ASSERT_EQ(engine.lerpStack.size(), 1u);
    // The second call replaces the entry of the same name and takes the current 5 as its start, so
    // half a second later the value is halfway from 5 to 0.
    EXPECT_FLOAT_EQ(engine.lerpStack["x"].start, 5.0f);
    engine.StepTimers(500.0);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(EngineFixture, NullTargetsAreReportedOnceAndDropped) {
    float other = 0.0f;
    LerpFloat("a_null", nullptr, 1.0f, 1.0f);
    LerpFloat("b_real", &other, 1.0f, 1.0f);
    engine.AddToBoolStack("flag_null", nullptr, 0.1f);
    // Two steps but two log lines in all show that each null entry is removed when reported. The
    // lerp line comes first because that stack is stepped before the bool stack.
    engine.StepTimers(100.0);
    engine.StepTimers(100.0);
    const auto lines = LogSnapshot();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], "] a_null is nullptr. Removing from lerp stack..."));
    EXPECT_TRUE(EndsWith(lines[1], "] flag_null is nullptr. Removing from bool stack..."));
    // The null entry does not hold up the others: two steps of 100 ms out of 1 s move this one to
    // 0.2.
    EXPECT_FLOAT_EQ(other, 0.2f);
}

TEST_F(EngineFixture, LerpVec3DrivesThreeNamedEntries) {
    float colour[3] = {0, 0, 0};
    // Each component becomes its own entry, named by adding 1, 2 or 3 to the given name, so a
    // separate lerp called "sky1" would replace the first one.
    LerpVec3("sky", colour, 1.0f, 0.5f, 0.25f, 1.0f);
    EXPECT_EQ(engine.lerpStack.count("sky1") + engine.lerpStack.count("sky2") +
                  engine.lerpStack.count("sky3"),
              3u);
    engine.StepTimers(1000.0);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 0.25f);
}

TEST_F(EngineFixture, BoolStackTogglesAfterItsDelayAndRestartsUnderTheSameName) {
    bool flag = false;
    engine.AddToBoolStack("blink", &flag, 1.0f);
    engine.StepTimers(600.0);
    engine.AddToBoolStack("blink", &flag, 1.0f); // restart: elapsed back to 0
    // Without the restart 1200 ms would have passed and the flag would be set. Only 600 ms count,
    // and the next 400 reach the delay exactly.
    engine.StepTimers(600.0);
    EXPECT_FALSE(flag);
    engine.StepTimers(400.0);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(engine.boolStack.empty());
}

// The latch clears when KeyPressedOnce is asked about the latched key and finds it up. Asking
// about another key does not clear it, so code must go on polling the key it latched or others
// stay blocked.
TEST_F(EngineFixture, KeyLatchHoldsOneKeyAtATime) {
    g_keys[GLFW_KEY_A] = GLFW_PRESS;
    EXPECT_TRUE(engine.KeyPressedOnce(GLFW_KEY_A));
    EXPECT_FALSE(engine.KeyPressedOnce(GLFW_KEY_A)); // still held
    g_keys[GLFW_KEY_B] = GLFW_PRESS;
    EXPECT_FALSE(engine.KeyPressedOnce(GLFW_KEY_B)); // A is latched
    // The plain key state is read past the latch and leaves it alone.
    EXPECT_TRUE(engine.KeyHeld(GLFW_KEY_B));
    EXPECT_TRUE(engine.KeyHeld(GLFW_KEY_A));
    EXPECT_FALSE(engine.KeyPressedOnce(GLFW_KEY_B));
    g_keys[GLFW_KEY_A] = GLFW_RELEASE;
    EXPECT_FALSE(engine.KeyPressedOnce(GLFW_KEY_B)); // A not yet seen released
    EXPECT_FALSE(engine.KeyPressedOnce(GLFW_KEY_A)); // releases the latch
    EXPECT_TRUE(engine.KeyPressedOnce(GLFW_KEY_B));
}

TEST_F(EngineFixture, FrameClockCountsFpsOverWindowsOfAtLeastOneSecond) {
    // StepClock measures from lastTime, so it has to match `now` for the first step to come out as
    // 100 ms.
    engine.lastTime = 10.0;
    engine.accumulatedMs = 0.0;
    engine.fps = 0.0;
    engine.frameCounter = 0;
    double now = 10.0;
    for (int i = 0; i < 9; ++i) {
        now += 0.1;
        engine.StepClock(now);
        EXPECT_NEAR(engine.deltaMs, 100.0, 1e-6);
    }
    EXPECT_EQ(engine.fps, 0.0); // less than a second so far
    // Slightly more than 0.1 s, so that rounding in the sum cannot leave the window just short of
    // 1000 ms. The result is the plain frame count, exactly 10, not 10 divided by the 1.0000001 s
    // that passed.
    now += 0.1000001;
    engine.StepClock(now);
    EXPECT_EQ(engine.fps, 10.0);
    EXPECT_EQ(engine.frameCounter, 0);
    now += 0.25;
    engine.StepClock(now);
    EXPECT_EQ(engine.fps, 10.0); // holds the last completed window
}

TEST(Log, LineFormatsKeepTextUnchanged) {
    ClearLogForTesting();
    // The percent signs must come out as they are: the text is data, never a format string. The
    // ".cpp" ending is dropped from the source name, while a name without one, such as "main",
    // stays whole.
    Log("100% done %s %d", kLogGreen, "core/engine.cpp", 12);
    LogInt(-42, kLogRed, "graphics/texture.cpp", 7);
    LogAtLine("Glyph ID 'x' not found!", kLogRed, 78);
    Log(std::string("plain"), kLogGrey, "main", 3);
    const auto lines = LogSnapshot();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[ core/engine:12 ] 100% done %s %d");
    EXPECT_EQ(lines[1], "[ graphics/texture:7 ] -42");
    EXPECT_EQ(lines[2], "[ Line 78 ]: Glyph ID 'x' not found!");
    EXPECT_EQ(lines[3], "[ main:3 ] plain");
}

TEST(Log, MacroNamesTheCallingSourceRelativeToItsTree) {
    ClearLogForTesting();
    LOG("hello", kLogGrey);
    const auto lines = LogSnapshot();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The line number is left out so that edits above do
    // not break the test.
    EXPECT_EQ(lines[0].rfind("[ tests/unit/engine_test:", 0), 0u) << lines[0];
}

TEST(Log, LinesGivesTheRangeThatExists) {
    ClearLogForTesting();
    for (int i = 0; i < 5; ++i) Log("line " + std::to_string(i), kLogGrey, "a", i);
    const struct {
        size_t first, count;
        std::vector<std::string> texts;
    } cases[] = {
        {0, 2, {"line 0", "line 1"}},
        {3, 10, {"line 3", "line 4"}}, // cut at the end
        {4, 1, {"line 4"}},
        {5, 1, {}}, // just past the end
        {2, 0, {}},
        {SIZE_MAX, SIZE_MAX, {}}, // nothing wraps round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " +" << c.count);
        std::vector<std::string> texts;
        // Cuts off the "[ a:0 ] " part so that only the message is compared.
        for (const std::string& line : LogLines(c.first, c.count))
            texts.push_back(line.substr(line.find("] ") + 2));
        EXPECT_EQ(texts, c.texts);
    }
}

// The old contents are longer than the new ones on purpose: a file that was overwritten without
// being cut would keep a tail of them.
TEST(Log, FileHoldsEveryLineAndReplacesTheOldFile) {
    TempDir dir;
    const std::string path = dir.path + "/output_log.txt";
    { std::ofstream(path) << "old contents that are longer than the new ones\n"; }
    ClearLogForTesting();
    Log("first 50%", kLogGrey, "a", 1);
    Log("second", kLogGrey, "b", 2);
    ASSERT_TRUE(WriteLogFile(path));
    EXPECT_EQ(ReadFile(path), "[ a:1 ] first 50%\n[ b:2 ] second\n");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    // A missing folder is reported as failure by the return value.
    EXPECT_FALSE(WriteLogFile(dir.path + "/missing_folder/output_log.txt"));
}

TEST(ReportError, PrintsTheHeaderMessageAndDetails) {
    // The report goes to standard output, so it is captured there. The escape codes turn bold red
    // on and off around the message and each detail, while the header line stays plain.
    testing::internal::CaptureStdout();
    ReportError("OpenGL error: ", "graphics/helpers", 18, {"INVALID_ENUM"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error at line 18 in file graphics/helpers> \n"
                   "\033[1;31mOpenGL error: \033[0m\n\n"
                   "\033[1;31mINVALID_ENUM\033[0m\n\n");
}

} // namespace

namespace {

// An exception that escapes ends the process through the engine's terminate handler,
// which still leaves every log line in "output_log.txt".
TEST(TerminateHandler, AnEscapingExceptionStillWritesTheLogFile) {
    TempDir dir;
    // Terminating would end the test program itself, so a child process takes the fault and the
    // parent looks at how it died.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only the child changes folder, so the log file lands in `dir` and the parent's working
        // folder stays. _exit runs no destructors, which leaves the parent's `dir` to the parent.
        if (chdir(dir.path.c_str()) != 0) _exit(3);
        // The result is unused: the engine, whose terminate handler is being tested, has to exist
        // before the throw.
        Engine::Instance();
        // The child inherits the parent's log lines, and the exact comparison below would fail
        // with them.
        ClearLogForTesting();
        Log("before the fault 100%", kLogGrey, "core/engine", 1);
        Log("last words", kLogRed, "core/engine", 2);
        // Escapes a thread's function: nothing catches it, so the process terminates.
        std::thread([] { throw std::runtime_error("escaped"); }).join();
        // Reached only if the exception did not end the process; the normal exit then fails the
        // WIFSIGNALED check.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(ReadFile(dir.path + "/output_log.txt"),
              "[ core/engine:1 ] before the fault 100%\n[ core/engine:2 ] last words\n");
}

} // namespace

namespace {

// Key events as the window gives them: (key, action) pairs and typed characters.
KeyEvent Key(int key, int action) {
    KeyEvent e;
    e.key = key;
    e.action = action;
    return e;
}
KeyEvent Char(unsigned int c) {
    KeyEvent e;
    e.isChar = true;
    e.codepoint = c;
    return e;
}
// A frame's events in a short form: "+K" press, "-K" release, "~K" repeat, "c" a character.
std::string Taken(KeyEventQueue& queue) {
    // Each call takes one frame's share from the queue, so calling it again moves on to the next
    // frame.
    std::string out;
    for (const KeyEvent& e : queue.TakeForFrame()) {
        if (e.isChar)
            out += static_cast<char>(e.codepoint);
        else
            out += std::string(e.action == GLFW_PRESS     ? "+"
                               : e.action == GLFW_RELEASE ? "-"
                                                          : "~") +
                   static_cast<char>(e.key);
    }
    return out;
}

TEST(KeyEventQueueTest, QuickTapsReachTheUiOneFrameAtATimeAndInOrder) {
    KeyEventQueue queue;
    const int B = 'B', X = 'X';
    // Text typed, then three quick BackSpace taps and more text, all between two frames.
    queue.Push(Char('a'));
    queue.Push(Char('b'));
    for (int tap = 0; tap < 3; ++tap) {
        queue.Push(Key(B, GLFW_PRESS));
        queue.Push(Key(B, GLFW_RELEASE));
    }
    queue.Push(Char('c'));
    // One frame sees the key down, the next sees it up: no tap is lost, and the text
    // after the taps waits for them.
    for (const char* frame : {"ab+B", "-B", "+B", "-B", "+B", "-Bc", ""})
        EXPECT_EQ(Taken(queue), frame);

    // Different keys and held-key repeats pass together.
    queue.Push(Key(B, GLFW_PRESS));
    queue.Push(Key(X, GLFW_PRESS));
    queue.Push(Key(B, GLFW_REPEAT));
    queue.Push(Key(B, GLFW_REPEAT));
    queue.Push(Key(X, GLFW_RELEASE));
    EXPECT_EQ(Taken(queue), "+B+X~B~B");
    EXPECT_EQ(Taken(queue), "-X");

    // A press of Enter or of an arrow a text field acts on ends the frame's share: the
    // text typed after it follows in the next frame, after the field has acted on it.
    for (const int key : {GLFW_KEY_ENTER, GLFW_KEY_KP_ENTER, GLFW_KEY_UP, GLFW_KEY_DOWN}) {
        SCOPED_TRACE(key);
        queue.Push(Char('a'));
        queue.Push(Key(key, GLFW_PRESS));
        queue.Push(Char('g'));
        queue.Push(Key(key, GLFW_RELEASE));
        queue.Push(Char('i'));
        EXPECT_EQ(queue.TakeForFrame().size(), 2u);
        EXPECT_EQ(queue.TakeForFrame().size(), 3u);
    }

    // Without frames the queue stays bounded.
    for (size_t i = 0; i < KeyEventQueue::kMaxWaiting + 10; ++i) queue.Push(Char('z'));
    EXPECT_EQ(queue.Waiting(), KeyEventQueue::kMaxWaiting);
}

} // namespace
