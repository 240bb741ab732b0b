#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tembrix/core/app.h"
#include "tembrix/core/audio.h"
#include "tembrix/core/key_presses.h"
#include "tembrix/core/frame_pacer.h"
#include "tembrix/core/window.h"
#include "tembrix/graphics/rendercommands.h"

class Scene;
struct ImFont;

struct LerpEntry {
    float* target = nullptr;
    float duration = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float elapsed = 0.0f;
};

struct BoolEntry {
    bool* target = nullptr;
    float delay = 0.0f;
    float elapsed = 0.0f;
};

// The one process-wide engine: window, main loop, frame clock, timers, key latch,
// audio, render manager and scenes.
class Engine {
  public:
    int width = 800;
    int height = 600;
    Window window{800, 600, "name"};
    bool keyLatched = false;
    int latchedKey = -1;
    std::map<std::string, LerpEntry> lerpStack;
    std::map<std::string, BoolEntry> boolStack;
    App* currentApp = nullptr;
    AudioPlayer audio;
    std::vector<App*> apps;
    RenderManager renderManager;
    double lastTime = 0.0;
    double accumulatedMs = 0.0;
    double fps = 0.0;
    double deltaMs = 0.0;
    int frameCounter = 0;
    bool windowShouldClose = false;
    std::vector<Scene*> scenes;
    // When the next frame starts; the frame cycle rests until then (see FramePacer).
    FramePacer pacer;
    // The frame cycle's deliberate waits between the work of the last frame and the
    // current one, in ms: presenting the last frame (vsync, the display server) and
    // the rest until the current frame was due. No part of any frame's work.
    double idleMs = 0.0;

    // How often a running colour fade (a lerp) is drawn anew, in ms: the pace of the
    // world's effects, 20 frames a second. A fade looks as smooth at it, and a fight's
    // flashes do not keep the window drawing at the frame-rate cap.
    static constexpr double kFadeFrameMs = 50.0;

    static Engine& Instance();

    void SetApps(std::vector<App*> list);
    // Runs the first application until its window closes. Returns 0 after a normal
    // run, non-zero when the window could not be created or when already run.
    int Run();
    void Update();
    bool AddScene(Scene* scene);
    void AddToLerpStack(const std::string& name, float* target, float end, float duration);
    void AddToBoolStack(const std::string& name, bool* target, float delay);
    bool KeyPressedOnce(int key);
    // True while the key is down; unlike KeyPressedOnce it neither sets nor reads the latch.
    bool KeyHeld(int key) const;
    ImFont* GetFont(const std::string& name) const;

    // The engine's timer in seconds (the window library's, steady).
    double Now() const;
    // The hook of every system that changes the picture over time: a frame is wanted
    // within `ms` from now (0: as soon as the frame-rate cap allows). Ask in every frame
    // for as long as something is still coming (main thread).
    void FrameDueIn(double ms);
    // From another thread (a background job whose result the next frame shows): wakes
    // the resting frame cycle for one frame. Safe while the window exists.
    void WakeFromAnyThread();
    // The frame-rate cap in frames per second, 0 for none; vsync is asked of the driver
    // while a cap is set (a driver may not honour it; the cap holds either way).
    void SetFrameCap(int framesPerSecond);
    // The frame cycle's rest: waits for input or the next moment due (see FramePacer).
    void IdleUntilNextFrame();

    float GetMasterVolume() const;
    void SetMasterVolume(float volume);
    void PlaySound(const std::string& path, const std::string& trackName, bool loop);
    void SetTrackVolume(float volume, const std::string& trackName);
    void StopTrack(const std::string& trackName);

    // The timer steps of Update (frame clock excluded), with an explicit delta so
    // tests can drive them: lerp stack, then bool stack.
    void StepTimers(double deltaMilliseconds);
    // The frame clock step of Update at time `nowSeconds`.
    void StepClock(double nowSeconds);
    // Key state source; tests replace it to feed key presses without a window.
    int (*keyStateSource)(int key) = nullptr;
    // True once the system asked the process to stop (SIGTERM, SIGINT or SIGHUP): the
    // main loop then ends as when the window closes, without asking the application.
    static bool StopRequested();
    // Every key press and release the window reported, with its time on the frame
    // clock (`lastTime`, in milliseconds); tests record presses into it directly.
    KeyPresses keyPresses;
    // The frame clock in milliseconds: the time `Update` started this frame.
    double NowMs() const { return lastTime * 1000.0; }

    // The timers' own wishes: the next frame of a running lerp (kFadeFrameMs after the
    // last frame's start), the toggle of a bool.
    void AskForTimerFrames();

  private:
    Engine();
    bool ran = false;
    int swapInterval = -1; // as last set on the window, -1 before

};

void LerpFloat(const std::string& name, float* target, float end, float duration);
void LerpVec3(const std::string& name, float* target, float endX, float endY, float endZ,
              float duration);
// Stops the three lerps a LerpVec3 of that name started, if they still run.
void StopLerpVec3(const std::string& name);
