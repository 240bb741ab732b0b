/*
 * Keeps an OpenGL program id with uniform locations stored by name; copying is deleted, so the id
 * stays with one object.
 */
#pragma once
#include <string>
#include <unordered_map>

class Shader {
  public:
    // A test against 0 does not detect a failed link.
    unsigned int program = 0; // all ones when linking failed
    std::unordered_map<std::string, int> locations;

    Shader(const std::string& vertexSource, const std::string& fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Bind();
    void Unbind();
    int GetUniformLocation(const std::string& name);
    void SetUniformFloat3(const std::string& name, float x, float y, float z);
    void SetUniformMat4(const std::string& name, const float* values);
};
