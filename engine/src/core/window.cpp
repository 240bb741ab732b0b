#include "tembrix/core/window.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <glad/gl.h>
#include <cmath>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_internal.h>
#include <imgui_impl_opengl3.h>
#include <iostream>

#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "tembrix/core/picture_signature.h"
#include "tembrix/graphics/framebuffer.h"
#include "tembrix/graphics/helpers.h"
#include "tembrix/objects/scene.h"

namespace {
// The glyph ranges must outlive the font atlas build, so they live here.
ImVector<ImWchar>& GlyphRanges() {
    static ImVector<ImWchar> ranges;
    return ranges;
}

// Why a font path cannot be handed to the UI library, or the empty text when it can.
// The library stops the program on a path it cannot load, so the path must name a
// regular file that starts like a TrueType or OpenType font (a folder, an empty
// file or text would not).
std::string FontFileProblem(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "it is not a file";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "it cannot be read";
    unsigned char tag[4] = {0, 0, 0, 0};
    const size_t got = std::fread(tag, 1, sizeof tag, f);
    std::fclose(f);
    const std::string text(reinterpret_cast<const char*>(tag), got);
    const bool trueType = got == 4 && tag[0] == 0 && tag[1] == 1 && tag[2] == 0 && tag[3] == 0;
    if (!trueType && text != "true" && text != "OTTO" && text != "ttcf")
        return "it is not a TrueType or OpenType font";
    return "";
}

// The UI back-end's own key and character callbacks; the window's events reach them
// through the key queue.
GLFWkeyfun uiKeyCallback = nullptr;
GLFWcharfun uiCharCallback = nullptr;

// Input wakes the resting frame cycle. A key held down repeats, but the game reads
// held keys by their state: only a text field or the menus' keyboard control use the
// repeats, so only then are they worth a frame.
void MarkInput() {
    Engine::Instance().pacer.InputArrived();
}

void QueueKey(GLFWwindow*, int key, int scancode, int action, int mods) {
    if (action != KeyEventQueue::kRepeat ||
        (ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard))
        MarkInput();
    KeyEvent event;
    event.key = key;
    event.scancode = scancode;
    event.action = action;
    event.mods = mods;
    Engine& engine = Engine::Instance();
    engine.window.keyQueue.Push(event);
    // The game reads presses with the moment they came, not only the state at a frame.
    if (action != GLFW_REPEAT)
        engine.keyPresses.Record(key, action == GLFW_PRESS, glfwGetTime() * 1000.0);
}

void QueueChar(GLFWwindow*, unsigned int codepoint) {
    MarkInput();
    KeyEvent event;
    event.isChar = true;
    event.codepoint = codepoint;
    Engine::Instance().window.keyQueue.Push(event);
}

void FramebufferSizeCallback(GLFWwindow*, int w, int h) {
    glViewport(0, 0, w, h);
    CheckGLError();
    Engine::Instance().window.presentDue = true;
    MarkInput();
}

// The window was uncovered or must be drawn again: its pixels are gone.
void RefreshCallback(GLFWwindow*) {
    Engine::Instance().window.presentDue = true;
    MarkInput();
}

// The UI back-end hands these on to what was installed before it.
void CursorPosCallback(GLFWwindow*, double, double) {
    MarkInput();
}
void MouseButtonCallback(GLFWwindow*, int, int, int) {
    MarkInput();
}
void ScrollCallback(GLFWwindow*, double, double) {
    MarkInput();
}
void FocusCallback(GLFWwindow*, int) {
    MarkInput();
}
void CursorEnterCallback(GLFWwindow*, int) {
    MarkInput();
}

// Seconds until the text cursor of the field being edited next turns on or off: it
// stays on for a moment after each keystroke, then shows 0.8 s of every 1.2 s.
double SecondsToCursorBlink(float anim) {
    if (anim < 0.0f) return 0.8 - anim;
    const double phase = std::fmod(static_cast<double>(anim), 1.2);
    return phase < 0.8 ? 0.8 - phase : 1.2 - phase;
}
} // namespace

Window::Window(int w, int h, const char* t) : width(w), height(h), title(t) {
    if (!glfwInit()) {
        std::cout << "Error initializing GLFW." << std::endl;
        return;
    }
    glfwReady = true;
}

bool Window::Create(const WindowProperties& props) {
    if (glfwReady) {
        handle = glfwCreateWindow(props.width, props.height, props.title.c_str(), nullptr, nullptr);
    }
    if (!handle) {
        std::cout << "Failed to create GLFW window" << std::endl;
        return false;
    }
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(props.vsync);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress))) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        return false;
    }
    // The viewport covers the window's real framebuffer: the construction size (800 x
    // 600) would leave the scene drawn into a corner of a larger window until a resize.
    int fbWidth = width, fbHeight = height;
    glfwGetFramebufferSize(handle, &fbWidth, &fbHeight);
    glViewport(0, 0, fbWidth, fbHeight);
    CheckGLError();
    Engine::Instance().renderManager.SetClearColour(props.clearColour[0], props.clearColour[1],
                                                    props.clearColour[2], props.clearColour[3]);
    framebuffer = std::make_shared<Framebuffer>(props.width, props.height);
    framebuffer->clearColour = props.clearColour;
    InitUI(props);
    useFramebuffer = props.useFramebuffer;
    glfwSetFramebufferSizeCallback(handle, FramebufferSizeCallback);
    return true;
}

void Window::InitUI(const WindowProperties& props) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigWindowsMoveFromTitleBarOnly = props.moveFromTitleBarOnly;
    layoutFile = props.layoutFile;
    io.IniFilename = layoutFile.empty() ? nullptr : layoutFile.c_str();
#ifdef IMGUI_HAS_DOCK
    if (props.dockingEnabled) io.ConfigFlags |= ImGuiConfigFlags_DockingEnable;
    if (props.viewportsEnabled) io.ConfigFlags |= ImGuiConfigFlags_ViewportsEnable;
#endif

    io.Fonts->AddFontDefault();

    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    for (unsigned int c = 0xE000; c <= 0xF8FF; ++c) builder.AddChar(static_cast<ImWchar>(c));
    builder.AddChar(static_cast<ImWchar>(0x98BA));
    GlyphRanges().clear();
    builder.BuildRanges(&GlyphRanges());

    for (size_t i = 0; i < props.fontPaths.size(); ++i) {
        const std::string& path = props.fontPaths[i];
        const std::string name = i < props.fontNames.size() ? props.fontNames[i] : path;
        // Check the file first: the UI library asserts on a file it cannot load, and a
        // bad font must only cost that one font (its text falls back to the built-in one).
        if (const std::string problem = FontFileProblem(path); !problem.empty()) {
            LOG("Could not load font file " + path, kLogRed);
            LOG("Font " + name + ": " + path + " is not used (" + problem +
                    "); its text is drawn with the built-in font.",
                kLogRed);
            continue;
        }
        ImFontConfig config;
#if IMGUI_VERSION_NUM >= 18980
        config.RasterizerDensity = 2.0f;
#endif
        // The fonts are pixel fonts: one font pixel per screen pixel keeps them crisp.
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        ImFont* font =
            io.Fonts->AddFontFromFileTTF(path.c_str(), props.fontSize, &config, GlyphRanges().Data);
        if (font && fonts.find(name) == fonts.end()) fonts[name] = font;
    }
    io.Fonts->Build();
    ImGui::StyleColorsDark();

    if (handle) {
        // Installed first, so that the UI back-end's own callbacks call them too.
        glfwSetCursorPosCallback(handle, CursorPosCallback);
        glfwSetMouseButtonCallback(handle, MouseButtonCallback);
        glfwSetScrollCallback(handle, ScrollCallback);
        glfwSetWindowFocusCallback(handle, FocusCallback);
        glfwSetCursorEnterCallback(handle, CursorEnterCallback);
        glfwSetWindowRefreshCallback(handle, RefreshCallback);
        ImGui_ImplGlfw_InitForOpenGL(handle, true);
        ImGui_ImplOpenGL3_Init("#version 330");
        // Keys and characters go through the queue first (see EndRender).
        uiKeyCallback = glfwSetKeyCallback(handle, QueueKey);
        uiCharCallback = glfwSetCharCallback(handle, QueueChar);
        uiBackendsStarted = true;
    } else {
        std::cout << "GLFW window is not valid!" << std::endl;
    }
}

void Window::BeginRender() {
    auto& rm = Engine::Instance().renderManager;
    rm.Clear();
    if (useFramebuffer) rm.Submit(std::make_unique<::PushFramebuffer>(framebuffer));
}

void Window::DrawEngineWindows() {
    if (useFramebuffer && framebuffer) {
        ImGui::Begin("Framebuffer");
        const auto [w, h] = GetSize();
        ImGui::Image(
            reinterpret_cast<ImTextureID>(static_cast<intptr_t>(framebuffer->colourTexture)),
            ImVec2(static_cast<float>(w - 40), static_cast<float>(h - 40)), ImVec2(0, 0),
            ImVec2(1, 1), ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
        ImGui::End();
    }
    if (showConsole) {
        ImGui::Begin("Engine Console");
        // Only the lines in view are copied out of the log: the log keeps every line
        // of the run, and copying all of it each frame would cost more the longer the
        // game has been played.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(std::min<size_t>(LogCount(), INT_MAX)));
        while (clipper.Step()) {
            const int shown = clipper.DisplayEnd - clipper.DisplayStart;
            if (shown <= 0) continue;
            const std::vector<std::string> lines =
                LogLines(static_cast<size_t>(clipper.DisplayStart), static_cast<size_t>(shown));
            for (const std::string& line : lines)
                ImGui::TextUnformatted(line.data(), line.data() + line.size());
        }
        ImGui::End();
    }
}

void Window::EndRender() {
    Engine& engine = Engine::Instance();
    auto& rm = engine.renderManager;
    if (useFramebuffer) rm.Submit(std::make_unique<::PopFramebuffer>());
    rm.Flush();

    // This frame's share of the key and character events reaches the UI.
    for (const KeyEvent& event : keyQueue.TakeForFrame()) {
        if (event.isChar && uiCharCallback)
            uiCharCallback(handle, event.codepoint);
        else if (!event.isChar && uiKeyCallback)
            uiKeyCallback(handle, event.key, event.scancode, event.action, event.mods);
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    if (engine.currentApp) engine.currentApp->ImguiRender();
    DrawEngineWindows();
    ImGui::Render();
    AskForUiFrames();
    // A picture that is already on screen is not drawn and presented again. What the
    // scene draws is part of the picture; the offscreen framebuffer's is not known.
    uint64_t signature = PictureSignature(*ImGui::GetDrawData());
    for (Scene* scene : engine.scenes) {
        if (scene) signature = scene->Signature(signature);
        break;
    }
    bool viewports = false;
#ifdef IMGUI_HAS_DOCK
    viewports = (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_ViewportsEnable) != 0;
#endif
    presentMs = 0.0;
    if (!presentDue && !useFramebuffer && !viewports && signature == shownSignature) return;
    presentDue = false;
    shownSignature = signature;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#ifdef IMGUI_HAS_DOCK
    if (viewports) {
        GLFWwindow* backup = glfwGetCurrentContext();
        ImGui::UpdatePlatformWindows();
        ImGui::RenderPlatformWindowsDefault();
        glfwMakeContextCurrent(backup);
    }
#endif
    const double swapStart = glfwGetTime();
    glfwSwapBuffers(handle);
    presentMs = (glfwGetTime() - swapStart) * 1000.0;
    ++framesPresented;
}

void Window::AskForUiFrames() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return;
    Engine& engine = Engine::Instance();
    if (keyQueue.Waiting() > 0) engine.FrameDueIn(0.0);
    for (const ImGuiWindow* window : context->Windows) {
        if (!window->Active) continue;
        if (window->HiddenFramesCanSkipItems > 0 || window->HiddenFramesCannotSkipItems > 0 ||
            window->HiddenFramesForRenderOnly > 0 || window->AutoFitFramesX > 0 ||
            window->AutoFitFramesY > 0) {
            engine.FrameDueIn(0.0);
            break;
        }
    }
    const ImGuiInputTextState& text = context->InputTextState;
    if (text.ID != 0 && context->ActiveId == text.ID) {
        if (context->IO.ConfigInputTextCursorBlink)
            engine.FrameDueIn(SecondsToCursorBlink(text.CursorAnim) * 1000.0 + 1.0);
        // A key held in the field repeats by the UI's own clock.
        for (const bool down : context->IO.KeysDown) {
            if (!down) continue;
            engine.FrameDueIn(context->IO.KeyRepeatRate * 1000.0);
            break;
        }
    }
}

std::pair<int, int> Window::GetSize() const {
    int w = 0, h = 0;
    if (handle) glfwGetFramebufferSize(handle, &w, &h);
    return {w, h};
}

void Window::GetMonitorResolution(int& outWidth, int& outHeight) {
    outWidth = 0;
    outHeight = 0;
    GLFWmonitor* monitor = glfwReady ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode) {
        outWidth = mode->width;
        outHeight = mode->height;
    }
    LOG("Monitor Resolution: " + std::to_string(outWidth) + "x" + std::to_string(outHeight),
        kLogGrey);
}

bool Window::ShouldClose() const {
    return handle == nullptr || glfwWindowShouldClose(handle);
}

void Window::SetShouldClose(bool close) {
    if (handle) glfwSetWindowShouldClose(handle, close ? GLFW_TRUE : GLFW_FALSE);
}

void Window::Destroy() {
    if (uiBackendsStarted) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        uiBackendsStarted = false;
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (handle) {
        glfwDestroyWindow(handle);
        handle = nullptr;
    }
    if (glfwReady) {
        glfwTerminate();
        glfwReady = false;
    }
}
