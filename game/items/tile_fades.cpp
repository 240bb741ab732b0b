#include "items/tile_fades.h"

#include <map>

namespace {

struct Fade {
    Rgb start{};
    Rgb end{};
    int32_t steps = 1;
    int32_t done = 0;
};

// Keyed by the floats a fade writes: one fade per cell colour. Never destroyed: tiles
// of a world that outlives main (a static one) still stop their fades on the way out.
std::map<float*, Fade>& Fades() {
    static auto* fades = new std::map<float*, Fade>;
    return *fades;
}

} // namespace

namespace TileFades {

void Start(float* rgb, const Rgb& end, int32_t steps) {
    if (!rgb) return;
    Fade fade;
    fade.start = {rgb[0], rgb[1], rgb[2]};
    fade.end = end;
    fade.steps = steps > 0 ? steps : 1;
    Fades()[rgb] = fade;
}

void Stop(const float* rgb) {
    Fades().erase(const_cast<float*>(rgb));
}

void Step() {
    auto& fades = Fades();
    for (auto it = fades.begin(); it != fades.end();) {
        Fade& fade = it->second;
        fade.done += 1;
        float* rgb = it->first;
        if (fade.done >= fade.steps) {
            for (int i = 0; i < 3; ++i) rgb[i] = fade.end[i];
            it = fades.erase(it);
            continue;
        }
        const float share = static_cast<float>(fade.done) / static_cast<float>(fade.steps);
        for (int i = 0; i < 3; ++i) rgb[i] = fade.start[i] + (fade.end[i] - fade.start[i]) * share;
        ++it;
    }
}

bool Running() {
    return !Fades().empty();
}

} // namespace TileFades
