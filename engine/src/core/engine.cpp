#include "tembrix/core/engine.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <imgui.h>
#include <optional>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "tembrix/core/log.h"
#include "tembrix/objects/scene.h"

namespace {
// Saves the engine log before an unhandled error ends the process.
[[noreturn]] void TerminateHandler() {
    WriteLogFile(LogFilePath());
    std::abort();
}

// A failed check of a library (abort) or a crash ends the process without the
// normal exit path: the log is saved on a best-effort basis, then the signal takes
// its usual course.
void FatalSignalHandler(int signal) {
    std::signal(signal, SIG_DFL);
    WriteLogFile(LogFilePath());
    std::raise(signal);
}

// A request to stop (logout, shutdown, kill, Ctrl+C) ends the game the way closing
// its window does: the loop notices at the end of the frame, the application saves,
// the log is written and the process exits normally.
volatile std::sig_atomic_t stopRequested = 0;
// The write end of the pipe that wakes the stop watcher; -1 while none runs.
volatile std::sig_atomic_t stopPipeWrite = -1;
void StopSignalHandler(int) {
    stopRequested = 1;
    // A frame cycle resting in the window's event wait would not see the request
    // until the next input or timer (never, on a still menu): the watcher wakes it.
    // write() is safe in a signal handler; the event wait itself cannot be woken here.
    const int fd = stopPipeWrite;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}

// A thread that waits for a stop signal's byte and then wakes the frame cycle, for as
// long as the window lives.
class StopWatcher {
  public:
    explicit StopWatcher(Engine& engine) {
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
        // Only the reading end blocks: the signal handler must never.
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) & ~O_NONBLOCK);
        thread = std::thread([this, &engine] {
            // The signal may be handled on this very thread, breaking off the read.
            while (true) {
                char byte = 0;
                const ssize_t got = read(fds[0], &byte, 1);
                if (got < 0 && errno == EINTR) continue;
                if (got != 1 || byte == 0) break;
                engine.WakeFromAnyThread();
            }
        });
        stopPipeWrite = fds[1];
    }
    ~StopWatcher() {
        if (!thread.joinable()) return;
        stopPipeWrite = -1;
        const char end = 0;
        [[maybe_unused]] const ssize_t written = write(fds[1], &end, 1);
        thread.join();
        close(fds[0]);
        close(fds[1]);
    }
    StopWatcher(const StopWatcher&) = delete;
    StopWatcher& operator=(const StopWatcher&) = delete;

  private:
    int fds[2] = {-1, -1};
    std::thread thread;
};
} // namespace

Engine::Engine() {
    std::set_terminate(TerminateHandler);
    for (const int signal : {SIGABRT, SIGSEGV, SIGFPE, SIGILL})
        std::signal(signal, FatalSignalHandler);
    // Installed before the audio library starts, which then leaves them alone.
    struct sigaction stop {};
    stop.sa_handler = StopSignalHandler;
    sigemptyset(&stop.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &stop, nullptr);
}

bool Engine::StopRequested() {
    return stopRequested != 0;
}

Engine& Engine::Instance() {
    // Created on first use and never destroyed: the terminate handler and audio
    // threads may still reach it while static objects are torn down.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::SetApps(std::vector<App*> list) {
    apps = std::move(list);
}

int Engine::Run() {
    if (currentApp != nullptr || ran) return 1;
    if (apps.empty() || apps.front() == nullptr) return 1;
    ran = true;
    currentApp = apps.front();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    const WindowProperties props = currentApp->GetWindowProperties();
    if (!window.Create(props)) {
        // No window means no loop: end cleanly with a non-zero status.
        currentApp = nullptr;
        window.Destroy();
        WriteLogFile(LogFilePath());
        return 1;
    }
    renderManager.Init();

    LOG_INT(audio.Start(), kLogRed);

    SetFrameCap(pacer.Cap());
    currentApp->Init();

    lastTime = glfwGetTime();
    windowShouldClose = false;
    // Ended before the window goes: the watcher posts to the window's event queue.
    std::optional<StopWatcher> stopWatcher;
    stopWatcher.emplace(*this);
    while (true) {
        pacer.FrameStarted(Now());
        Update();
        glfwPollEvents();
        keyPresses.Polled(glfwGetTime() * 1000.0);
        currentApp->Render();
        if (!scenes.empty() && scenes.front()) scenes.front()->Render();
        window.EndRender();
        if (StopRequested()) {
            LOG("Asked by the system to stop; closing.", kLogGrey);
            break;
        }
        windowShouldClose = window.ShouldClose();
        // The application may keep the window open to ask the player first.
        if (windowShouldClose && window.handle && !currentApp->CloseRequested()) {
            windowShouldClose = false;
            window.SetShouldClose(false);
        }
        if (windowShouldClose) break;
        AskForTimerFrames();
        IdleUntilNextFrame();
    }

    stopWatcher.reset();
    currentApp->Shutdown();
    const int status = currentApp->ExitStatus();
    currentApp = nullptr;

    renderManager.Shutdown();
    window.Destroy();

    WriteLogFile(LogFilePath());
    return status;
}

double Engine::Now() const {
    if (window.glfwReady) return glfwGetTime();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Engine::FrameDueIn(double ms) {
    pacer.DueAt(Now() + std::max(ms, 0.0) / 1000.0);
}

void Engine::WakeFromAnyThread() {
    pacer.Woken();
    if (window.handle) glfwPostEmptyEvent();
}

void Engine::SetFrameCap(int framesPerSecond) {
    pacer.SetCap(framesPerSecond);
    const int interval = pacer.Cap() > 0 ? 1 : 0;
    if (!window.handle || interval == swapInterval) return;
    swapInterval = interval;
    glfwSwapInterval(interval);
}

void Engine::AskForTimerFrames() {
    // A running lerp changes its value (a colour, the vignette) in every frame: it is
    // drawn at the pace of the world's effects, not at the frame-rate cap.
    if (!lerpStack.empty()) pacer.DueAfterLastStart(kFadeFrameMs / 1000.0);
    for (const auto& [name, entry] : boolStack)
        FrameDueIn((static_cast<double>(entry.delay) - entry.elapsed) * 1000.0);
}

void Engine::IdleUntilNextFrame() {
    const double began = Now();
    while (!window.ShouldClose() && !StopRequested()) {
        const double now = Now();
        const double next = pacer.NextFrameAt(now);
        if (next <= now) break;
        // Input ends the wait early; what it changes is seen in the next frame.
        if (next == FramePacer::kNever)
            glfwWaitEvents();
        else
            glfwWaitEventsTimeout(next - now);
    }
    // The wait read the window's events: the keys' states are known up to now, so the
    // frame that follows sees a key held through the wait as still down at its start.
    keyPresses.Polled(Now() * 1000.0);
    idleMs = (Now() - began) * 1000.0 + window.presentMs;
}

// Turns the time in seconds into a delta in milliseconds and counts frames until a second has
// built up. With steady 16 ms frames, the 63rd brings the sum to 1008, so fps becomes 63; the
// extra 8 ms are dropped.
void Engine::StepClock(double now) {
    deltaMs = (now - lastTime) * 1000.0;
    lastTime = now;
    frameCounter += 1;
    accumulatedMs += deltaMs;
    if (accumulatedMs >= 1000.0) {
        accumulatedMs = 0.0;
        fps = frameCounter;
        frameCounter = 0;
    }
}

// Takes milliseconds, while the entries count in seconds. Both loops advance the iterator in the
// body, because erase already returns the next entry. Targets are raw pointers, so each must stay
// alive until its entry finishes or is removed.
void Engine::StepTimers(double delta) {
    const float deltaSeconds = static_cast<float>(delta / 1000.0);
    for (auto it = lerpStack.begin(); it != lerpStack.end();) {
        LerpEntry& e = it->second;
        e.elapsed += deltaSeconds;
        if (e.target == nullptr) {
            LOG(it->first + " is nullptr. Removing from lerp stack...", kLogRed);
            it = lerpStack.erase(it);
            continue;
        }
        // A zero duration finishes as soon as any time has passed.
        float t = e.duration > 0.0f ? e.elapsed / e.duration : (e.elapsed > 0.0f ? 1.0f : 0.0f);
        // Capping t stops a long frame from overshooting. From 10 to 20 over 2 s, 0.5 s gives t =
        // 0.25 and 12.5; 3 s gives t = 1 and 20.
        if (t > 1.0f) t = 1.0f;
        *e.target = (e.end - e.start) * t + e.start;
        // The end value is assigned directly because the interpolation may miss it by a rounding
        // error.
        if (t >= 1.0f) {
            *e.target = e.end;
            it = lerpStack.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = boolStack.begin(); it != boolStack.end();) {
        BoolEntry& e = it->second;
        e.elapsed += deltaSeconds;
        // The flag flips once and the entry goes. With a delay of 0 that happens at the next step,
        // whatever its delta.
        if (e.elapsed >= e.delay) {
            if (e.target != nullptr) {
                *e.target = !*e.target;
            } else {
                LOG(it->first + " is nullptr. Removing from bool stack...", kLogRed);
            }
            it = boolStack.erase(it);
        } else {
            ++it;
        }
    }
}

void Engine::Update() {
    window.BeginRender();
    StepClock(glfwGetTime());
    StepTimers(deltaMs);
    // A latched key that is up again frees the latch even when nothing asks about that
    // key any more (the play keys are read press by press, and a key taken by the
    // "Controls" window is never asked about again); else every key would stay locked.
    if (keyLatched && !KeyHeld(latchedKey)) keyLatched = false;
    if (currentApp) currentApp->Update();
    if (!scenes.empty() && scenes.front()) scenes.front()->Update();
}

// Stores the bare pointer and never deletes it, so the scene must outlive its use in the loop. A
// null scene is logged and gives false.
bool Engine::AddScene(Scene* scene) {
    const std::string name = scene ? scene->name : std::string("(null)");
    try {
        if (scene == nullptr) throw std::invalid_argument("scene is null");
        scenes.push_back(scene);
        LOG("Succesfully added scene named '" + name + "' to engine.", kLogGreen);
        return true;
    } catch (const std::exception& e) {
        LOG("ERROR: Failed to add scene '" + name + "'. Details below.", kLogRed);
        LOG(std::string(e.what()), kLogRed);
    } catch (...) {
        LOG("ERROR: Failed to add scene '" + name + "'. Details below.", kLogRed);
        LOG("Unknown exception", kLogRed);
    }
    return false;
}

// Adding a name again replaces its entry and starts from the target's current value, so a
// redirected animation carries on without a jump. A null target is accepted here and dropped with
// a log line in StepTimers.
void Engine::AddToLerpStack(const std::string& name, float* target, float end, float duration) {
    lerpStack.erase(name);
    LerpEntry e;
    e.target = target;
    e.duration = duration;
    e.start = target ? *target : 0.0f;
    e.end = end;
    e.elapsed = 0.0f;
    lerpStack[name] = e;
}

// Adding a name again discards the pending flip and starts the delay from zero.
void Engine::AddToBoolStack(const std::string& name, bool* target, float delay) {
    boolStack.erase(name);
    boolStack[name] = BoolEntry{target, delay, 0.0f};
}

bool Engine::KeyHeld(int key) const {
    // No key (-1) is never down; the window library would report it as an error.
    if (key < 0) return false;
    // A keyStateSource, when set, takes the place of the window. With neither, the state stays 0,
    // which is GLFW_RELEASE.
    int state = 0;
    if (keyStateSource)
        state = keyStateSource(key);
    else if (window.handle)
        state = glfwGetKey(window.handle, key);
    return state == GLFW_PRESS;
}

// True once per press. One latch serves all keys: it opens only when the latched key itself is
// queried and found up, so callers must keep polling that key; until then other keys report no
// press.
bool Engine::KeyPressedOnce(int key) {
    const bool pressed = KeyHeld(key);
    if (pressed && !keyLatched) {
        latchedKey = key;
        keyLatched = true;
        return true;
    }
    if (!pressed && keyLatched && latchedKey == key) keyLatched = false;
    return false;
}

ImFont* Engine::GetFont(const std::string& name) const {
    auto it = window.fonts.find(name);
    return it == window.fonts.end() ? nullptr : it->second;
}

float Engine::GetMasterVolume() const {
    return audio.GetMasterVolume();
}
void Engine::SetMasterVolume(float volume) {
    audio.SetMasterVolume(volume < 0.0f ? 0.0f : volume);
}

// The track name matters only for looping sounds; a one-shot ignores it and cannot be stopped by
// name.
void Engine::PlaySound(const std::string& path, const std::string& trackName, bool loop) {
    if (loop)
        audio.PlayTrack(path, trackName);
    else
        audio.PlayOnce(path);
}

void Engine::SetTrackVolume(float volume, const std::string& trackName) {
    audio.SetTrackVolume(volume, trackName);
}

void Engine::StopTrack(const std::string& trackName) {
    audio.StopTrack(trackName);
}

void LerpFloat(const std::string& name, float* target, float end, float duration) {
    Engine::Instance().AddToLerpStack(name, target, end, duration);
}

// Removes the three entries LerpVec3 makes, "cam1" to "cam3" for "cam"; the floats keep the values
// they had reached.
void StopLerpVec3(const std::string& name) {
    Engine& e = Engine::Instance();
    for (const char* part : {"1", "2", "3"}) e.lerpStack.erase(name + part);
}

// The target must point to three adjacent floats, each animated by its own entry. A LerpFloat
// named "cam1" would replace the first part of "cam".
void LerpVec3(const std::string& name, float* target, float endX, float endY, float endZ,
              float duration) {
    Engine& e = Engine::Instance();
    e.AddToLerpStack(name + "1", target, endX, duration);
    e.AddToLerpStack(name + "2", target ? target + 1 : nullptr, endY, duration);
    e.AddToLerpStack(name + "3", target ? target + 2 : nullptr, endZ, duration);
}
