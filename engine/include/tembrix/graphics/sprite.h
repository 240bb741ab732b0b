/*
 * Joins shared handles to a mesh, shader and texture with a 2D position and scale; copying a
 * sprite copies the handles, so both use the same objects.
 */
#pragma once
#include <array>
#include <memory>
#include <string>

class Mesh;
class Shader;
class Texture;

// A textured quad drawn with the built-in sprite shaders.
class Sprite {
  public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Shader> shader;
    std::shared_ptr<Texture> texture;
    std::array<float, 2> position{0, 0};
    std::array<float, 2> scale{1, 1};
    bool valid = false;

    Sprite(std::array<float, 2> position, std::array<float, 2> scale, const std::string& imagePath);
    void Render();
    void Update(std::array<float, 2> position, std::array<float, 2> scale);
};

// The pointers are const too, so extern is what gives them external linkage.
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
