#include "entities/creature_kinds.h"

#include "entities/entity.h"
#include "entities/faction.h"
#include "items/tile.h"
#include "map/chunk.h"

const std::vector<CreatureKind>& CreatureKinds() {
    // clang-format off
    static const std::vector<CreatureKind> kinds = {
        // kind, name, glyph, bandit glyph, colour,
        //     health, blow, behaviour, hostile, hunts on sight, ticks a blow takes,
        //     sight, faction,
        //     carries, idle sounds, angry sound, where spawned (rolls, biome), quarry of kill quests,
        //     odds of breaking a door (0: never)
        {EntityKind::Zombie, "Zombie", "ent_zombie", "", {0.0f, 1.0f, 0.0f},
            15, 5, Behaviour::Hunter, true, true, 3, 7, FactionName::kZombie,
            {"OLD_CLOTH", "GUTS"},
            {"dat/sounds/zombie_idle_1.mp3", "dat/sounds/zombie_idle_2.mp3"},
            "dat/sounds/zombie_angry.mp3", {9, 17}, true, 40},
        {EntityKind::Chicken, "Chicken", "ent_chicken", "", {1.0f, 1.0f, 1.0f},
            10, 1, Behaviour::Wander, false, false, 2, 5, FactionName::kWildlife,
            {"MEAT"}, {}, "", {0, 8}, true},
        // A person's behaviour and faction are chosen by whoever makes it; these are
        // those of a calm wanderer.
        {EntityKind::Person, "Human", "ent_human", "ent_bandit", {1.0f, 1.0f, 1.0f},
            35, 10, Behaviour::Calm, false, true, 2, 10, FactionName::kHuman,
            {"BITS"}, {}, "", {18, 18}, false},
        {EntityKind::Frog, "Frog", "ent_frog", "", {0.0f, 0.7f, 0.0f},
            10, 1, Behaviour::Wander, false, false, 2, 5, FactionName::kWildlife,
            {"LEATHER", "MEAT"}, {"dat/sounds/frog.mp3"}, "", {0, 8, Biome::Swamp}, true},
        {EntityKind::Cat, "Cat", "ent_cat", "", {1.0f, 1.0f, 1.0f},
            10, 1, Behaviour::Wander, false, false, 2, 5, FactionName::kWildlife,
            {"MEAT"}, {"dat/sounds/cat.mp3"}, "", {0, 8, Biome::Desert}, true},
        {EntityKind::Bull, "Bull", "ent_cow", "", {0.57f, 0.3f, 0.0f},
            40, 10, Behaviour::Hunter, false, false, 2, 5, FactionName::kWildlife,
            {"LEATHER", "BULL_HORN", "MEAT"}, {}, "", {0, 8, Biome::DryGrassland}, true},
        // The creatures of the dark live below: the Finders, who leave a player alone
        // until struck, and the crawlers, weak but quick to bite.
        {EntityKind::Finder, "Finder", "ent_finder", "", {1.0f, 1.0f, 1.0f},
            15, 25, Behaviour::Calm, false, false, 2, 3, FactionName::kTakers,
            {"CRYSTAL", "SCRAP", "GUTS"}, {}, "", {0, 5, kAnyBiome, Level::Underground}, false},
        {EntityKind::Crawler, "Crawler", "ent_crawler", "", {0.85f, 0.80f, 0.70f},
            8, 4, Behaviour::Hunter, true, true, 3, 4, FactionName::kWildlife,
            {"GUTS"}, {}, "", {6, 11, kAnyBiome, Level::Underground}, true},
        // No spawner makes a Taker; it comes only from files, with what they say.
        {EntityKind::Taker, "Taker", "ent_taker", "", {1.0f, 1.0f, 1.0f},
            15, 25, Behaviour::Calm, false, false, 2, 3, FactionName::kTakers,
            {}, {}, "", {}, false},
    };
    // clang-format on
    return kinds;
}

const CreatureKind* FindCreatureKind(int32_t kind) {
    for (const CreatureKind& record : CreatureKinds())
        if (record.kind == kind) return &record;
    return nullptr;
}

const CreatureKind* KindSpawnedFor(int32_t roll, int32_t level,
                                   const std::function<int32_t()>& biomeOfCell) {
    const CreatureKind* anyBiome = nullptr;
    bool biomeRead = false;
    int32_t biome = kAnyBiome;
    for (const CreatureKind& record : CreatureKinds()) {
        const SpawnRule& rule = record.spawn;
        if (!record.Spawned() || rule.level != level || roll < rule.rollFrom || roll > rule.rollTo)
            continue;
        if (rule.biome == kAnyBiome) {
            if (!anyBiome) anyBiome = &record;
            continue;
        }
        if (!biomeRead) {
            biome = biomeOfCell();
            biomeRead = true;
        }
        if (biome == rule.biome) return &record;
    }
    return anyBiome;
}
