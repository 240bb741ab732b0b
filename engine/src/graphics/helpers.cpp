#include "tembrix/graphics/helpers.h"

#include <glad/gl.h>

#include "tembrix/core/log.h"

std::string GLErrorName(unsigned int code) {
    switch (code) {
    case 0x500: return "INVALID_ENUM";
    case 0x501: return "INVALID_VALUE";
    case 0x502: return "INVALID_OPERATION";
    case 0x505: return "OUT_OF_MEMORY";
    case 0x506: return "INVALID_FRAMEBUFFER_OPERATION";
    default: return std::to_string(code);
    }
}

void CheckGLError() {
    if (!glad_glGetError) return; // no GL loaded: nothing to check
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    // The report names this check's own place, not the call that failed.
    ReportError("OpenGL error: ", "graphics/helpers", 18, {GLErrorName(code)});
    (void)glGetError();
}
