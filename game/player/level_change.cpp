// Going up and down: a step that lands on a tile leading to another level (its
// `levelChange` in the tile files) takes the player there, onto the same cell, when
// that cell can be stood on; otherwise the step is refused before it is taken. The
// chunks of a level the player has been on are kept (World::KeepCurrentLevel). The
// music follows: the caves have their own track, the ground its day or night music.

#include "action_log.h"
#include "game.h"
#include "items/tile.h"
#include "map/world.h"
#include "player/movement.h"
#include "player/player.h"

namespace {

constexpr const char* kCricketsSound = "dat/sounds/crickets.mp3";
// The darkness the day cycle keeps off the ground, set at once on the way down.
constexpr float kBelowDarkness = 4.0f;

// The ground's darkness for the time of day, as the day cycle keeps it, set at once
// on the way back so the first frames up there are not as dark as the caves.
void ResumeGroundDarkness(World& world) {
    MapClock& clock = world.clock;
    if (IsDaytime(world.timeOfDay))
        clock.darkness = clock.StormActive() ? 3.0f : 1.0f;
    else
        clock.darkness = NightDarkness(world.timeOfDay);
}

// The ground's music for the time of day, started again on the way back to it.
void ResumeGroundMusic(World& world, const StepContext& context) {
    const TrackOut& tracks = world.clock.tracks;
    if (world.clock.night && world.game) {
        tracks.Play(world.game->nightMusicPath, "night_music");
        tracks.Volume("night_music", context.musicVolume);
        tracks.Play(kCricketsSound, "crickets");
        tracks.Volume("crickets", world.game ? world.game->settings.sfxSound : 1.0f);
    } else {
        tracks.Play(context.dayMusicPath, "ambient_day");
        tracks.Volume("ambient_day", context.musicVolume);
    }
}

void StopGroundMusic(World& world) {
    for (const char* track : {"ambient_day", "night_music", "crickets"})
        world.clock.tracks.Stop(track);
}

} // namespace

bool LevelTarget::Reachable() const {
    return cell && cell->walkable && !blocked;
}

LevelTarget WhereStepLeads(World& world, LocalPos to) {
    LevelTarget target;
    const std::shared_ptr<Chunk> here = world.CurrentChunk();
    if (!here) return target;
    Chunk* owner = nullptr;
    LocalPos local{};
    if (!world.ResolveCell(*here, to, owner, local)) return target;
    const Tile& tile = owner->At(local);
    if (tile.levelChange == 0 || !tile.walkable) return target;
    const int32_t level = world.level + tile.levelChange;
    if (level < Level::Underground || level > Level::Upstairs) return target;
    target.level = level;
    target.chunk = owner->coordinate;
    target.local = local;
    // The attic is furnished when it is first climbed into (its cells are still air;
    // once entered it is kept as it was left).
    if (level == Level::Upstairs) {
        Tile* above = world.GetTileOnLevel(local, owner->coordinate, level);
        if (above && !above->walkable && owner->coordinate == world.currentChunk) BuildAttic(world);
    }
    target.cell = world.GetTileOnLevel(local, owner->coordinate, level);
    ChunkTable& table = world.LevelTable(level);
    const auto found = table.find(owner->coordinate);
    target.blocked =
        found != table.end() && World::LivingCreatureAt(*found->second, local, nullptr);
    return target;
}

bool RefuseBlockedLevelChange(World& world, LocalPos to, ActionLog& log) {
    const LevelTarget target = WhereStepLeads(world, to);
    if (target.level == LevelTarget::kNowhere || target.Reachable()) return false;
    log.Append(target.level < world.level ? "The way down is blocked." : "The way up is blocked.");
    return true;
}

void ChangeLevelUnderfoot(Player& player, StepContext& context) {
    World& world = context.world;
    const LevelTarget target = WhereStepLeads(world, {player.x_pos, player.y_pos});
    if (target.level == LevelTarget::kNowhere || !target.Reachable()) return;
    const int32_t from = world.level;
    world.KeepCurrentLevel(); // what was done on the level left is written with the saves
    world.level = target.level;
    world.KeepCurrentLevel();
    if (target.level == Level::Underground) {
        StopGroundMusic(world);
        world.clock.tracks.Play(kCaveMusicPath, "ambient_cave");
        world.clock.tracks.Volume("ambient_cave", context.musicVolume);
        world.clock.darkness = kBelowDarkness;
        world.RainFollowsLevel();
        context.log.Append("You climb down into the dark.");
    } else if (target.level == Level::Upstairs) {
        StopGroundMusic(world);
    } else if (from == Level::Underground) {
        world.clock.tracks.Stop("ambient_cave");
        ResumeGroundMusic(world, context);
        ResumeGroundDarkness(world);
        world.RainFollowsLevel();
        context.log.Append("You climb back up into the light.");
    } else {
        ResumeGroundMusic(world, context);
        ResumeGroundDarkness(world);
    }
}
