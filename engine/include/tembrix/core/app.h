#pragma once
#include "tembrix/core/window.h"

// The application interface. The engine holds applications by plain pointer and
// never deletes one. The six operations keep this slot order.
class App {
  public:
    virtual WindowProperties GetWindowProperties() { return WindowProperties{}; }
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual void Update() {}
    virtual void Render() {}
    virtual void ImguiRender() {}
    // The player asked the window to close. False keeps it open (the application
    // asks a question first and closes it itself later). A request to stop from the
    // system (SIGTERM, SIGINT, SIGHUP) ends the loop without asking.
    virtual bool CloseRequested() { return true; }
    // The process's exit status, asked after Shutdown: non-zero when the application
    // could not finish its work (a game whose last save failed), so whoever started it
    // can tell.
    virtual int ExitStatus() const { return 0; }
    virtual ~App() = default;
};
