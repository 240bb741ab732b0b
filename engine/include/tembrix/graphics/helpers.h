#pragma once
#include <string>

// Reads one pending OpenGL error; when there is one, prints "OpenGL error: " with the
// error's name (or its decimal code) and discards one further pending error.
void CheckGLError();
// The name of an OpenGL error code, or its decimal value when it has no name.
std::string GLErrorName(unsigned int code);
