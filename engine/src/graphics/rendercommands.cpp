/*
 * Draws through a queue of commands that run later, in the order they were submitted. Submit
 * stores a command, Flush executes and destroys them one by one, and the framebuffer commands call
 * back into RenderManager, whose stack decides where the draws between a push and its pop land.
 * The mesh and push commands hold their resources weakly and check at execution that these still
 * exist.
 */
#include "tembrix/graphics/rendercommands.h"

#include <glad/gl.h>

#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "tembrix/graphics/framebuffer.h"
#include "tembrix/graphics/helpers.h"
#include "tembrix/graphics/mesh.h"
#include "tembrix/graphics/shader.h"
#include "tembrix/graphics/texture.h"

void RenderMeshTextured::Execute() {
    auto m = mesh.lock();
    auto t = texture.lock();
    auto s = shader.lock();
    if (!m || !t || !s) {
        ReportError("Executing RenderMesh with invalid data", "graphics/rendercommands", 78);
        return;
    }
    // GL never hands out 0 as a name, so 0 means there is no GL object to bind.
    if (m->vao == 0 || t->name == 0 || s->program == 0) {
        ReportError("Invalid mesh, texture, or shader", "graphics/rendercommands", 53);
        return;
    }
    m->Bind();
    t->Bind();
    s->Bind();
    // With indices, nullptr is offset 0 in the bound index buffer; without them the vertices form
    // a single strip.
    if (m->elementCount > 0) {
        glDrawElements(GL_TRIANGLES, m->elementCount, GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m->vertexCount);
    }
    CheckGLError();
    s->Unbind();
    t->Unbind();
    m->Unbind();
}

void PushFramebuffer::Execute() {
    auto fb = framebuffer.lock();
    if (!fb) {
        ReportError("Tried to push framebuffer with invalid data", "graphics/rendercommands", 131);
        return;
    }
    Engine::Instance().renderManager.PushFramebuffer(fb);
}

void PopFramebuffer::Execute() {
    Engine::Instance().renderManager.PopFramebuffer();
}

void RenderManager::Init() {
    glEnable(GL_DEPTH_TEST);
    CheckGLError();
    // Equal depth passes, so a later draw at the same depth covers the earlier one.
    glDepthFunc(GL_LEQUAL);
    CheckGLError();
    glEnable(GL_BLEND);
    CheckGLError();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CheckGLError();
    SetClearColour(0, 0, 0, 1);
}

void RenderManager::SetClearColour(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    CheckGLError();
    // The background of the picture changed: the next frame must be shown.
    Engine::Instance().window.presentDue = true;
}

void RenderManager::Submit(std::unique_ptr<RenderCommand> command) {
    queue.push_back(std::move(command));
}

void RenderManager::Flush() {
    while (!queue.empty()) {
        std::unique_ptr<RenderCommand> command = std::move(queue.front());
        // Taken off before it runs, so a command may submit others: they join the end and run in
        // this same flush.
        queue.pop_front();
        command->Execute();
    }
}

void RenderManager::Clear() {
    queue.clear();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CheckGLError();
}

void RenderManager::PushFramebuffer(std::shared_ptr<Framebuffer> fb) {
    if (!fb) return;
    framebuffers.push_back(fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb->fbo);
    CheckGLError();
    glViewport(0, 0, fb->width, fb->height);
    CheckGLError();
    glClearColor(fb->clearColour[0], fb->clearColour[1], fb->clearColour[2], fb->clearColour[3]);
    CheckGLError();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CheckGLError();
}

void RenderManager::PopFramebuffer() {
    if (framebuffers.empty()) return;
    framebuffers.pop_back();
    if (framebuffers.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        CheckGLError();
        // The window may have been resized since the push, so its size is asked for again.
        const auto [w, h] = Engine::Instance().window.GetSize();
        glViewport(0, 0, w, h);
        CheckGLError();
    } else {
        // The outer framebuffer is bound again but not cleared, so what it already holds stays.
        const auto& top = framebuffers.back();
        glBindFramebuffer(GL_FRAMEBUFFER, top->fbo);
        CheckGLError();
        glViewport(0, 0, top->width, top->height);
        CheckGLError();
    }
}

void RenderManager::Shutdown() {
    queue.clear();
}
