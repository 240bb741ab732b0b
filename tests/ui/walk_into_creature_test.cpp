// A direction key pressed in a game being played, towards a creature standing next to
// the player: a living creature is struck with the held weapon, which wears and can
// break, or with nothing in hand punched for a small blow; a corpse is pushed one tile
// on. Hostile creatures and animals only.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <algorithm>
#include <string>

#include "entities/entity.h"
#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"

namespace {

// Compared as a whole string with the recorded sounds, so it must match the played path character
// for character.
constexpr const char* kHitSound = "dat/sounds/hit_alive.mp3";

// State a creature starts a case with. Rows copy it by value, so one constant can serve several
// rows without one blow affecting the next.
struct Creature {
    const char* name;
    int32_t kind;
    int32_t behaviour;
    bool hostile;
    // Zero marks a corpse here: the rows that start at 0 expect a push, those above 0 expect a
    // blow.
    float health;
};

// Fifteen points outlast any single blow in the table: the spear's 8 leaves 7, a punch's 2 leaves
// 13, the lantern's 1 leaves 14.
const Creature kZombie{"Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 15.0f};
const Creature kBull{"Bull", EntityKind::Bull, Behaviour::Calm, false, 30.0f};
const Creature kChicken{"Chicken", EntityKind::Chicken, Behaviour::Wander, false, 10.0f};
// Fewer points than the spear's 8, so the blow kills and leaves 5 - 8 = -3.
const Creature kWeakChicken{"Chicken", EntityKind::Chicken, Behaviour::Wander, false, 5.0f};
const Creature kChickenCorpse{"Chicken", EntityKind::Chicken, Behaviour::Wander, false, 0.0f};
const Creature kZombieCorpse{"Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 0.0f};
// Hunter behaviour with hostile false, so the row can show a punch changing the hostile flag while
// the behaviour stays as it was.
const Creature kHuntingBull{"Bull", EntityKind::Bull, Behaviour::Hunter, false, 40.0f};
// Exactly one punch's worth of health, the boundary where reaching 0 already counts as a kill.
const Creature kDyingChicken{"Chicken", EntityKind::Chicken, Behaviour::Wander, false, 2.0f};

// One press and release of a key, as two frames of the game.
void Press(Quarrow& app, int key) {
    // The key is held for one update and released for the next. Both run before the checks, so a
    // second blow on the release frame would show in the health, the durability and the sound
    // count.
    HoldKeys({key});
    app.Update();
    HoldKeys({});
    app.Update();
}

// Each row builds its own game, stands a creature beside the player, presses one key towards it
// and compares creature, chunk, tiles, log, sound and weapon with the second half of the row.
TEST(WalkIntoCreature, StrikesWithTheWeaponOrBareHandsAndPushesACorpseOn) {
    const struct Case {
        const char* what;
        Creature creature;
        // The first number grows downwards and the second to the right: from {15, 15}, S faces
        // {16, 15} and D faces {15, 16}.
        LocalPos player;
        int key;
        // Has to be the tile next to the player in the direction of the key, or the press would
        // meet no creature.
        LocalPos creatureAt;
        const char* weapon; // "" = bare hands
        float durability;   // the weapon's durability before the step (-1: its own)
        bool wall;          // a wall stands where a push sends the creature
        // After the step:
        float health;
        int32_t behaviour;
        bool hostile;
        // The chunk whose entity list must hold the creature afterwards. It differs from the
        // starting {500, 500} only when a push crosses the edge.
        ChunkCoord chunkAfter;
        LocalPos creatureAfter;
        // Read only in rows with a weapon; the 0 in bare-handed rows is not checked.
        float durabilityAfter; // 0: the weapon broke and is gone
        // An empty text also means that no blow landed, so no blood and no hit sound are expected
        // either.
        const char* logLine;   // "" = nothing logged
    } cases[] = {
        {"a zombie takes the spear's damage and the spear wears",
         kZombie,
         {15, 15},
         GLFW_KEY_D,
         {15, 16},
         "SPEAR",
         30,
         false,
         7,
         Behaviour::Hunter,
         true,
         {500, 500},
         {15, 16},
         29,
         "You hit Zombie for 8."},
        {"a calm bull struck with a club turns on the player",
         kBull,
         {15, 15},
         GLFW_KEY_S,
         {16, 15},
         "CLUB",
         25,
         false,
         25,
         Behaviour::Hunter,
         true,
         {500, 500},
         {16, 15},
         24,
         "You hit Bull for 5."},
        {"a wandering chicken struck goes on wandering",
         kChicken,
         {15, 15},
         GLFW_KEY_A,
         {15, 14},
         "SPEAR",
         30,
         false,
         2,
         Behaviour::Wander,
         false,
         {500, 500},
         {15, 14},
         29,
         "You hit Chicken for 8."},
        {"a chicken killed by a spear stays where it fell",
         kWeakChicken,
         {15, 15},
         GLFW_KEY_A,
         {15, 14},
         "SPEAR",
         30,
         false,
         -3,
         Behaviour::Wander,
         false,
         {500, 500},
         {15, 14},
         29,
         "You kill Chicken."},
        {"the last point of durability breaks the weapon",
         kZombie,
         {15, 15},
         GLFW_KEY_W,
         {14, 15},
         "SPEAR",
         1,
         false,
         7,
         Behaviour::Hunter,
         true,
         {500, 500},
         {14, 15},
         0,
         "You hit Zombie for 8."},
        {"a lantern never wears",
         kZombie,
         {15, 15},
         GLFW_KEY_D,
         {15, 16},
         "LANTERN",
         -1,
         false,
         14,
         Behaviour::Hunter,
         true,
         {500, 500},
         {15, 16},
         -1,
         "You hit Zombie for 1."},
        {"bare hands punch a zombie, which stands its ground",
         kZombie,
         {15, 15},
         GLFW_KEY_D,
         {15, 16},
         "",
         0,
         false,
         13,
         Behaviour::Hunter,
         true,
         {500, 500},
         {15, 16},
         0,
         "You punch Zombie for 2."},
        {"a bull that hunts but left the player alone turns on them when punched",
         kHuntingBull,
         {15, 15},
         GLFW_KEY_UP,
         {14, 15},
         "",
         0,
         false,
         38,
         Behaviour::Hunter,
         true,
         {500, 500},
         {14, 15},
         0,
         "You punch Bull for 2."},
        {"a calm bull punched turns on the player",
         kBull,
         {15, 15},
         GLFW_KEY_S,
         {16, 15},
         "",
         0,
         false,
         28,
         Behaviour::Hunter,
         true,
         {500, 500},
         {16, 15},
         0,
         "You punch Bull for 2."},
        {"bare hands kill a chicken with two points left",
         kDyingChicken,
         {15, 15},
         GLFW_KEY_A,
         {15, 14},
         "",
         0,
         false,
         0,
         Behaviour::Wander,
         false,
         {500, 500},
         {15, 14},
         0,
         "You kill Chicken."},
        {"a push ignores a wall behind the corpse",
         kChickenCorpse,
         {15, 15},
         GLFW_KEY_UP,
         {14, 15},
         "",
         0,
         true,
         0,
         Behaviour::Wander,
         false,
         {500, 500},
         {13, 15},
         0,
         ""},
        {"a corpse is pushed, weapon or not, and the weapon does not wear",
         kChickenCorpse,
         {15, 15},
         GLFW_KEY_LEFT,
         {15, 14},
         "SPEAR",
         30,
         false,
         0,
         Behaviour::Wander,
         false,
         {500, 500},
         {15, 13},
         30,
         ""},
        {"a push over the chunk edge hands the corpse to the next chunk",
         kZombieCorpse,
         {15, 28},
         GLFW_KEY_RIGHT,
         {15, 29},
         "",
         0,
         false,
         0,
         Behaviour::Hunter,
         true,
         {500, 501},
         {15, 0},
         0,
         ""},
    };
    Engine& engine = Engine::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayingGame play;
        Quarrow& app = *play.app;
        Game& game = app.game;
        // The engine is one shared instance that outlives each game, so its key source and latch
        // are set afresh for every row.
        engine.keyStateSource = KeyState;
        engine.keyLatched = false;
        engine.deltaMs = 0.0;               // no world tick: the creature does not act
        game.world.draw = [] { return 4; }; // a blow splashes no blood around
        game.player.x_pos = c.player.first;
        game.player.y_pos = c.player.second;
        if (*c.weapon) {
            game.inventory.AddItemById(c.weapon, 1, game.itemRegistry);
            // Slot 0 is taken to be the item just added; the assertion below confirms that a
            // weapon really is in hand before it is dereferenced.
            game.inventory.Equip(0);
            ASSERT_NE(game.inventory.Equipped(EquipType::Weapon), nullptr);
            if (c.durability >= 0)
                game.inventory.Equipped(EquipType::Weapon)->durability = c.durability;
        }
        if (c.wall) {
            // Mirrors the player's tile through the creature's. With the player at {15, 15} and
            // the corpse at {14, 15} this gives {2 * 14 - 15, 2 * 15 - 15} = {13, 15}, the tile
            // the push leads to.
            const LocalPos behind{2 * c.creatureAt.first - c.player.first,
                                  2 * c.creatureAt.second - c.player.second};
            play.TileAt(behind.first, behind.second).Become(game.tileRegistry.Make("TILE_STONE"));
            // If the stone could be walked on, the row would pass without showing that a push
            // ignores walls.
            ASSERT_FALSE(play.TileAt(behind.first, behind.second).walkable);
        }
        // The plain pointer is kept so the checks can follow this same object into another chunk;
        // the test itself never deletes it.
        auto* creature =
            new Entity(static_cast<int32_t>(c.creature.health), c.creature.name, c.creature.kind,
                       c.creature.behaviour, c.creature.hostile, 7, 8, c.creatureAt.first,
                       c.creatureAt.second, nullptr, [] { return 0; });
        // The constructor was given a whole number, so the float value is set directly.
        creature->health = c.creature.health;
        game.world.CurrentChunk()->AddEntity(creature);
        game.world.CurrentChunk()->SeatEntities();
        // Counted just before the press, so lines logged during the setup are not mistaken for its
        // result.
        const size_t logged = game.actionLog.lines.size();

        Press(app, c.key);

        // The player never moves into the creature's tile.
        EXPECT_EQ(game.player.x_pos, c.player.first);
        EXPECT_EQ(game.player.y_pos, c.player.second);
        // The player's chunk stays the same even when the corpse leaves it.
        EXPECT_EQ(game.world.currentChunk, (ChunkCoord{500, 500}));
        EXPECT_FLOAT_EQ(creature->health, c.health);
        EXPECT_EQ(creature->behaviour, c.behaviour);
        EXPECT_EQ(creature->hostile, c.hostile);
        // Positions are local to a chunk: a corpse pushed right from {15, 29} lands on {15, 0} of
        // chunk {500, 501}.
        EXPECT_EQ((LocalPos{creature->x, creature->y}), c.creatureAfter);
        Chunk& holder = *game.world.groundChunks.at(c.chunkAfter);
        EXPECT_NE(std::find(holder.entities.begin(), holder.entities.end(), creature),
                  holder.entities.end());
        // The tile checks below therefore see the tiles after a reseat, not as the press left
        // them.
        game.world.ReseatEntities();
        EXPECT_EQ(holder.tiles[c.creatureAfter.first][c.creatureAfter.second].entity, creature);
        // A struck creature keeps its tile, so the old tile must be empty only after a push.
        if (c.creatureAfter != c.creatureAt)
            EXPECT_EQ(play.TileAt(c.creatureAt.first, c.creatureAt.second).entity, nullptr);

        const bool struck = *c.logLine != '\0';
        if (struck) {
            // Proves that the last line came from this press, and that there is a last line to
            // read.
            ASSERT_GT(game.actionLog.lines.size(), logged);
            EXPECT_EQ(game.actionLog.lines.back(), c.logLine);
            EXPECT_EQ(play.TileAt(c.creatureAt.first, c.creatureAt.second).liquid,
                      LiquidKind::Blood);
        } else {
            EXPECT_EQ(game.actionLog.lines.size(), logged);
        }
        // Counted over both frames of the press: exactly one for a blow, none for a push.
        EXPECT_EQ(std::count(play.sounds.begin(), play.sounds.end(), kHitSound), struck ? 1 : 0);

        if (*c.weapon) {
            const Item* held = game.inventory.Equipped(EquipType::Weapon);
            if (c.durabilityAfter == 0) {
                EXPECT_EQ(held, nullptr);
                EXPECT_EQ(play.Count(c.weapon), 0); // broken, not back among the items
            } else {
                // The weapon is still in hand: a blow takes the spear from 30 to 29, a push leaves
                // it at 30, and the lantern stays at -1.
                ASSERT_NE(held, nullptr);
                EXPECT_FLOAT_EQ(held->durability, c.durabilityAfter);
            }
        }
        // Undone at the end of each row because the engine and the held keys outlast this game.
        engine.keyStateSource = nullptr;
        HeldKeys().clear();
    }
}

} // namespace
