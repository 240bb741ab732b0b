#include "items/tile.h"


#include "random.h"
#include "tembrix/core/engine.h"

void ColorTweenGuard::Start(const std::string& tweenName, float* values, const Rgb& end,
                            float seconds) {
    Stop();
    LerpVec3(tweenName, values, end[0], end[1], end[2], seconds);
    name = tweenName;
    target = values;
    this->end = end;
}

void ColorTweenGuard::Stop() {
    if (!target) return;
    Engine& engine = Engine::Instance();
    // A later change under the same name may target another tile: leave it alone.
    const auto first = engine.lerpStack.find(name + "1");
    if (first != engine.lerpStack.end() && first->second.target == target) {
        StopLerpVec3(name);
    }
    name.clear();
    target = nullptr;
}

void Tile::StopColorTween() {
    if (!colorTweenGuard.target) return;
    colorTweenGuard.Stop();
    color = colorTweenGuard.end;
}

Rgb Tile::SavedColor() const {
    return colorTweenGuard.target ? colorTweenGuard.end : color;
}

void Tile::Become(const Tile& definition) {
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
    case LiquidKind::Nothing:
        colorTween = "tileColor" + std::to_string(1 + CosmeticRandom() % 50000);
        colorTweenGuard.Start(colorTween, color.data(), baseColor, 0.5f);
        break;
    case LiquidKind::Water:
        if (permanent) {
            if (biome == Biome::Swamp)
                color = {0.0f, 0.5f, 0.4f};
            else if (biome == Biome::Grassland)
                color = {0.0f, 0.5f, 1.0f};
        } else {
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
