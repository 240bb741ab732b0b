/*
 * Compiles a vertex and a fragment shader, links them into a program and sets uniforms on it. Each
 * build step runs only if the one before succeeded, and failures are reported with the GL log
 * instead of thrown. Uniform locations are looked up once per name and cached, which holds because
 * the program is never linked again after construction.
 */
#include "tembrix/graphics/shader.h"

#include <glad/gl.h>

#include "tembrix/core/log.h"
#include "tembrix/graphics/helpers.h"

namespace {
// The log is cut to 511 characters plus the terminating zero.
std::string ShaderLog(GLuint shader) {
    char info[512] = {0};
    glGetShaderInfoLog(shader, 512, nullptr, info);
    CheckGLError();
    return info;
}
} // namespace

Shader::Shader(const std::string& vertexSource, const std::string& fragmentSource) {
    program = glCreateProgram();
    CheckGLError();

    const char* vsrc = vertexSource.c_str();
    GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    CheckGLError();
    // A null length array tells GL that the source is zero-terminated.
    glShaderSource(vs, 1, &vsrc, nullptr);
    CheckGLError();
    glCompileShader(vs);
    CheckGLError();
    GLint ok = 0;
    glGetShaderiv(vs, GL_COMPILE_STATUS, &ok);
    CheckGLError();
    const bool vertexOk = ok != 0;
    if (!vertexOk) {
        ReportError("Error compiling vertex shader. OpenGL details below:", "graphics/shader", 25,
                    {ShaderLog(vs)});
    } else {
        glAttachShader(program, vs);
        CheckGLError();
    }

    GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    CheckGLError();
    bool fragmentOk = false;
    // The fragment shader object is created even when the vertex stage failed, so the deletion at
    // the end needs no special case; only its compilation is skipped.
    if (vertexOk) {
        const char* fsrc = fragmentSource.c_str();
        glShaderSource(fs, 1, &fsrc, nullptr);
        CheckGLError();
        glCompileShader(fs);
        CheckGLError();
        glGetShaderiv(fs, GL_COMPILE_STATUS, &ok);
        CheckGLError();
        fragmentOk = ok != 0;
        if (!fragmentOk) {
            ReportError("Error compiling fragment shader. OpenGL details below:", "graphics/shader",
                        40, {ShaderLog(fs)});
        } else {
            glAttachShader(program, fs);
            CheckGLError();
        }
    }

    if (vertexOk && fragmentOk) {
        glLinkProgram(program);
        CheckGLError();
        glValidateProgram(program);
        CheckGLError();
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        CheckGLError();
        if (!ok) {
            char info[512] = {0};
            glGetProgramInfoLog(program, 512, nullptr, info);
            CheckGLError();
            ReportError("Error linking shaders. OpenGL details below:", "graphics/shader", 54,
                        {info});
            glDeleteProgram(program);
            CheckGLError();
            // All bits set marks a program that failed to link and is already deleted. The
            // destructor tests for this value to avoid deleting it again.
            program = ~0u;
        }
    }
    // Deleting an attached shader only flags it; GL frees it once the program that uses it goes.
    glDeleteShader(vs);
    CheckGLError();
    glDeleteShader(fs);
    CheckGLError();
}

Shader::~Shader() {
    if (!glad_glUseProgram) return;
    glUseProgram(0);
    CheckGLError();
    if (program != ~0u) {
        glDeleteProgram(program);
        CheckGLError();
    }
    locations.clear();
}

void Shader::Bind() {
    glUseProgram(program);
    CheckGLError();
}

void Shader::Unbind() {
    glUseProgram(0);
    CheckGLError();
}

int Shader::GetUniformLocation(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const int location = glGetUniformLocation(program, name.c_str());
    CheckGLError();
    // A name GL does not know gives -1, and that is cached too. The glUniform calls silently
    // ignore location -1.
    locations[name] = location;
    return location;
}

// Uniform calls act on the program in use, so it is selected first; it stays in use afterwards.
void Shader::SetUniformFloat3(const std::string& name, float x, float y, float z) {
    glUseProgram(program);
    CheckGLError();
    glUniform3f(GetUniformLocation(name), x, y, z);
    CheckGLError();
}

void Shader::SetUniformMat4(const std::string& name, const float* values) {
    glUseProgram(program);
    CheckGLError();
    glUniformMatrix4fv(GetUniformLocation(name), 1, GL_FALSE, values);
    CheckGLError();
}
