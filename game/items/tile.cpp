/*
 * Changes what a map cell is and what liquid lies on it, and ties its colour fade to its lifetime.
 * TileFades runs the fades; the guard remembers only which floats it started one on.
 */
#include "items/tile.h"

#include "items/tile_fades.h"

void ColorTweenGuard::Start(float* values, const Rgb& end, int32_t steps) {
    Stop();
    TileFades::Start(values, end, steps);
    target = values;
}

void ColorTweenGuard::Stop() {
    if (!target) return;
    TileFades::Stop(target);
    target = nullptr;
}

void Tile::StopColorTween() {
    colorTweenGuard.Stop();
}

void Tile::Become(const Tile& definition) {
    // Without this return, a cell copied onto itself would lose its occupant and container below.
    if (&definition == this) return;
    const auto ownPos = localPos;
    *this = definition;
    localPos = ownPos;
    entity = nullptr;
    items = nullptr;
}

void Tile::SetLiquid(int liquidKind, bool permanent) {
    liquid = liquidKind;
    liquidTimer = permanent ? -1 : 0;
    switch (liquidKind) {
    case LiquidKind::Nothing: colorTweenGuard.Start(color.data(), baseColor, kTileFadeSteps); break;
    case LiquidKind::Water:
        if (permanent) {
            if (biome == Biome::Swamp)
                color = {0.0f, 0.5f, 0.4f};
            else if (biome == Biome::Grassland)
                color = {0.0f, 0.5f, 1.0f};
        } else {
            // Halfway between the ground and (0, 0.75, 1.5): a base of (0.2, 0.5, 0.1) becomes
            // (0.1, 0.625, 0.8).
            color = {(baseColor[0] + 0.0f) / 2.0f, (baseColor[1] + 0.75f) / 2.0f,
                     (baseColor[2] + 1.5f) / 2.0f};
        }
        break;
    case LiquidKind::Blood: color = {1.0f, 0.0f, 0.0f}; break;
    case LiquidKind::Guts: color = {0.45f, 0.0f, 0.0f}; break;
    case LiquidKind::Mud: color = {0.5f, 0.3f, 0.0f}; break;
    default: break; // Fire and unknown codes keep the colour
    }
}
