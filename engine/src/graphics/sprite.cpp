/*
 * Draws a textured quad whose placement comes from a model matrix. Each sprite builds its own
 * mesh, shader and texture and keeps them alive through shared pointers, while the render command
 * only refers to them. Update must run before Render for a new position or scale to show; until
 * its first call the shader's identity matrix applies.
 */
#include "tembrix/graphics/sprite.h"

#include "tembrix/core/engine.h"
#include "tembrix/graphics/mesh.h"
#include "tembrix/graphics/rendercommands.h"
#include "tembrix/graphics/shader.h"
#include "tembrix/graphics/texture.h"

// The default offset moves the quad from -0.5..0.5 to 0..1, so the position marks its lower-left
// corner. With scale 2 and position 3, the x range becomes 3..5.
const char* const kSpriteVertexShader = R"(#version 410 core
layout (location = 0) in vec3 position;
layout (location = 1) in vec2 texcoords;
out vec2 uvs;
uniform vec2 offset = vec2(0.5);
uniform mat4 model = mat4(1.0);
void main()
{
    uvs = texcoords;
    gl_Position = model * vec4(position + vec3(offset, 0.0), 1.0);
}
)";

// Flips v because image rows arrive top first while GL takes the first row as v = 0.
const char* const kSpriteFragmentShader = R"(#version 410 core
out vec4 outColor;
in vec2 uvs;
in vec3 vpos;
uniform sampler2D tex;
uniform vec3 color = vec3(0.0);
void main()
{
    outColor = texture(tex, vec2(uvs.x, 1.0 - uvs.y));
}
)";

namespace {
const float kQuadPositions[] = {0.5f,  0.5f,  0.0f, 0.5f,  -0.5f, 0.0f,
                                -0.5f, -0.5f, 0.0f, -0.5f, 0.5f,  0.0f};
const float kQuadTexcoords[] = {1, 1, 1, 0, 0, 0, 0, 1};
const unsigned int kQuadElements[] = {0, 3, 1, 1, 3, 2};
} // namespace

Sprite::Sprite(std::array<float, 2> pos, std::array<float, 2> scl, const std::string& imagePath)
    : position(pos), scale(scl) {
    mesh = std::make_shared<Mesh>(kQuadPositions, 4, 3, kQuadTexcoords, kQuadElements, 6);
    shader = std::make_shared<Shader>(kSpriteVertexShader, kSpriteFragmentShader);
    texture = std::make_shared<Texture>(imagePath);
    valid = true;
}

void Sprite::Render() {
    auto& rm = Engine::Instance().renderManager;
    rm.Submit(std::make_unique<RenderMeshTextured>(mesh, texture, shader));
    rm.Flush();
}

void Sprite::Update(std::array<float, 2> pos, std::array<float, 2> scl) {
    // Column-major translation x scale.
    const float model[16] = {scl[0], 0, 0, 0, 0, scl[1], 0, 0, 0, 0, 1, 0, pos[0], pos[1], 0, 1};
    shader->SetUniformMat4("model", model);
}
