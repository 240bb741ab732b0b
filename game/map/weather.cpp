// Weather: the rain track, the random weather changes and lightning strikes.

#include "game.h"
#include "map/lines.h"
#include "map/storm.h"
#include "map/world.h"
#include "tembrix/core/engine.h"

namespace {

constexpr const char* kRainPath = "dat/sounds/rain.mp3";
constexpr const char* kLightningPath = "dat/sounds/lightning.mp3";
// A lightning bolt is drawn along at most this many steps (21 cells).
constexpr int32_t kBoltSteps = 20;
// How long the white flash of a strike takes to fade, in seconds.
constexpr float kFlashSeconds = 0.3f;

// The action-log line announcing a new weather.
const char* WeatherMessage(int32_t weather) {
    switch (weather) {
    case Weather::Clear: return "The weather clears up.";
    case Weather::Rainy: return "It begins to rain.";
    default: return "Thunder booms in the distance.";
    }
}

// Ends the colour fades running on the background, so a flash is not overwritten.
void StopBackgroundFades(Rgb& colour) {
    auto& stack = Engine::Instance().lerpStack;
    for (const char* name : {"background", "bgColor", "BackgroundColor"}) {
        for (const char* part : {"1", "2", "3"}) {
            const auto it = stack.find(std::string(name) + part);
            if (it == stack.end()) continue;
            const float* target = it->second.target;
            if (target == &colour[0] || target == &colour[1] || target == &colour[2])
                stack.erase(it);
        }
    }
}

} // namespace

std::string WeatherName(int32_t weather) {
    switch (weather) {
    case Weather::Clear: return "Clear";
    case Weather::Rainy: return "Rainy";
    case Weather::Thunder: return "Thunder";
    default: return "";
    }
}

void World::SetWeather(int32_t newWeather) {
    weather = newWeather;
    if (newWeather == Weather::Clear) {
        clock.tracks.Stop("rain");
    } else if (newWeather == Weather::Rainy || newWeather == Weather::Thunder) {
        RainFollowsLevel();
    }
}

void World::RainFollowsLevel() {
    if (weather == Weather::Clear) return;
    if (level == Level::Underground) {
        clock.tracks.Stop("rain");
        return;
    }
    clock.tracks.Play(kRainPath, "rain");
    clock.tracks.Volume("rain", Engine::Instance().GetMasterVolume() * 0.5f);
}

void World::ChangeWeather() {
    // The codes run from Clear to Thunder: another of them is drawn.
    constexpr int32_t kWeathers = Weather::Thunder + 1;
    int32_t next = D(kWeathers);
    while (next == weather) next = D(kWeathers);
    weatherCountdown = D(401) + 600;
    SetWeather(next);
    game->actionLog.Append(WeatherMessage(next));
}

void World::MaybeStrikeLightning() {
    if (weather != Weather::Thunder || D(66) != 15) return;
    LocalPos target{0, 0};
    if (!StormStrikesNearPlayer(*this, target)) target = {2 + D(28), 2 + D(28)};
    const LocalPos start{0, D(30)};
    MarkCells(StraightLine(start, target, kBoltSteps), Effect::LightningBolt);

    // The sky flashes white and fades back to the colour it shows at this hour: the
    // biome's by day on the ground, black at night, below ground and in the storm.
    BackgroundTint& tint = game->backgroundTint;
    const bool biomeLit = IsDaytime(timeOfDay) && level == Level::Ground && !clock.StormActive();
    const Rgb back = biomeLit ? tint.biomeColour : Rgb{0.0f, 0.0f, 0.0f};
    StopBackgroundFades(tint.colour);
    tint.colour = {1.0f, 1.0f, 1.0f};
    LerpVec3("BackgroundColor", tint.colour.data(), back[0], back[1], back[2], kFlashSeconds);

    if (const std::shared_ptr<Chunk> chunk = CurrentChunk()) {
        Tile& struck = chunk->At(target);
        if (struck.liquid != LiquidKind::Water) struck.SetLiquid(LiquidKind::Fire, false);
        if (struck.entity) StrikeEntity(*struck.entity, 100.0f);
        if (!struck.hasItem) {
            struck.itemName = "FLAT_MUSHROOM";
            struck.hasItem = true;
        }
    }
    game->sounds.File(kLightningPath);
}
