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
    virtual ~App() = default;
};
