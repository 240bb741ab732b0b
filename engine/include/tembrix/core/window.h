#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tembrix/core/key_queue.h"

struct GLFWwindow;
struct ImFont;
class Framebuffer;

// What the application asks of its window; the defaults are what the App base returns.
struct WindowProperties {
    bool moveFromTitleBarOnly = true;
    bool dockingEnabled = true;
    bool viewportsEnabled = false;
    std::vector<std::string> fontPaths;
    std::vector<std::string> fontNames;
    float fontSize = 16.0f;
    std::string title = "Tembrix";
    int width = 800;
    int height = 600;
    int vsync = 0;
    std::array<float, 4> clearColour{0.45f, 0.45f, 0.45f, 1.0f};
    bool useFramebuffer = false;
    // Where the UI keeps the places of windows the player moved; empty keeps none.
    std::string layoutFile = "imgui.ini";
};

// The native window, its OpenGL context, the UI context and fonts, and an optional
// offscreen framebuffer shown in the "Framebuffer" window.
class Window {
  public:
    bool useFramebuffer = false;
    bool showConsole = false;
    GLFWwindow* handle = nullptr;
    int width;
    int height;
    const char* title;
    std::unordered_map<std::string, ImFont*> fonts;
    // The UI reads its layout file name from here for as long as the window lives.
    std::string layoutFile;
    std::shared_ptr<Framebuffer> framebuffer;

    Window(int width, int height, const char* title);

    // Creates the window, the context, the framebuffer and the UI. False when the
    // window or the GL loader could not be created (the reason is printed).
    bool Create(const WindowProperties& props);
    void InitUI(const WindowProperties& props);
    void BeginRender();
    void EndRender();
    // Draws the engine's own windows ("Framebuffer", "Engine Console") into the
    // current UI frame; EndRender calls it, headless UI tests may too.
    void DrawEngineWindows();
    // The native window's framebuffer size in pixels (0, 0 without a window).
    std::pair<int, int> GetSize() const;
    void GetMonitorResolution(int& outWidth, int& outHeight);
    bool ShouldClose() const;
    // Answers a close request of the window: `close` false keeps it open (the
    // application asked the player first), true asks for it to close.
    void SetShouldClose(bool close);
    // Destroys the UI back-ends and context, the native window, and terminates GLFW.
    void Destroy();

    // Key and character events on their way to the UI, handed on frame by frame so
    // that quick taps are not lost.
    KeyEventQueue keyQueue;

    // The next frame is presented even if its picture is the one already shown (the
    // window was exposed or resized, or something drew outside the UI and the scene).
    bool presentDue = true;
    // Frames presented since the window was created; frames whose picture was already
    // on screen are not presented again.
    long long framesPresented = 0;
    // How long presenting the last frame waited, in ms (vsync, the display server).
    double presentMs = 0.0;
    // Asks for the frames the UI itself still needs: a window that appears shows from
    // its second frame, the cursor of a text field blinks, queued key events wait.
    void AskForUiFrames();

    // True when the UI back-ends were started (a native window existed).
    bool uiBackendsStarted = false;
    bool glfwReady = false;

  private:
    uint64_t shownSignature = 0; // of the picture on screen

};
