/*
 * Builds an off-screen render target from a framebuffer object, a linearly filtered RGBA colour
 * texture and a combined depth and stencil renderbuffer, all of the size passed in. The
 * constructor needs a loaded GL context and ends with framebuffer 0 bound, whatever was bound
 * before. The destructor releases the three GL objects.
 */
#include "tembrix/graphics/framebuffer.h"

#include <glad/gl.h>

#include "tembrix/core/log.h"
#include "tembrix/graphics/helpers.h"

Framebuffer::Framebuffer(int w, int h) : width(w), height(h) {
    glGenFramebuffers(1, &fbo);
    CheckGLError();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    CheckGLError();

    glGenTextures(1, &colourTexture);
    CheckGLError();
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    CheckGLError();
    // The null data pointer reserves storage without filling it, so the contents are undefined
    // until the target is cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    CheckGLError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    CheckGLError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CheckGLError();
    glBindTexture(GL_TEXTURE_2D, 0);
    CheckGLError();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
    CheckGLError();

    glGenRenderbuffers(1, &renderbuffer);
    CheckGLError();
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    CheckGLError();
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    CheckGLError();
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    CheckGLError();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffer);
    CheckGLError();

    // Completeness is checked after both attachments are in place, because it depends on their
    // formats and sizes together. A failure is reported but not thrown, so the object exists
    // either way.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    CheckGLError();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ReportError("Failure to create framebuffer. Complete status: ", "graphics/framebuffer", 39,
                    {std::to_string(status)});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckGLError();
}

Framebuffer::~Framebuffer() {
    if (!glad_glDeleteFramebuffers) return; // the GL context is gone with the process
    glDeleteFramebuffers(1, &fbo);
    CheckGLError();
    glDeleteTextures(1, &colourTexture);
    CheckGLError();
    glDeleteRenderbuffers(1, &renderbuffer);
    CheckGLError();
    fbo = colourTexture = renderbuffer = 0;
}
