/*
 * Describes one image by path, size, channels, filter mode and raw pixel pointer; copying is
 * deleted, so no copy can share that pointer.
 */
#pragma once
#include <string>

class Texture {
  public:
    int filter = 0; // 0 nearest, 1 linear
    std::string fileName;
    unsigned int name = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = nullptr;
    bool isCheckerboard = false;

    explicit Texture(const std::string& path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind();
    void Unbind();
    void SetFilter(int mode);
};
