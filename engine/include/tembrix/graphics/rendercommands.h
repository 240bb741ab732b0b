/*
 * Lets drawing work be queued as objects: Submit takes ownership of a command through a
 * unique_ptr, and its virtual Execute does the work later. The commands hold weak references, so
 * waiting in the queue keeps no mesh, texture, shader or framebuffer alive.
 */
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <vector>

class Mesh;
class Texture;
class Shader;
class Framebuffer;

class RenderCommand {
  public:
    virtual void Execute() = 0;
    // Virtual because the queue destroys commands through base pointers.
    virtual ~RenderCommand() = default;
};

class RenderMeshTextured : public RenderCommand {
  public:
    RenderMeshTextured(std::weak_ptr<Mesh> mesh, std::weak_ptr<Texture> texture,
                       std::weak_ptr<Shader> shader)
        : mesh(std::move(mesh)), texture(std::move(texture)), shader(std::move(shader)) {}
    void Execute() override;
    std::weak_ptr<Mesh> mesh;
    std::weak_ptr<Texture> texture;
    std::weak_ptr<Shader> shader;
};

class PushFramebuffer : public RenderCommand {
  public:
    explicit PushFramebuffer(std::weak_ptr<Framebuffer> fb) : framebuffer(std::move(fb)) {}
    void Execute() override;
    std::weak_ptr<Framebuffer> framebuffer;
};

class PopFramebuffer : public RenderCommand {
  public:
    void Execute() override;
};

// Runs queued render commands in order and keeps the stack of bound framebuffers.
class RenderManager {
  public:
    std::deque<std::unique_ptr<RenderCommand>> queue;
    // Shared ownership, unlike in the commands, keeps a framebuffer alive while it is on the
    // stack.
    std::vector<std::shared_ptr<Framebuffer>> framebuffers;

    void Init();
    void SetClearColour(float r, float g, float b, float a);
    void Submit(std::unique_ptr<RenderCommand> command);
    void Flush();
    void Clear();
    // Inside this class the method name hides the command class of the same name.
    void PushFramebuffer(std::shared_ptr<Framebuffer> fb);
    void PopFramebuffer();
    void Shutdown();
};
