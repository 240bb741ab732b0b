// Creatures in a world of hand-made grass chunks: spawning against fixed draws, the
// creature turn with its chunk crossings, blows between creatures and the player, and
// the creature files written and read with a chunk.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "entities/combat.h"
#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "entities/entity_file.h"
#include "entities/faction.h"
#include "player/entity_contact.h"
#include "player/movement.h"
#include "player/player.h"
#include "tembrix/core/engine.h"
#include "world_fixture.h"
#include "world_rules.h"

namespace {

// The time used as day: at 1000 a zombie's detectRange is expected to be 7, while the sight test
// takes 100 as night and expects 14.
constexpr int32_t kDay = 1000;

class CreatureTest : public WorldTest {
  protected:
    // Every path handed to the sound callback, in order. Footsteps and other sounds land here too,
    // so the checks search for one path instead of comparing the whole list.
    std::vector<std::string> played;

    void SetUp() override {
        WorldTest::SetUp();
        for (const char* id : {"GUTS", "OLD_CLOTH", "CRYSTAL", "LEATHER", "BULL_HORN", "BITS"})
            AddItem(id, true);
        for (const char* name : {"Human_W", "Zombie", "Wildlife", "Bandit", "Takers"})
            game.factions.Add(name);
        AddTrap("SNARE", "SNARE_SPRUNG", 35);
        game.sounds.play = [this](const std::string& path) { played.push_back(path); };
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
        world.timeOfDay = kDay;
        game.player.x_pos = 15;
        game.player.y_pos = 15;
    }

    // The engine is a singleton and outlives each test, so the three background colour entries are
    // removed by name; left behind, they would still be in its stack when the next test starts.
    void TearDown() override {
        for (auto& [at, chunk] : world.groundChunks) chunk->StopColorTweens();
        for (const char* name : {"bgColor1", "bgColor2", "bgColor3"})
            Engine::Instance().lerpStack.erase(name);
    }

    // Uses at(), so asking for a chunk that is not loaded throws instead of quietly adding an
    // empty entry. The reference is good only until that chunk is erased or replaced.
    Chunk& ChunkAt(ChunkCoord at) { return *world.groundChunks.at(at); }

    // Returns the same pointer it was given, so a test can go on watching the creature after the
    // chunk has it in its list.
    Entity* Put(ChunkCoord at, Entity* creature) {
        ChunkAt(at).AddEntity(creature);
        return creature;
    }

    // Health 15, sight range 7 and damage 8; the expected numbers in the tests rest on these. The
    // constructor gets its own draw that returns 0, so making a creature uses up nothing from a
    // script in world.draw.
    Entity* Zombie(int x, int y, ChunkCoord at = {500, 500}) {
        auto* z = new Entity(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, x, y,
                             game.factions.Find("Zombie"), [] { return 0; });
        return Put(at, z);
    }

    // Health 10, sight range 5, damage 1 and one MEAT. One zombie blow of 8 therefore leaves 2,
    // and a second one kills.
    Entity* Chicken(int x, int y, ChunkCoord at = {500, 500}) {
        auto* c = new Entity(10, "Chicken", EntityKind::Chicken, Behaviour::Wander, false, 5, 1, x,
                             y, game.factions.Find("Wildlife"), [] { return 0; });
        c->items.push_back(game.itemRegistry.Make("MEAT"));
        return Put(at, c);
    }

    // No creature in any chunk any more.
    void ClearCreatures() {
        for (auto& [at, chunk] : world.groundChunks) {
            for (Entity* e : chunk->entities) delete e;
            chunk->entities.clear();
            chunk->entitiesByKind.clear();
            for (auto& row : chunk->tiles)
                for (Tile& t : row) t.entity = nullptr;
        }
    }

    // Stone stops both walking and sight in the tests below, so one tile serves as obstacle and as
    // screen.
    void Wall(int x, int y, ChunkCoord at = {500, 500}) {
        ChunkAt(at).tiles[x][y].Become(game.tileRegistry.tiles["TILE_STONE"]);
    }
};

// --- spawning ---------------------------------------------------------------------------

TEST_F(CreatureTest, SpawningFollowsTheDrawsInOrder) {
    struct Case {
        const char* what;
        std::vector<int> draws;
        bool removeTakers;
        size_t count;
        int32_t kind;
        const char* name;
        LocalPos position;
        bool hostile;
        int32_t behaviour;
        const char* faction; // "" = none
        std::vector<std::string> items;
        size_t idleSounds;
        bool below = false; // spawned in a chunk of the caves
    };
    // Per pass: count, x, y, v, then the creature's own draws (uid; a person's faction
    // before it and its two later chances after it); the closing count stops the loop.
    // Below: the count of passes once, then per pass v, x, y and the creature's draws.
    const std::vector<Case> cases = {
        {"no pass when the first count is 0", {0}, false, 0, 0, "", {0, 0}, false, 0, "", {}, 0},
        {"a zombie",
         {1, 3, 4, 9, 77, 0},
         false,
         1,
         EntityKind::Zombie,
         "Zombie",
         {3, 4},
         true,
         Behaviour::Hunter,
         "Zombie",
         {"OLD_CLOTH", "GUTS"},
         2},
        {"the last zombie value",
         {1, 0, 29, 17, 77, 0},
         false,
         1,
         EntityKind::Zombie,
         "Zombie",
         {0, 29},
         true,
         Behaviour::Hunter,
         "Zombie",
         {"OLD_CLOTH", "GUTS"},
         2},
        {"positions stay inside the chunk",
         {4, 59, 31, 10, 77, 0},
         false,
         1,
         EntityKind::Zombie,
         "Zombie",
         {29, 1},
         true,
         Behaviour::Hunter,
         "Zombie",
         {"OLD_CLOTH", "GUTS"},
         2},
        {"no Finder on the ground",
         {1, 5, 6, 19, 0},
         false,
         0,
         0,
         "",
         {0, 0},
         false,
         0,
         "",
         {},
         0},
        {"a Finder below",
         {1, 0, 5, 6, 77},
         false,
         1,
         EntityKind::Finder,
         "Finder",
         {5, 6},
         false,
         Behaviour::Calm,
         "Takers",
         {"CRYSTAL", "SCRAP", "GUTS"},
         0,
         true},
        {"a Finder without its faction",
         {1, 5, 5, 6, 77},
         true,
         1,
         EntityKind::Finder,
         "Finder",
         {5, 6},
         false,
         Behaviour::Calm,
         "",
         {"CRYSTAL", "SCRAP", "GUTS"},
         0,
         true},
        {"a crawler below",
         {1, 11, 5, 6, 77},
         false,
         1,
         EntityKind::Crawler,
         "Crawler",
         {5, 6},
         true,
         Behaviour::Hunter,
         "Wildlife",
         {"GUTS"},
         0,
         true},
        {"nothing for the quiet rolls below",
         {2, 12, 19},
         false,
         0,
         0,
         "",
         {0, 0},
         false,
         0,
         "",
         {},
         0,
         true},
        {"a bandit",
         {1, 7, 8, 18, 2, 77, 0, 0, 0},
         false,
         1,
         EntityKind::Person,
         "Human",
         {7, 8},
         true,
         Behaviour::Hunter,
         "Bandit",
         {"BITS"},
         0},
        {"a wanderer",
         {1, 7, 8, 18, 3, 77, 0, 0, 0},
         false,
         1,
         EntityKind::Person,
         "Human",
         {7, 8},
         false,
         Behaviour::Calm,
         "Human_W",
         {"BITS"},
         0},
        {"two passes, then the count stops them",
         {3, 1, 1, 9, 77, 3, 2, 2, 10, 77, 1},
         false,
         2,
         EntityKind::Zombie,
         "Zombie",
         {1, 1},
         true,
         Behaviour::Hunter,
         "Zombie",
         {"OLD_CLOTH", "GUTS"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removeTakers) game.factions.table.erase("Takers");
        Chunk chunk({500, 500});
        ScriptedDraw draws({}, 0);
        draws.values->assign(c.draws.begin(), c.draws.end());
        world.draw = draws;
        world.chunkDraw = draws; // the caves draw from the chunk's generator
        if (c.below)
            world.SpawnCreaturesBelow(chunk);
        else
            world.SpawnCreatures(chunk);
        ASSERT_EQ(chunk.entities.size(), c.count);
        if (c.count == 0) continue;
        const Entity& e = *chunk.entities[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ((LocalPos{e.x, e.y}), c.position);
        EXPECT_EQ(e.hostile, c.hostile);
        EXPECT_EQ(e.behaviour, c.behaviour);
        EXPECT_EQ(e.uid, 77);
        EXPECT_EQ(e.faction ? e.faction->name : "", c.faction);
        std::vector<std::string> ids;
        for (const Item& item : e.items) ids.push_back(item.id);
        EXPECT_EQ(ids, c.items);
        EXPECT_EQ(e.idleSounds.size(), c.idleSounds);
        EXPECT_EQ(e.isPerson, c.kind == EntityKind::Person);
        if (c.kind == EntityKind::Person) {
            EXPECT_FLOAT_EQ(e.happy, c.hostile ? -5.0f : 0.0f);
        }
        EXPECT_EQ(chunk.entitiesByKind.at(c.kind), chunk.entities[0]);
        if (c.removeTakers) game.factions.Add("Takers");
    }
}

TEST_F(CreatureTest, WildlifeIsChosenByTheBiomeUnderIt) {
    world.SetSeeds(11, 22, 33);
    struct Expect {
        int32_t kind;
        const char* name;
        std::vector<std::string> items;
    };
    // Biomes that are not listed here are expected to give a chicken, through the fallback `other`
    // further down.
    const std::map<int32_t, Expect> byBiome = {
        {3, {EntityKind::Frog, "Frog", {"LEATHER", "MEAT"}}},
        {4, {EntityKind::Chicken, "Chicken", {"MEAT"}}},
        {5, {EntityKind::Bull, "Bull", {"LEATHER", "BULL_HORN", "MEAT"}}},
        {0, {EntityKind::Cat, "Cat", {"MEAT"}}},
    };
    // Find a cell of each biome class in the chunks around the start.
    std::map<int32_t, std::pair<ChunkCoord, LocalPos>> found;
    // Walks the chunks on the diagonal and samples 25 cells in each (0, 7, 14, 21 and 28 both
    // ways). The limit of five biomes is tested only between chunks, so a chunk is always sampled
    // to its end. emplace keeps the first cell found for a biome.
    for (int cx = 480; cx < 520 && found.size() < 5; ++cx)
        for (int x = 0; x < 30; x += 7)
            for (int y = 0; y < 30; y += 7) {
                const int32_t biome = world.BiomeAt({x, y}, {cx, cx});
                found.emplace(biome, std::make_pair(ChunkCoord{cx, cx}, LocalPos{x, y}));
            }
    // How many biomes turn up depends on the seeds set above. Two is the least that shows the
    // choice being made; biomes that were not found go untested.
    ASSERT_GE(found.size(), 2u);
    for (const auto& [biome, where] : found) {
        SCOPED_TRACE(biome);
        Chunk chunk(where.first);
        // One pass: count 1, the x and y of the sampled cell, 0 to choose wildlife, 5 as the uid,
        // and 0 as the count that ends the loop. The chunk must have the coordinates of the
        // sampled one, or another biome would lie under the same cell.
        world.draw = ScriptedDraw({1, where.second.first, where.second.second, 0, 5, 0}, 0);
        world.SpawnCreatures(chunk);
        ASSERT_EQ(chunk.entities.size(), 1u);
        const Entity& e = *chunk.entities[0];
        const auto expect = byBiome.find(biome);
        const Expect other{EntityKind::Chicken, "Chicken", {"MEAT"}};
        const Expect& want = expect == byBiome.end() ? other : expect->second;
        EXPECT_EQ(e.kind, want.kind);
        EXPECT_EQ(e.name, want.name);
        std::vector<std::string> ids;
        for (const Item& item : e.items) ids.push_back(item.id);
        EXPECT_EQ(ids, want.items);
        EXPECT_FALSE(e.hostile);
        EXPECT_EQ(e.faction->name, "Wildlife");
    }
}

// entitiesByKind holds a single pointer per kind, so a second zombie joins the list but must not
// displace the first. When the first one leaves the chunk, the next of its kind takes over, as the
// edge test below checks.
TEST_F(CreatureTest, OnlyTheFirstOfAKindIsInTheByKindMap) {
    Entity* first = Zombie(1, 1);
    Zombie(2, 2);
    Chunk& chunk = ChunkAt({500, 500});
    EXPECT_EQ(chunk.entities.size(), 2u);
    EXPECT_EQ(chunk.entitiesByKind.at(EntityKind::Zombie), first);
}

// --- the creature turn -------------------------------------------------------------------

TEST_F(CreatureTest, AWandererOverAnEdgeIsHandedOnAndNobodyIsSkippedOrRepeated) {
    struct Case {
        const char* what;
        LocalPos from;
        int w;
        ChunkCoord lands;
        LocalPos at;
    };
    const std::vector<Case> cases = {
        {"over the top", {0, 5}, 1, {499, 500}, {29, 5}},
        {"over the bottom", {29, 5}, 0, {501, 500}, {0, 5}},
        {"over the right", {5, 29}, 2, {500, 501}, {5, 0}},
        {"over the left", {5, 0}, 3, {500, 499}, {5, 29}},
        // A diagonal step over a corner lands in the corner's neighbour.
        {"over the top right corner", {0, 29}, 5, {499, 501}, {29, 0}},
        {"over the bottom left corner", {29, 0}, 6, {501, 499}, {0, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCreatures();
        Entity* leaver = Chicken(c.from.first, c.from.second);
        Entity* second = Chicken(10, 10);
        Entity* third = Chicken(20, 20);
        // Each acts (0), draws its direction and a footstep sound; the two stayers walk
        // down (0). Any draw after these (9) means no action.
        world.draw = ScriptedDraw({0, c.w, 0, 0, 0, 0, 0, 0, 0}, 9);
        world.TickChunkEntities(ChunkAt({500, 500}));

        Chunk& target = ChunkAt(c.lands);
        ASSERT_EQ(std::count(target.entities.begin(), target.entities.end(), leaver), 1);
        EXPECT_EQ((LocalPos{leaver->x, leaver->y}), c.at);
        EXPECT_EQ(target.tiles[c.at.first][c.at.second].entity, leaver);
        Chunk& home = ChunkAt({500, 500});
        ASSERT_EQ(home.entities.size(), 2u);
        EXPECT_EQ(home.entities[0], second);
        EXPECT_EQ(second->listIndex, 0);
        EXPECT_EQ(third->listIndex, 1);
        EXPECT_EQ(home.entitiesByKind.at(EntityKind::Chicken), second);
        // Both stayers acted exactly once: one row down each.
        EXPECT_EQ((LocalPos{second->x, second->y}), (LocalPos{11, 10}));
        EXPECT_EQ((LocalPos{third->x, third->y}), (LocalPos{21, 20}));
        EXPECT_EQ(home.tiles[11][10].entity, second);
        EXPECT_EQ(home.tiles[c.from.first][c.from.second].entity, nullptr);
    }
}

TEST_F(CreatureTest, ACreatureStopsAtAnEdgeWithNoChunkBeyond) {
    world.groundChunks.erase({499, 500});
    Entity* chicken = Chicken(0, 5);
    world.draw = ScriptedDraw({0, 1, 0}, 9); // act, walk up
    world.TickChunkEntities(ChunkAt({500, 500}));
    EXPECT_EQ((LocalPos{chicken->x, chicken->y}), (LocalPos{0, 5}));
    EXPECT_EQ(ChunkAt({500, 500}).entities.size(), 1u);

    // Handed over an edge whose neighbour is missing, or lies outside the block
    // around the player, it stays where it was, at the edge.
    chicken->x = -1;
    EXPECT_FALSE(world.TransferEntity(*chicken, ChunkAt({500, 500}), {0, 5}));
    EXPECT_EQ(chicken->x, 0);
    Entity* far = Chicken(5, 29, {500, 501});
    far->y = 30;
    EXPECT_FALSE(world.TransferEntity(*far, ChunkAt({500, 501}), {5, 29}));
    EXPECT_EQ(far->y, 29);
}

// Whatever puts a creature somewhere (its own step, a spawn, a hand-over at an edge,
// the player's step over an edge, a push) leaves one living creature to a cell and none
// on the player: the mover stays where it was.
TEST_F(CreatureTest, NoWayOfMovingPutsACreatureOnATakenCell) {
    struct Case {
        const char* what;
        LocalPos mover; // in chunk (500, 500)
        ChunkCoord blockerChunk;
        LocalPos blocker;
        std::function<void(Entity& mover)> move;
        LocalPos moverEnds; // where the mover is afterwards, in chunk (500, 500)
    };
    StepContext context{world, game.inventory, game.actionLog, game.backgroundTint, game.sounds};
    const auto playerSteps = [&](LocalPos from, int direction) {
        return [&, from, direction](Entity&) {
            game.player.x_pos = from.first;
            game.player.y_pos = from.second;
            game.player.movePlayer(direction, context);
        };
    };
    // Bare hands strike a living creature: what the player pushes is a corpse.
    const auto pushesCorpse = [&](LocalPos from, int direction) {
        return [&, from, direction](Entity& mover) {
            mover.health = 0.0f;
            playerSteps(from, direction)(mover);
        };
    };
    // The mover acts (0) and walks up (1); nothing else acts (9).
    const auto walksUp = [&](Entity&) {
        world.draw = ScriptedDraw({0, 1, 0}, 9);
        world.TickChunkEntities(ChunkAt({500, 500}));
    };
    const std::vector<Case> cases = {
        {"its own step", {10, 10}, {500, 500}, {9, 10}, walksUp, {10, 10}},
        {"its own step over the edge", {0, 10}, {499, 500}, {29, 10}, walksUp, {0, 10}},
        {"a hand-over onto a creature beyond the edge",
         {0, 10},
         {499, 500},
         {29, 10},
         [&](Entity& mover) {
             mover.x = -1;
             EXPECT_FALSE(world.TransferEntity(mover, ChunkAt({500, 500}), {0, 10}));
         },
         {0, 10}},
        {"a push onto another creature",
         {15, 16},
         {500, 500},
         {15, 17},
         pushesCorpse({15, 15}, Direction::Right),
         {15, 16}},
        {"a push over the edge onto a creature there",
         {15, 29},
         {500, 501},
         {15, 0},
         pushesCorpse({15, 28}, Direction::Right),
         {15, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCreatures();
        game.player.x_pos = 20;
        game.player.y_pos = 20;
        game.actionLog.Clear();
        Entity* mover = Chicken(c.mover.first, c.mover.second);
        Chicken(c.blocker.first, c.blocker.second, c.blockerChunk);
        for (auto& [at, chunk] : world.groundChunks) chunk->SeatEntities();
        c.move(*mover);
        EXPECT_EQ(BrokenWorldRule(world), "");
        const std::vector<Entity*>& home = ChunkAt({500, 500}).entities;
        ASSERT_EQ(std::count(home.begin(), home.end(), mover), 1);
        EXPECT_EQ((LocalPos{mover->x, mover->y}), c.moverEnds);
    }
    EXPECT_EQ(game.actionLog.lines.back(), "There is no room to push Chicken there.");

    // The player's step over an edge meets the creature there as an inner step does:
    // without a weapon a living one is punched, a corpse pushed on, and the player stays.
    Chunk& above = ChunkAt({499, 500});
    above.entities.clear();
    Entity* beyond = Chicken(29, 10, {499, 500});
    above.SeatEntities();
    const float unhurt = beyond->health;
    playerSteps({0, 10}, Direction::Up)(*beyond);
    EXPECT_EQ(world.currentChunk, (ChunkCoord{500, 500}));
    EXPECT_EQ((LocalPos{game.player.x_pos, game.player.y_pos}), (LocalPos{0, 10}));
    EXPECT_LT(beyond->health, unhurt);
    EXPECT_EQ((LocalPos{beyond->x, beyond->y}), (LocalPos{29, 10}));
    beyond->health = 0.0f;
    playerSteps({0, 10}, Direction::Up)(*beyond);
    EXPECT_EQ((LocalPos{game.player.x_pos, game.player.y_pos}), (LocalPos{0, 10}));
    EXPECT_EQ((LocalPos{beyond->x, beyond->y}), (LocalPos{28, 10}));
    EXPECT_EQ(BrokenWorldRule(world), "");
    // A wall over the edge stops the player as one inside does.
    Wall(28, 10, {499, 500});
    Wall(29, 10, {499, 500});
    beyond->health = 0.0f;
    beyond->x = 27;
    above.tiles[28][10].entity = nullptr;
    playerSteps({0, 10}, Direction::Up)(*beyond);
    EXPECT_EQ(world.currentChunk, (ChunkCoord{500, 500}));
    EXPECT_EQ(game.actionLog.lines.back(), "You can't walk there.");
}

// A spawn that draws one cell twice, or the player's, settles the second creature on
// the nearest free cell; camp people seated by the chunk's edge stay inside it.
TEST_F(CreatureTest, SpawnsAndCampsPutEachCreatureOnAFreeCellInsideTheChunk) {
    Chunk& home = ChunkAt({500, 500});
    // Three passes (each draws the count again): zombies (v 10) at (15, 15), the
    // player's cell, each drawing a uid.
    world.draw = ScriptedDraw({3, 15, 15, 10, 0, 3, 15, 15, 10, 0, 3, 15, 15, 10, 0}, 0);
    world.SpawnCreatures(home);
    ASSERT_EQ(home.entities.size(), 3u);
    EXPECT_EQ(BrokenWorldRule(world), "");
    for (const Entity* e : home.entities)
        EXPECT_LE(std::max(std::abs(e->x - 15), std::abs(e->y - 15)), 1) << "settles nearby";

    // A camp whose fire stands in the corner: both seats drawn at (-2, -2).
    Chunk& camp = ChunkAt({501, 501});
    world.chunkDraw = ScriptedDraw({0, 0, 0, 0, 0, 0}, 0);
    world.draw = [] { return 0; };
    world.BuildCamp({501, 501});
    ASSERT_EQ(camp.entities.size(), 2u);
    EXPECT_EQ(BrokenWorldRule(world), "");
}

TEST_F(CreatureTest, AHostileZombieBesideThePlayerStrikesAtTheEndOfEachSwing) {
    // A zombie's swing takes three ticks: no blow the tick it arrives, nor the next;
    // then one blow every third tick while it stays beside the player.
    Player& player = game.player;
    Entity* zombie = world.MakeCreature(EntityKind::Zombie, {15, 16});
    Put({500, 500}, zombie);
    Chunk& here = ChunkAt({500, 500});
    world.draw = [] { return 5; }; // no chance action: it only swings
    const std::vector<float> healthAfterTick = {100.0f, 100.0f, 95.0f, 95.0f, 95.0f, 90.0f};
    for (size_t tick = 0; tick < healthAfterTick.size(); ++tick) {
        SCOPED_TRACE(tick + 1);
        world.TickChunkEntities(here);
        EXPECT_FLOAT_EQ(player.health, healthAfterTick[tick]);
    }
    EXPECT_EQ(player.bleeding, 2);
    EXPECT_EQ(player.coveredIn, LiquidKind::Blood);
    EXPECT_EQ(game.actionLog.lines.back(), "Zombie hits you for 5 damage!");
    EXPECT_EQ(game.actionLog.lines.back().tone, LogTone::Danger);
    EXPECT_NE(std::find(played.begin(), played.end(), "dat/sounds/human damaged.mp3"),
              played.end());
    // A step away ends the swing: back beside the player it starts a new one.
    zombie->y = 17;
    world.TickChunkEntities(here);
    zombie->y = 16;
    world.TickChunkEntities(here);
    world.TickChunkEntities(here);
    EXPECT_FLOAT_EQ(player.health, 90.0f);
    world.TickChunkEntities(here);
    EXPECT_FLOAT_EQ(player.health, 85.0f);
}

TEST_F(CreatureTest, OnlyAnOrthogonalNeighbourStrikesAndGodModeKeepsHealth) {
    struct Case {
        const char* what;
        LocalPos zombie;
        int32_t mode;
        float health;
        int32_t bleeding;
    };
    const std::vector<Case> cases = {
        {"beside", {15, 14}, ImmortalityMode::Off, 92.0f, 1},
        {"above", {14, 15}, ImmortalityMode::Off, 92.0f, 1},
        {"diagonal", {14, 14}, ImmortalityMode::Off, 100.0f, 0},
        {"two tiles away", {15, 17}, ImmortalityMode::Off, 100.0f, 0},
        {"two tiles diagonally", {13, 13}, ImmortalityMode::Off, 100.0f, 0},
        {"god mode", {15, 14}, ImmortalityMode::God, 100.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset comes first, so that health, bleeding and mode do not carry over between rows; the
        // position and the mode are set after it because it could overwrite them.
        game.player.Reset();
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        game.player.immortalityMode = c.mode;
        Entity zombie(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8,
                      c.zombie.first, c.zombie.second, nullptr);
        // Calls the blow directly, with a zombie that is in no chunk, so the result depends only
        // on the two positions and the mode. In god mode health stays at 100 while bleeding still
        // rises to 1.
        entityAttacksPlayer(world, zombie);
        EXPECT_FLOAT_EQ(game.player.health, c.health);
        EXPECT_EQ(game.player.bleeding, c.bleeding);
    }
}

TEST_F(CreatureTest, TheRedFlashOfBlowsStaysFaintHoweverManyStrike) {
    // Every resting background the map has: black (night, underground, storms) and
    // each biome's colour. The flash is seen, and stays near enough to keep the
    // glyphs on it readable.
    for (const Rgb back :
         {Rgb{0.0f, 0.0f, 0.0f}, BiomeBackground(0), BiomeBackground(1), BiomeBackground(4)}) {
        const Rgb flash = BlowFlashColour(back);
        EXPECT_GT(flash[0], back[0] + 0.1f);
        for (size_t i = 0; i < 3; ++i) EXPECT_LE(std::fabs(flash[i] - back[i]), 0.25f) << i;
    }
    // Four zombies strike in one tick: the flash is that of one blow.
    game.backgroundTint.biomeColour = BiomeBackground(4);
    for (const LocalPos at :
         {LocalPos{14, 15}, LocalPos{16, 15}, LocalPos{15, 14}, LocalPos{15, 16}}) {
        Entity zombie(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, at.first,
                      at.second, nullptr);
        entityAttacksPlayer(world, zombie);
    }
    EXPECT_EQ(game.backgroundTint.colour, BlowFlashColour(BiomeBackground(4)));
    StopLerpVec3("bgColor");
}

TEST_F(CreatureTest, BuddhaModeKeepsTheLastPointOfHealth) {
    game.player.immortalityMode = ImmortalityMode::Buddha;
    game.player.health = 5.0f;
    Entity zombie(15, "Zombie", EntityKind::Zombie, Behaviour::Hunter, true, 7, 8, 15, 16, nullptr);
    entityAttacksPlayer(world, zombie);
    // 5 - 8 would be -3; this mode holds health at 1.
    EXPECT_FLOAT_EQ(game.player.health, 1.0f);
}

TEST_F(CreatureTest, AZombieSeesFartherAtNight) {
    // Ten columns away along a clear row: out of sight by day (7), in sight at night (14).
    game.player.x_pos = 0;
    game.player.y_pos = 14;
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        world.timeOfDay = night ? 100 : kDay;
        Entity* zombie = Zombie(0, 4);
        world.draw = ScriptedDraw({5}, 9);
        zombie->Act(world, ChunkAt({500, 500}));
        EXPECT_EQ(zombie->detectRange, night ? 14 : 7);
        EXPECT_EQ(zombie->chasingPlayer, night);
        EXPECT_EQ(zombie->hostile, night); // with nobody in sight it calms down
        // The chunk's list and map let go of the zombie before it is deleted, and the next round's
        // zombie is again the first of its kind.
        ChunkAt({500, 500}).entities.clear();
        ChunkAt({500, 500}).entitiesByKind.clear();
        delete zombie;
    }
}

// Guts on the body hide the player from zombies: a zombie that would see the player
// gives up the hunt while the player is covered in guts; other coverings hide nothing,
// and guts hide nothing from other hunters.
TEST_F(CreatureTest, GutsOnTheBodyHideThePlayerFromZombies) {
    const struct {
        const char* what;
        const char* name;
        int32_t covered;
        bool chasing;
    } cases[] = {
        {"a zombie, the player clean", "Zombie", LiquidKind::Nothing, true},
        {"a zombie, the player in guts", "Zombie", LiquidKind::Guts, false},
        {"a zombie, the player in blood", "Zombie", LiquidKind::Blood, true},
        {"a bandit, the player in guts", "Bandit", LiquidKind::Guts, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto chunk = PutGrassChunk({500, 500});
        game.player.coveredIn = c.covered;
        Entity* hunter = Zombie(15, 12); // three rows above the player, well in sight
        hunter->name = c.name;
        world.draw = ScriptedDraw({8, 5}, 9); // w = 8, no angry sound
        hunter->Act(world, *chunk);
        EXPECT_EQ(hunter->chasingPlayer, c.chasing);
    }
}

TEST_F(CreatureTest, AHunterFollowsTheShortestPathAroundAWall) {
    // Column 12 is walled from row 0 to 28, which leaves row 29 as the only way through.
    for (int x = 0; x < 29; ++x) Wall(x, 12);
    game.player.x_pos = 10;
    game.player.y_pos = 14;
    Entity* zombie = Zombie(10, 10);
    zombie->chasingPlayer = true;
    zombie->sightRange = 30;
    // The wall hides the player: the zombie sees nothing and wanders (w = 8 stays).
    world.draw = ScriptedDraw({8}, 9);
    zombie->Act(world, ChunkAt({500, 500}));
    EXPECT_FALSE(zombie->chasingPlayer);
    // In sight through the gap at the bottom, it takes the first step of the shortest
    // way through it: diagonally down, not along the wall.
    game.player.x_pos = 29;
    game.player.y_pos = 14;
    zombie->x = 28;
    zombie->y = 10;
    world.draw = ScriptedDraw({5, 5, 0}, 9);
    zombie->Act(world, ChunkAt({500, 500}));
    EXPECT_TRUE(zombie->chasingPlayer);
    // From (28, 10) the step to (29, 11) gains a row and a column at once, and the gap at (29, 12)
    // is then straight ahead.
    EXPECT_EQ((LocalPos{zombie->x, zombie->y}), (LocalPos{29, 11}));
}

TEST_F(CreatureTest, AHunterThatReachesThePlayerStrikes) {
    // Out of sight behind a wall it calms down at its first action, as it sees nobody.
    Wall(15, 14);
    Entity* zombie = Zombie(15, 13);
    world.draw = ScriptedDraw({8}, 9); // w = 8: stays
    zombie->Act(world, ChunkAt({500, 500}));
    EXPECT_FALSE(zombie->hostile);
    EXPECT_FALSE(zombie->chasingPlayer);
    ChunkAt({500, 500}).entities.clear();
    ChunkAt({500, 500}).entitiesByKind.clear();
    delete zombie;

    // Once it sees the player it hunts again, walks up beside the player (also from a
    // corner, where the shortest way ends on the player's own cell) and strikes when
    // its swing of three ticks is done.
    struct Case {
        const char* what;
        LocalPos from;
        LocalPos beside;
    };
    const std::vector<Case> cases = {
        {"two rows above", {13, 15}, {14, 15}},
        {"at a corner", {14, 14}, {14, 15}},
        {"at the opposite corner", {16, 16}, {16, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto chunk = PutGrassChunk({500, 500});
        game.player.Reset();
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        Entity* hunter = Zombie(c.from.first, c.from.second);
        hunter->hostile = false;              // calmed down while it saw nobody
        world.draw = ScriptedDraw({8, 5}, 9); // w = 8, no angry sound
        hunter->Act(world, *chunk);
        EXPECT_TRUE(hunter->chasingPlayer);
        EXPECT_TRUE(hunter->hostile);
        EXPECT_EQ((LocalPos{hunter->x, hunter->y}), c.beside);
        world.draw = [] { return 5; }; // the ticks' swing, then no action
        world.TickChunkEntities(*chunk);
        world.TickChunkEntities(*chunk);
        EXPECT_FLOAT_EQ(game.player.health, 100.0f);
        world.TickChunkEntities(*chunk);
        EXPECT_FLOAT_EQ(game.player.health, 92.0f);
        EXPECT_EQ(game.actionLog.lines.back(), "Zombie hits you for 8 damage!");
    }
}

TEST_F(CreatureTest, BlowsBetweenCreaturesAreLoggedOnlyWhereThePlayerSees) {
    game.factions.Find("Zombie")->enemies.insert("Wildlife");
    struct Case {
        const char* what;
        ChunkCoord chunk;
        World::ShownCells shown;
        int health;       // of the chicken before the blow
        const char* line; // "" = nothing logged
    };
    const World::ShownCells wholeChunk{0, 30, 0, 30};
    const World::ShownCells aroundPlayer{10, 21, 10, 21};
    const World::ShownCells wide{-15, 45, -15, 45};
    const std::vector<Case> cases = {
        {"in view", {500, 500}, wholeChunk, 10, "Zombie hits Chicken for 8 damage."},
        {"killed in view", {500, 500}, wholeChunk, 5, "Zombie kills Chicken."},
        {"out of view", {500, 500}, aroundPlayer, 10, ""},
        {"killed out of view", {500, 500}, aroundPlayer, 5, ""},
        {"next chunk in view", {500, 501}, wide, 10, "Zombie hits Chicken for 8 damage."},
        {"next chunk out of view", {500, 501}, wholeChunk, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto chunk = PutGrassChunk(c.chunk);
        world.shownCells = c.shown;
        game.actionLog.lines.clear();
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        Entity* zombie = Zombie(3, 3, c.chunk);
        zombie->behaviour = Behaviour::Calm;
        Entity* chicken = Chicken(3, 4, c.chunk);
        chicken->health = static_cast<float>(c.health);
        world.draw = ScriptedDraw({9, 4}, 9); // w = 9: stays; no splash
        zombie->Act(world, *chunk);
        EXPECT_FLOAT_EQ(chicken->health, static_cast<float>(c.health - 8));
        if (*c.line)
            EXPECT_EQ(game.actionLog.lines, std::vector<ActionLog::Line>{{c.line}});
        else
            EXPECT_TRUE(game.actionLog.lines.empty());
    }
}

TEST_F(CreatureTest, EnemyFactionsFightAndTheSameFactionIgnoresEachOther) {
    game.factions.Find("Zombie")->enemies.insert("Wildlife");
    game.player.x_pos = 0;
    game.player.y_pos = 0;
    Entity* zombie = Zombie(20, 20);
    zombie->behaviour = Behaviour::Calm;
    Entity* chicken = Chicken(20, 21);
    world.draw = ScriptedDraw({9, 0}, 9); // w = 9: stays after the blow
    zombie->Act(world, ChunkAt({500, 500}));
    EXPECT_FLOAT_EQ(chicken->health, 2.0f);
    EXPECT_EQ(zombie->fightTarget, chicken);
    EXPECT_EQ(game.actionLog.lines.back(), "Zombie hits Chicken for 8 damage.");
    zombie->Act(world, ChunkAt({500, 500}));
    EXPECT_FALSE(chicken->Alive());
    EXPECT_EQ(zombie->fightTarget, nullptr);
    EXPECT_FALSE(zombie->hostile);
    EXPECT_EQ(game.actionLog.lines.back(), "Zombie kills Chicken.");

    Entity* other = Zombie(20, 19);
    other->behaviour = Behaviour::Calm;
    Entity* third = Zombie(21, 19);
    world.draw = ScriptedDraw({9}, 9);
    other->Act(world, ChunkAt({500, 500}));
    EXPECT_FLOAT_EQ(third->health, 15.0f);
    EXPECT_EQ(other->fightTarget, nullptr);
}

TEST_F(CreatureTest, TheTileStepSettlesCoveringsTrapsAndWater) {
    Chunk& here = ChunkAt({500, 500});
    // A chicken walking down onto a trap (an item that springs).
    Entity* trapped = Chicken(5, 5);
    here.tiles[6][5].itemName = "SNARE";
    here.tiles[6][5].hasItem = true;
    world.draw = ScriptedDraw({0, 0}, 0);
    trapped->Act(world, here);
    EXPECT_EQ((LocalPos{trapped->x, trapped->y}), (LocalPos{6, 5}));
    EXPECT_FLOAT_EQ(trapped->health, -25.0f);
    EXPECT_EQ(here.tiles[6][5].itemName, "SNARE_SPRUNG");
    EXPECT_NE(std::find(played.begin(), played.end(), "dat/sounds/bear_trap.mp3"), played.end());

    // A chicken standing in water drifts one row up and gets wet.
    Entity* swimmer = Chicken(10, 20);
    here.tiles[10][20].SetLiquid(LiquidKind::Water, true);
    here.tiles[9][20].SetLiquid(LiquidKind::Water, true);
    world.draw = ScriptedDraw({0, 0}, 0);
    swimmer->Act(world, here);
    EXPECT_EQ((LocalPos{swimmer->x, swimmer->y}), (LocalPos{9, 20}));
    EXPECT_EQ(swimmer->coveredIn, LiquidKind::Water);
    EXPECT_EQ(swimmer->coverTicks, 10 + 0 - 1);

    // A bloody chicken leaves its covering on the dry tile it walks onto.
    Entity* bloody = Chicken(20, 5);
    bloody->coveredIn = LiquidKind::Blood;
    bloody->coverTicks = 5;
    world.draw = ScriptedDraw({2, 0}, 0); // w = 2: one column right
    bloody->Act(world, here);
    EXPECT_EQ(here.tiles[20][6].liquid, LiquidKind::Blood);
    EXPECT_EQ(bloody->coverTicks, 4);

    // A step into a wall or onto the player is taken back.
    Entity* blocked = Chicken(20, 14);
    Wall(21, 14);
    world.draw = ScriptedDraw({0}, 0); // w = 0: down, into the wall
    blocked->Act(world, here);
    EXPECT_EQ((LocalPos{blocked->x, blocked->y}), (LocalPos{20, 14}));
    Entity* bumper = Chicken(14, 14);
    world.draw = ScriptedDraw({4}, 0); // w = 4: down-right onto the player at (15, 15)
    bumper->Act(world, here);
    EXPECT_EQ((LocalPos{bumper->x, bumper->y}), (LocalPos{14, 14}));
}

// A creature killed by fire or a trap is told as a death by a blow is: in view only.
TEST_F(CreatureTest, DeathsByFireAndTrapsAreLoggedWhereThePlayerSees) {
    const World::ShownCells wholeChunk{0, 30, 0, 30};
    const World::ShownCells aroundPlayer{10, 21, 10, 21};
    const struct {
        const char* what;
        bool trap;
        float health;
        World::ShownCells shown;
        const char* line; // "" = nothing logged
    } cases[] = {
        {"burns to death in view", false, 5.0f, wholeChunk, "Chicken burns to death."},
        {"burns, survives", false, 8.0f, wholeChunk, ""},
        {"burns to death out of view", false, 5.0f, aroundPlayer, ""},
        {"trapped to death in view", true, 10.0f, wholeChunk, "Chicken dies in a bear trap."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chunk& here = *PutGrassChunk({500, 500});
        world.shownCells = c.shown;
        game.actionLog.lines.clear();
        Entity* chicken = Chicken(3, 5);
        chicken->health = c.health;
        if (c.trap) {
            here.tiles[4][5].itemName = "SNARE";
            here.tiles[4][5].hasItem = true;
        } else {
            chicken->coveredIn = LiquidKind::Fire;
            chicken->coverTicks = 5;
        }
        world.draw = ScriptedDraw({0, 0}, 0); // w = 0: one row down
        chicken->Act(world, here);
        ASSERT_EQ((LocalPos{chicken->x, chicken->y}), (LocalPos{4, 5}));
        if (*c.line)
            EXPECT_EQ(game.actionLog.lines, std::vector<ActionLog::Line>{{c.line}});
        else
            EXPECT_TRUE(game.actionLog.lines.empty());
    }
}

// --- the player's blows ------------------------------------------------------------------

TEST_F(CreatureTest, ThePlayerKillsAChickenAndTheCorpseKeepsItsItems) {
    Entity* chicken = Chicken(15, 16);
    ChunkAt({500, 500}).SeatEntities();
    world.draw = [] { return 4; }; // no splash
    PlayerAttacksEntity(world, *chicken, 10);
    EXPECT_FALSE(EntityIsAlive(*chicken));
    EXPECT_EQ(game.actionLog.lines.back(), "You kill Chicken.");
    EXPECT_EQ(ChunkAt({500, 500}).tiles[15][16].liquid, LiquidKind::Blood);
    ASSERT_EQ(chicken->items.size(), 1u);
    EXPECT_EQ(chicken->items[0].id, "MEAT");
    EXPECT_NE(std::find(played.begin(), played.end(), "dat/sounds/hit_alive.mp3"), played.end());

    // A dead creature no longer acts or strikes.
    world.TickChunkEntities(ChunkAt({500, 500}));
    EXPECT_EQ((LocalPos{chicken->x, chicken->y}), (LocalPos{15, 16}));
    // Walking into the corpse pushes it one tile.
    EXPECT_TRUE(
        PushEntity(world, ChunkAt({500, 500}), *chicken, ChunkAt({500, 500}).tiles[15][16], 0, 1));
    EXPECT_EQ((LocalPos{chicken->x, chicken->y}), (LocalPos{15, 17}));
    EXPECT_EQ(ChunkAt({500, 500}).tiles[15][17].entity, chicken);
    EXPECT_EQ(ChunkAt({500, 500}).tiles[15][16].entity, nullptr);
}

TEST_F(CreatureTest, BloodSplashesOnANeighbourInsideTheChunkOnly) {
    struct Case {
        int draw;
        LocalPos at;
        LocalPos splash; // (-1, -1): none
    };
    const std::vector<Case> cases = {
        {0, {10, 10}, {11, 10}}, {1, {10, 10}, {10, 11}}, {2, {10, 10}, {9, 10}},
        {3, {10, 10}, {10, 9}},  {5, {10, 10}, {-1, -1}}, {0, {29, 10}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        auto chunk = PutGrassChunk({500, 500});
        Entity target(30, "Bull", EntityKind::Bull, Behaviour::Hunter, false, 5, 15, c.at.first,
                      c.at.second, nullptr);
        world.draw = ScriptedDraw({c.draw}, 0);
        world.StrikeEntity(target, 5, game.actionLog, *chunk);
        EXPECT_EQ(game.actionLog.lines.back(), "You hit Bull for 5.");
        int bloody = 0;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y)
                if (chunk->tiles[x][y].liquid == LiquidKind::Blood) ++bloody;
        EXPECT_EQ(chunk->tiles[c.at.first][c.at.second].liquid, LiquidKind::Blood);
        if (c.splash.first < 0) {
            EXPECT_EQ(bloody, 1);
        } else {
            EXPECT_EQ(bloody, 2);
            EXPECT_EQ(chunk->tiles[c.splash.first][c.splash.second].liquid, LiquidKind::Blood);
        }
    }
}

// Who strikes a player who leaves them alone, and who once the player has punched them
// three times: zombies and bandits always; wildlife that hunts (the bull), people and
// the Takers' kind only once attacked; small wildlife never.
TEST_F(CreatureTest, HostilityByKind) {
    struct Row {
        bool unprovoked;  // strikes a player who does nothing
        bool afterBlows;  // strikes after three bare-handed blows
    };
    const std::map<std::string, Row> expected = {
        {"Zombie", {true, true}},  {"Chicken", {false, false}}, {"Human", {false, true}},
        {"Bandit", {true, true}},  {"Frog", {false, false}},    {"Cat", {false, false}},
        {"Bull", {false, true}},   {"Finder", {false, true}},   {"Taker", {false, true}},
        {"Crawler", {true, true}},
    };
    // Every kind of the kind table, and the person of the faction "Bandit".
    std::vector<std::pair<std::string, int32_t>> rows;
    for (const CreatureKind& kind : CreatureKinds()) rows.push_back({kind.name, kind.kind});
    rows.push_back({"Bandit", EntityKind::Person});
    std::mt19937 generator(7);
    world.draw = [&generator] { return static_cast<int>(generator() % 32768u); };
    for (const auto& [name, kind] : rows) {
        SCOPED_TRACE(name);
        ASSERT_EQ(expected.count(name), 1u) << "a kind with no expectation";
        const Row row = expected.at(name);
        auto chunk = PutGrassChunk({500, 500});
        game.player.Reset();
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        Entity* creature = nullptr;
        if (kind == EntityKind::Person)
            creature = world.CreatePerson({15, 16}, name == "Bandit" ? Behaviour::Hunter
                                                                     : Behaviour::Calm,
                                          name == "Bandit" ? "Bandit" : "Human_W", false);
        else
            creature = world.MakeCreature(kind, {15, 16});
        ASSERT_NE(creature, nullptr);
        chunk->AddEntity(creature);
        // Twenty ticks beside a player who does nothing; the player's wounds are healed
        // between ticks, so only the blows count.
        auto struckInTicks = [&] {
            bool struck = false;
            for (int tick = 0; tick < 20; ++tick) {
                creature->x = 15; // kept beside the player, however it wanders
                creature->y = 16;
                world.TickChunkEntities(*chunk);
                struck = struck || game.player.health < 100.0f;
                game.player.health = 100.0f;
            }
            return struck;
        };
        EXPECT_EQ(struckInTicks(), row.unprovoked) << "left alone";
        for (int blow = 0; blow < 3; ++blow)
            PlayerAttacksEntity(world, *creature, kBareHandDamage, nullptr, "punch");
        ASSERT_TRUE(creature->Alive());
        EXPECT_EQ(struckInTicks(), row.afterBlows) << "after three blows";
    }
}

TEST_F(CreatureTest, AStruckCalmCreatureHuntsAndAPersonRemembers) {
    Entity* person = world.CreatePerson({15, 16}, Behaviour::Calm, "Human_W", false);
    Put({500, 500}, person);
    Entity* friendly = Chicken(3, 3);
    // Relations are keyed by kind and not by creature, so this makes chickens in general the
    // person's friends. Flagging the chicken as a person lets it take the part of the friend who
    // remembers the attack.
    person->relations[EntityKind::Chicken] = Relation{2.0f, 0.0f, 2.0f};
    friendly->isPerson = true;
    world.draw = [] { return 4; };
    PlayerAttacksEntity(world, *person, 5);
    EXPECT_EQ(person->behaviour, Behaviour::Hunter);
    EXPECT_TRUE(person->hostile);
    EXPECT_FLOAT_EQ(person->happy, -1.0f);
    ASSERT_EQ(person->memories.size(), 1u);
    EXPECT_EQ(person->memories[0].type, MemoryType::Attacked);
    EXPECT_TRUE(person->memories[0].permanent);
    EXPECT_FLOAT_EQ(friendly->happy, -3.0f);
    ASSERT_EQ(friendly->memories.size(), 1u);
    EXPECT_EQ(friendly->memories[0].text, "attack my friend");
    // Its mood calms it again at its next action while happy is -2.5 or more.
    world.draw = ScriptedDraw({9}, 9);
    person->Act(world, ChunkAt({500, 500}));
    EXPECT_EQ(person->behaviour, Behaviour::Calm);
}

// --- creature files -------------------------------------------------------------------------

TEST_F(CreatureTest, CreaturesComeBackWithTheirChunk) {
    Chunk& chunk = ChunkAt({500, 500});
    Entity* zombie = Zombie(4, 5);
    zombie->coveredIn = LiquidKind::Blood;
    zombie->coverTicks = 12;
    zombie->chasingPlayer = true;
    Entity* corpse = Chicken(20, 21);
    corpse->health = -3.0f;
    // Quotes and brackets belong to the syntax of the creature file, so the name is changed on its
    // way through: \" comes back as ' and ] as ). Names with such characters do not survive a save
    // unaltered.
    corpse->name = "Chicken \"the] brave\"";
    ASSERT_TRUE(chunk.WriteFiles("test"));

    // Reading draws nothing for these creatures and adds no new population: a draw of
    // 4 would spawn one at once.
    world.groundChunks.erase({500, 500});
    world.draw = [] { return 4; };
    world.ReadChunk({500, 500}, world.ChunkPath({500, 500}));
    Chunk& back = ChunkAt({500, 500});
    ASSERT_EQ(back.entities.size(), 2u);
    const Entity& z = *back.entities[0];
    EXPECT_EQ(z.kind, EntityKind::Zombie);
    EXPECT_EQ(z.name, "Zombie");
    EXPECT_EQ((LocalPos{z.x, z.y}), (LocalPos{4, 5}));
    EXPECT_FLOAT_EQ(z.health, 15.0f);
    EXPECT_TRUE(z.hostile);
    EXPECT_EQ(z.sightRange, 7);
    EXPECT_EQ(z.damage, 8);
    EXPECT_EQ(z.behaviour, Behaviour::Hunter);
    EXPECT_EQ(z.coveredIn, LiquidKind::Blood);
    EXPECT_EQ(z.coverTicks, 12);
    EXPECT_TRUE(z.chasingPlayer);
    // Compares pointers: the reader must link the creature to the faction object already in the
    // table and not make another one of the same name.
    EXPECT_EQ(z.faction, game.factions.Find("Zombie"));
    EXPECT_EQ(z.uid, zombie->uid);
    const Entity& c = *back.entities[1];
    EXPECT_EQ(c.kind, EntityKind::Chicken);
    EXPECT_FALSE(c.Alive());
    EXPECT_EQ((LocalPos{c.x, c.y}), (LocalPos{20, 21}));
    EXPECT_EQ(c.name, "Chicken 'the) brave'");
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].id, "MEAT");
    EXPECT_EQ(back.entitiesByKind.at(EntityKind::Chicken), back.entities[1]);
    EXPECT_EQ(back.tiles[4][5].entity, back.entities[0]);
    EXPECT_EQ(back.tiles[20][21].entity, back.entities[1]);

    // A chunk saved with no creatures comes back empty, without a new population.
    Chunk& empty = ChunkAt({501, 501});
    ASSERT_TRUE(empty.WriteFiles("test"));
    world.groundChunks.erase({501, 501});
    world.ReadChunk({501, 501}, world.ChunkPath({501, 501}));
    EXPECT_TRUE(ChunkAt({501, 501}).entities.empty());
}

// A creature file that breaks the world's rules (two on one cell, one on the player; one
// outside the chunk, which the reader places anew) is mended as it is read: each moves
// to the nearest free cell.
TEST_F(CreatureTest, ACreatureFileThatBreaksTheRulesIsMendedWhenRead) {
    Chunk& chunk = ChunkAt({500, 500});
    Zombie(40, 5);
    Chicken(7, 7);
    Chicken(7, 7);
    Zombie(game.player.x_pos, game.player.y_pos);
    Chicken(3, -6)->health = 0.0f; // a corpse is only brought inside
    ASSERT_NE(BrokenWorldRule(world), "");
    ASSERT_TRUE(chunk.WriteFiles("test"));

    world.groundChunks.erase({500, 500});
    world.ReadChunk({500, 500}, world.ChunkPath({500, 500}));
    Chunk& back = ChunkAt({500, 500});
    ASSERT_EQ(back.entities.size(), 5u);
    EXPECT_EQ(BrokenWorldRule(world), "");
    for (const Entity* e : back.entities)
        if (e->Alive()) {
            EXPECT_EQ(back.tiles[e->x][e->y].entity, e) << "seated where it is";
        }
}

TEST_F(CreatureTest, ACreatureReadWithoutAFactionNameRegistersNone) {
    const size_t before = game.factions.table.size();
    EXPECT_EQ(game.factions.Add(""), nullptr);
    SavedCreature saved;
    saved.uid = 7;
    saved.health = 35.0f;
    saved.displayName = "Ada";
    saved.kind = EntityKind::Person;
    saved.detailed = true;
    saved.isPerson = true;
    saved.faction = "";
    world.AddSavedCreature(ChunkAt({500, 500}), saved);
    ASSERT_EQ(ChunkAt({500, 500}).entities.size(), 1u);
    EXPECT_EQ(ChunkAt({500, 500}).entities[0]->faction, nullptr);
    EXPECT_EQ(game.factions.table.size(), before);
    EXPECT_EQ(game.factions.table.count(""), 0u);
}

TEST_F(CreatureTest, ADamagedCreatureFileIsReportedAndSkipped) {
    const std::string path = ChunkCreatureFilePath("test", {500, 500});
    // Each name tries one kind of damage: "abc" does not have the form of the others, 7_0 has a
    // position outside the chunk, 8_1 has no section, and 9_2 is readable but holds extreme
    // values. The closing "end" counts as no problem.
    WriteTextFile(path, "NAMES {\n names : [abc, 7_0, 8_1, 9_2, end];\n}\n"
                        "7_0 {\n health : 10;\n behaviour : 0;\n damage : 1;\n kind : 2;\n"
                        " x : 300;\n y : -4;\n}\n"
                        "9_2 {\n health : 12;\n kind : 1;\n x : 3;\n y : 4;\n"
                        " items : [MEAT];\n sightRange : 2147483647;\n coveredIn : 99;\n}\n");
    const CreatureFileContents file = ReadCreatureFileAt(path);
    EXPECT_TRUE(file.opened);
    ASSERT_EQ(file.creatures.size(), 2u);
    EXPECT_EQ(file.problems.size(), 3u); // "abc", 7_0 outside, 8_1 missing
    // A bad position does not cost the creature: it is kept and marked as having none, and the
    // chunk reader then finds it a place.
    EXPECT_FALSE(file.creatures[0].hasPosition);
    EXPECT_EQ(file.creatures[1].position, (LocalPos{3, 4}));
    // Extreme numbers are brought into range and not reported: the largest 32-bit value must come
    // back as 100 or less, and the unknown covering 99 as Nothing.
    EXPECT_LE(file.creatures[1].sightRange, 100);
    EXPECT_EQ(file.creatures[1].coveredIn, LiquidKind::Nothing);

    // Through the chunk reader: the good creatures join, drawn inside the chunk.
    ASSERT_TRUE(ChunkAt({500, 500}).WriteFiles("test"));
    WriteTextFile(path, "NAMES {\n names : [abc, 7_0, 9_2, end];\n}\n"
                        "7_0 {\n health : 10;\n x : 300;\n y : 2;\n}\n"
                        "9_2 {\n health : 12;\n kind : 1;\n x : 3;\n y : 4;\n}\n");
    world.groundChunks.erase({500, 500});
    world.ReadChunk({500, 500}, world.ChunkPath({500, 500}));
    Chunk& back = ChunkAt({500, 500});
    ASSERT_EQ(back.entities.size(), 2u);
    for (const Entity* e : back.entities) EXPECT_TRUE(InsideChunk(e->x, e->y));

    // Bytes that are no EID text at all read as nothing.
    WriteTextFile(path, std::string("\0\xff{{;;]]\"", 10));
    EXPECT_TRUE(ReadCreatureFileAt(path).creatures.empty());
}

} // namespace

// Spawning over many seeds: the kinds made, chunk by chunk and in order, are those this
// world has always made (so a change to how kinds are chosen cannot change a world),
// and every kind the table calls spawned appears while no other does.
TEST_F(CreatureTest, SpawningOverManySeedsMakesTheRecordedKindsAndEverySpawnedKind) {
    std::map<int32_t, int> made;
    std::map<int32_t, int> madeBelow;
    std::uint64_t fingerprint = 1469598103934665603ull; // FNV-1a over the kinds in order
    for (int seed = 0; seed < 300; ++seed) {
        std::mt19937 generator(static_cast<std::uint32_t>(seed));
        world.draw = [&generator] { return static_cast<int>(generator() >> 1); };
        world.SetSeeds(seed, seed + 1, seed + 2);
        Chunk chunk({400 + seed, 300 + 3 * seed});
        world.SpawnCreatures(chunk);
        for (const Entity* e : chunk.entities) {
            ++made[e->kind];
            fingerprint =
                (fingerprint ^ static_cast<std::uint64_t>(e->kind + 1)) * 1099511628211ull;
        }
        fingerprint = (fingerprint ^ 0xffu) * 1099511628211ull;
        // The caves below have rolls of their own.
        Chunk below({400 + seed, 300 + 3 * seed});
        world.chunkDraw = world.draw;
        world.SpawnCreaturesBelow(below);
        for (const Entity* e : below.entities) ++madeBelow[e->kind];
    }
    for (const auto& [kind, count] : made) std::printf("kind %d spawned %d times\n", kind, count);
    for (const auto& [kind, count] : madeBelow)
        std::printf("kind %d spawned %d times below\n", kind, count);
    std::printf("fingerprint %llu\n", static_cast<unsigned long long>(fingerprint));
    EXPECT_EQ(fingerprint, 3982974098279807607ull);
    for (const CreatureKind& kind : CreatureKinds()) {
        SCOPED_TRACE(kind.name);
        const bool below = kind.spawn.level == Level::Underground;
        if (kind.Spawned())
            EXPECT_GT((below ? madeBelow : made)[kind.kind], 0);
        else
            EXPECT_EQ(made[kind.kind] + madeBelow[kind.kind], 0);
        EXPECT_EQ((below ? made : madeBelow)[kind.kind], 0) << "spawned on the other level";
    }
}
