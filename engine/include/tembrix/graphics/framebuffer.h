#pragma once
#include <array>

// An offscreen render target: colour texture plus a depth-stencil renderbuffer.
class Framebuffer {
  public:
    unsigned int fbo = 0;
    unsigned int colourTexture = 0;
    unsigned int renderbuffer = 0;
    int width = 0;
    int height = 0;
    std::array<float, 4> clearColour{1.0f, 1.0f, 1.0f, 1.0f};

    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
};
