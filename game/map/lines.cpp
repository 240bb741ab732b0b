/*
 * Walks a grid line in whole-number steps: the longer axis moves on every step, and a running
 * error decides when the shorter one moves with it.
 */
#include "map/lines.h"

#include <algorithm>
#include <cstdlib>

namespace {
int32_t Sign(int32_t v) {
    return (v > 0) - (v < 0);
}
} // namespace

std::vector<LocalPos> StraightLine(LocalPos start, LocalPos end, int32_t limit) {
    std::vector<LocalPos> line;
    if (limit < 0) return line;
    const int32_t dx = end.first - start.first;
    const int32_t dy = end.second - start.second;
    const int32_t sx = Sign(dx);
    const int32_t sy = Sign(dy);
    const bool majorIsX = std::abs(dy) < std::abs(dx);
    const int32_t major = majorIsX ? std::abs(dx) : std::abs(dy);
    const int32_t minor = majorIsX ? std::abs(dy) : std::abs(dx);
    const int32_t steps = std::min(limit, major);
    line.reserve(static_cast<size_t>(steps) + 1);

    int32_t x = start.first;
    int32_t y = start.second;
    // Starting at half of major rounds the short axis to the nearest cell. From (0,0) to (5,2)
    // error starts at 2 and the cells are (0,0), (1,0), (2,1), (3,1), (4,2), (5,2).
    int32_t error = major / 2;
    for (int32_t i = 0; i <= steps; ++i) {
        line.emplace_back(x, y);
        error += minor;
        if (error < major) {
            if (majorIsX)
                x += sx;
            else
                y += sy;
        } else {
            x += sx;
            y += sy;
            error -= major;
        }
    }
    return line;
}
