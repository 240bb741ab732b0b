#pragma once
// A fingerprint of what a frame puts on screen, so that a frame whose picture is the
// same as the one already shown need not be drawn and presented again (on a software
// renderer, drawing and presenting are most of a frame's cost). It covers everything
// the UI's draw data holds: display size and scale, and per draw list its vertices,
// indices and commands (texture, clip rectangle, ranges, callbacks).

#include <cstddef>
#include <cstdint>

struct ImDrawData;

// Folds `size` bytes into the running signature `signature`.
uint64_t MixSignature(uint64_t signature, const void* bytes, std::size_t size);
// The signature of a finished UI frame, folded into `signature`.
uint64_t PictureSignature(const ImDrawData& data, uint64_t signature = 0);
