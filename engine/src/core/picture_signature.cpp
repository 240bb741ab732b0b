/*
 * Boils a frame's UI draw data down to one 64-bit number, so that two frames can be compared
 * without keeping the first. MixSignature folds raw bytes into a running value, and
 * PictureSignature threads that value through the display geometry, then through the vertices,
 * indices and commands of each draw list. Different pictures can in principle share a number.
 */
#include "tembrix/core/picture_signature.h"

#include <cstring>
#include <imgui.h>

namespace {
constexpr uint64_t kPrime = 0x100000001b3ull;
constexpr uint64_t kMix = 0x9e3779b97f4a7c15ull;

uint64_t Fold(uint64_t signature, uint64_t word) {
    signature ^= word + kMix + (signature << 6) + (signature >> 2);
    return signature * kPrime;
}

template <typename T> uint64_t MixValue(uint64_t signature, const T& value) {
    return MixSignature(signature, &value, sizeof value);
}
} // namespace

uint64_t MixSignature(uint64_t signature, const void* bytes, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Eight bytes at a time: a frame's vertices run to hundreds of kilobytes.
    while (size >= 8) {
        uint64_t word = 0;
        // Copied rather than cast, as the bytes need not be aligned.
        std::memcpy(&word, p, 8);
        signature = Fold(signature, word);
        p += 8;
        size -= 8;
    }
    // The tail starts as the count of bytes left, so short runs of zeros differ: no bytes give 0,
    // one gives 0x100, two give 0x20000. At most seven bytes remain, so the count still fits in
    // the top byte.
    uint64_t tail = size;
    for (std::size_t i = 0; i < size; ++i) tail = (tail << 8) | p[i];
    return Fold(signature, tail);
}

uint64_t PictureSignature(const ImDrawData& data, uint64_t signature) {
    signature = MixValue(signature, data.DisplayPos);
    signature = MixValue(signature, data.DisplaySize);
    signature = MixValue(signature, data.FramebufferScale);
    signature = MixValue(signature, data.CmdListsCount);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList* list = data.CmdLists[i];
        signature = MixSignature(signature, list->VtxBuffer.Data,
                                 static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        signature = MixSignature(signature, list->IdxBuffer.Data,
                                 static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            signature = MixValue(signature, cmd.ClipRect);
            signature = MixValue(signature, cmd.TextureId);
            signature = MixValue(signature, cmd.VtxOffset);
            signature = MixValue(signature, cmd.IdxOffset);
            signature = MixValue(signature, cmd.ElemCount);
            signature = MixValue(signature, cmd.UserCallback);
            signature = MixValue(signature, cmd.UserCallbackData);
        }
    }
    return signature;
}
