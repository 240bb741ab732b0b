/*
 * Loads an image file into a GL texture and falls back to a small checkerboard when the file
 * cannot be read, decoded or used. The constructor keeps the decoded pixels until the destructor
 * frees them. Bind and Unbind work on texture unit 0, the unit a sampler uniform reads by default.
 */
#include "tembrix/graphics/texture.h"

#include <cstdio>
#include <glad/gl.h>
#include <stb_image.h>
#include <vector>

#include "tembrix/core/log.h"
#include "tembrix/graphics/helpers.h"

namespace {
// Reads the whole file as raw bytes; empty when it cannot be opened.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    unsigned char buffer[65536];
    size_t n;
    // A short read is still appended; the loop ends at a count of 0, which means end of file or a
    // read error.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}
} // namespace

Texture::Texture(const std::string& path) : fileName(path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // The decoder takes its length as an int, so larger files are not passed on and end up as the
    // checkerboard.
    if (!bytes.empty() && bytes.size() < 0x7fffffff) {
        pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                       &height, &channels, 0);
    }
    glGenTextures(1, &name);
    CheckGLError();
    glBindTexture(GL_TEXTURE_2D, name);
    CheckGLError();

    // Only 3 and 4 channels are accepted. Images with 1 or 2 leave format at 0 and take the
    // fallback path below.
    GLenum format = 0;
    if (channels == 4)
        format = GL_RGBA;
    else if (channels == 3)
        format = GL_RGB;

    if (pixels && format == 0) {
        LOG("Texture was loaded but used an invalid texture format (wrong number of channels).",
            kLogRed);
    }
    if (pixels && format != 0) {
        // Decoded rows have no padding. An RGB row 3 pixels wide is 9 bytes, but GL's default
        // alignment of 4 would step 12 and skew the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        CheckGLError();
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        CheckGLError();
        SetFilter(filter);
        LOG("Loaded texture from " + path + ".", kLogGreen);
    } else {
        // Magenta and black 2 x 2 checkerboard: plainly visible as "missing".
        const float checker[] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_FLOAT, checker);
        CheckGLError();
        width = 2;
        height = 2;
        channels = 3;
        isCheckerboard = true;
        // No mipmaps are uploaded, so the default minifying filter would leave the texture
        // incomplete. Nearest also keeps the four squares sharp.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        CheckGLError();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        CheckGLError();
        LOG("Unable to load " + path + ". Loading default checkerboard texture. ", kLogRed);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    CheckGLError();
}

Texture::~Texture() {
    if (pixels) stbi_image_free(pixels);
    pixels = nullptr;
    if (glad_glDeleteTextures && name != 0) {
        glDeleteTextures(1, &name);
        CheckGLError();
    }
}

void Texture::Bind() {
    glActiveTexture(GL_TEXTURE0);
    CheckGLError();
    glBindTexture(GL_TEXTURE_2D, name);
    CheckGLError();
}

void Texture::Unbind() {
    glBindTexture(GL_TEXTURE_2D, 0);
    CheckGLError();
}

// Changes whichever texture is bound to GL_TEXTURE_2D, so this one must be bound first. Mode 0 is
// nearest, 1 is linear; other values change nothing.
void Texture::SetFilter(int mode) {
    GLint value;
    if (mode == 0)
        value = GL_NEAREST;
    else if (mode == 1)
        value = GL_LINEAR;
    else
        return;
    filter = mode;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, value);
    CheckGLError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, value);
    CheckGLError();
}
