/*
 * Uploads vertex data into GL buffers gathered under one vertex array object. Attribute 0 carries
 * positions, attribute 1 the optional texture coordinates. GL copies the data in the constructor,
 * so the caller's arrays need not outlive it. Draw calls belong between Bind and Unbind, as
 * attribute 0 is enabled only there.
 */
#include "tembrix/graphics/mesh.h"

#include <glad/gl.h>

#include "tembrix/graphics/helpers.h"

Mesh::Mesh(const float* positions, int count, int floatsPerPosition, const float* texcoords,
           const unsigned int* elements, int elements_count)
    : vertexCount(count), elementCount(elements ? elements_count : 0) {
    glGenVertexArrays(1, &vao);
    CheckGLError();
    glBindVertexArray(vao);
    CheckGLError();
    glGenBuffers(1, &positionBuffer);
    CheckGLError();
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    CheckGLError();
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * count * floatsPerPosition, positions,
                 GL_STATIC_DRAW);
    CheckGLError();
    // The attribute records whichever buffer is bound to GL_ARRAY_BUFFER now, so this must precede
    // the texcoord bind. Stride 0 means tightly packed: with 3 floats, each vertex takes 12 bytes.
    glVertexAttribPointer(0, floatsPerPosition, GL_FLOAT, GL_FALSE, 0, nullptr);
    CheckGLError();
    if (elementCount > 0) {
        glGenBuffers(1, &ebo);
        CheckGLError();
        // The vertex array object remembers this binding, so it must not be undone while vao is
        // still bound; the indices would be lost to later draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        CheckGLError();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(unsigned int) * elementCount, elements,
                     GL_STATIC_DRAW);
        CheckGLError();
    }
    if (texcoords) {
        glGenBuffers(1, &texcoordBuffer);
        CheckGLError();
        glBindBuffer(GL_ARRAY_BUFFER, texcoordBuffer);
        CheckGLError();
        glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 2 * count, texcoords, GL_STATIC_DRAW);
        CheckGLError();
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        CheckGLError();
        glEnableVertexAttribArray(1);
        CheckGLError();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CheckGLError();
    glBindVertexArray(0);
    CheckGLError();
}

Mesh::~Mesh() {
    if (!glad_glDeleteBuffers) return;
    glDeleteBuffers(1, &positionBuffer);
    CheckGLError();
    if (ebo) {
        glDeleteBuffers(1, &ebo);
        CheckGLError();
    }
    if (texcoordBuffer) {
        glDeleteBuffers(1, &texcoordBuffer);
        CheckGLError();
    }
    glDeleteVertexArrays(1, &vao);
    CheckGLError();
}

void Mesh::Bind() {
    glBindVertexArray(vao);
    CheckGLError();
    glEnableVertexAttribArray(0);
    CheckGLError();
}

void Mesh::Unbind() {
    glDisableVertexAttribArray(0);
    CheckGLError();
    glBindVertexArray(0);
    CheckGLError();
}
