/*
 * Holds a vertex array and its buffers by their OpenGL ids; with copying deleted and hence no
 * implicit move, the ids stay with one object.
 */
#pragma once

class Mesh {
  public:
    int vertexCount = 0;
    int elementCount = 0; // 0: no element buffer
    unsigned int vao = 0;
    unsigned int ebo = 0;
    unsigned int positionBuffer = 0;
    unsigned int texcoordBuffer = 0;

    Mesh(const float* positions, int vertexCount, int floatsPerPosition, const float* texcoords,
         const unsigned int* elements, int elementCount);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void Bind();
    void Unbind();
};
