// What is saved reads back exactly as it was in memory: floats to the last bit, a
// chunk's tiles, creatures and people field by field, with nothing drawn, re-rolled
// or restarted on reading; and files written before (six-decimal floats, without the
// fields added since) still load.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "entities/entity.h"
#include "entities/entity_file.h"
#include "map/chunk_file.h"
#include "people/person_file.h"
#include "tembrix/objects/tokenizer.h"
#include "world_fixture.h"

namespace {

// Floats that six decimals do not carry, and some that they do.
constexpr float kAwkwardFloats[] = {
    0.1f,         0.123456789f, 1e-7f,   0.99999994f, 0.3333333f,    33.33333f,
    -0.0f,        -2.5e-5f,     98.5f,   100.0f,      3.4028235e38f, 1.17549435e-38f,
    1.4e-45f,     0.5f,         7.0e-3f, 0.7777777f,  16777217.0f,   -0.00048828125f,
};

// Compares the bytes, since == would not do here: it holds 0.0f and -0.0f equal, so a lost minus
// sign would pass, and it holds a NaN unequal to itself. memcpy reads the bits without breaking
// the aliasing rules.
bool SameBits(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

// When parsing fails the result is a NaN, whose bits match none of the finite values the tests
// pass in, so a failed parse shows up as a mismatch in SameBits.
float ThroughText(float value) {
    float back = 0.0f;
    return Eid::ParseFloat(Eid::FloatText(value), back) ? back : std::nanf("");
}

// Checks the text form in three steps: the awkward values one by one, a long run of generated
// values, then the awkward values again through a written and reread file.
TEST(ReloadExactTest, FloatsReadBackToTheLastBit) {
    for (const float value : kAwkwardFloats)
        EXPECT_TRUE(SameBits(ThroughText(value), value))
            << value << " written as " << Eid::FloatText(value);
    // Values six decimals carry keep their six decimals, as files have always had them.
    EXPECT_EQ(Eid::FloatText(0.5f), "0.500000");
    EXPECT_EQ(Eid::FloatText(100.0f), "100.000000");
    // Six decimals would give 0.123457, which parses to a different float, so the text grows to
    // the digits needed to get the same bits back.
    EXPECT_EQ(Eid::FloatText(0.123456789f), "0.12345679");

    // Over many values in [0, 1): every one comes back, where six decimals lose most.
    uint32_t state = 12345;
    // Counted for the printed line alone; no check depends on it.
    int lostBySixDecimals = 0;
    constexpr int kValues = 100000;
    for (int i = 0; i < kValues; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The fixed start
        // value gives the same sequence on each run, so a failure can be repeated.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit number, 0 to 16777215, which a float holds
        // exactly, and dividing by 2^24 changes just the exponent. The largest result is 16777215
        // / 16777216, about 0.99999994, so 1 is never reached.
        const float value = static_cast<float>(state >> 8) / 16777216.0f;
        // ASSERT rather than EXPECT, so a broken conversion stops at the first value instead of
        // printing up to 100000 failures.
        ASSERT_TRUE(SameBits(ThroughText(value), value)) << Eid::FloatText(value);
        char six[32];
        std::snprintf(six, sizeof six, "%f", static_cast<double>(value));
        // A small value shows the loss: 1 / 16777216 is about 0.00000006, is written as 0.000000
        // and reads back as 0. Plain != is enough here, as the values are neither negative nor
        // NaN.
        if (std::strtof(six, nullptr) != value) ++lostBySixDecimals;
    }
    std::printf("values in [0, 1) that six decimals would change: %.1f %%\n",
                100.0 * lostBySixDecimals / kValues);

    // The same through a whole file.
    EidData data;
    // The keys are f0 to f17, and the loop after reading rebuilds them from the same index.
    for (size_t i = 0; i < std::size(kAwkwardFloats); ++i)
        Eid::AddFloat(data, "S", "f" + std::to_string(i), kAwkwardFloats[i]);
    TempDir dir;
    const std::string path = dir.path + "/floats.eid";
    ASSERT_TRUE(Eid::WriteFile(path, data, false));
    EidDocument doc;
    ASSERT_TRUE(Eid::ReadSection(path, "S", doc, false));
    for (size_t i = 0; i < std::size(kAwkwardFloats); ++i)
        EXPECT_TRUE(SameBits(Eid::GetFloat(doc, "f" + std::to_string(i)), kAwkwardFloats[i]))
            << i;
}

using ReloadTest = WorldTest;

// Every field of a tile the chunk file keeps.
void ExpectSameTile(const Tile& back, const Tile& was) {
    // EXPECT rather than ASSERT, so one run reports all the differing fields of a tile and not
    // just the first.
    EXPECT_EQ(back.id, was.id);
    EXPECT_EQ(back.liquid, was.liquid);
    EXPECT_EQ(back.liquidTimer, was.liquidTimer);
    EXPECT_EQ(back.burnTicks, was.burnTicks);
    EXPECT_EQ(back.growthTicks, was.growthTicks);
    EXPECT_EQ(back.growthTime, was.growthTime);
    EXPECT_EQ(back.biome, was.biome);
    EXPECT_EQ(back.baseColor, was.baseColor);
    EXPECT_EQ(back.color, was.color);
    EXPECT_EQ(back.burntReplacement, was.burntReplacement);
    EXPECT_EQ(back.collectible, was.collectible);
    EXPECT_EQ(back.hasItem, was.hasItem);
    // The name is compared just for a tile that holds an item; on other tiles it may differ
    // without failing the test.
    if (was.hasItem) {
        EXPECT_EQ(back.itemName, was.itemName);
    }
}

TEST_F(ReloadTest, TilesComeBackAsTheyWereInMemory) {
    struct Case {
        const char* name;
        std::function<void(Tile&)> change;
    };
    // A case's index also picks its cell, so case 0 sits at {0, 3} and case 8 at {8, 3}.
    const Case cases[] = {
        {"a shade of swamp grass",
         [](Tile& t) {
             t.biome = Biome::Swamp;
             t.baseColor = {0.5f, 0.55f + 0.07f, 0.35f};
             t.color = t.baseColor;
         }},
        {"a shade of grassland grass",
         [](Tile& t) {
             t.biome = Biome::Grassland;
             t.baseColor = {0.2f, 0.7f - 0.11f, 0.35f};
             t.color = t.baseColor;
         }},
        {"a painted tile with an awkward colour",
         [](Tile& t) {
             // Changes color and leaves baseColor alone, so the two have to come back separately;
             // the two cases above set them equal.
             t.color = {0.123456789f, 0.99999994f, 1e-7f};
         }},
        {"a puddle half dried",
         [](Tile& t) {
             t.SetLiquid(LiquidKind::Water, false);
             // Written after SetLiquid, so that 37 stands whatever that call does to the timer.
             t.liquidTimer = 37;
         }},
        {"a blood stain on shaded grass",
         [](Tile& t) {
             t.biome = Biome::Grassland;
             t.baseColor = {0.2f, 0.7f + 0.05f, 0.35f};
             t.SetLiquid(LiquidKind::Blood, false);
             t.liquidTimer = 5;
         }},
        {"a lake",
         [](Tile& t) {
             t.biome = Biome::Grassland;
             t.SetLiquid(LiquidKind::Water, true);
         }},
        {"a fire mid-way",
         [](Tile& t) {
             t.burnTicks = 7;
             t.burntReplacement = TileId::Sand;
         }},
        {"soil growing",
         [](Tile& t) {
             t.Become(Tile{});
             t.id = TileId::Soil;
             t.growthTicks = 123;
             t.growthTime = 200;
         }},
        {"a dropped item",
         [](Tile& t) {
             t.itemName = "MEAT";
             t.hasItem = true;
             t.collectible = true;
         }},
    };
    auto chunk = PutGrassChunk({500, 500});
    std::vector<LocalPos> cells;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LocalPos at{static_cast<int32_t>(i), 3};
        Tile& cell = chunk->At(at);
        cases[i].change(cell);
        // Put back after the change, which may have replaced more of the tile than the fields its
        // case names.
        cell.localPos = at;
        cells.push_back(at);
    }
    std::vector<Tile> was;
    // Copies by value, taken after the changes and before the unload, so they do not depend on the
    // chunk staying in memory.
    for (const LocalPos& at : cells) was.push_back(chunk->At(at));
    // The chunk has to leave memory before EnsureChunk, or the comparison would look at tiles that
    // never left it and say nothing about the file.
    world.UnloadChunks({{500, 500}});
    int draws = 0;
    // Put in place after the unload, so that what is counted is what loading draws.
    world.draw = [&draws] { return ++draws; };
    ASSERT_TRUE(world.EnsureChunk({500, 500}));
    const Chunk& back = *world.groundChunks.at({500, 500});
    EXPECT_EQ(draws, 0) << "reading a chunk drew from the game's generator";
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectSameTile(back.At(cells[i]), was[i]);
    }
}

// Every field of a creature its file keeps, a person's details included.
void ExpectSameCreature(const Entity& back, const Entity& was) {
    // The floats go through SameBits, because EXPECT_EQ would accept 0.0f for -0.0f.
    EXPECT_EQ(back.uid, was.uid);
    EXPECT_TRUE(SameBits(back.health, was.health));
    EXPECT_EQ(back.name, was.name);
    EXPECT_EQ(back.kind, was.kind);
    EXPECT_EQ(back.behaviour, was.behaviour);
    EXPECT_EQ(back.hostile, was.hostile);
    EXPECT_EQ(back.sightRange, was.sightRange);
    EXPECT_EQ(back.damage, was.damage);
    EXPECT_EQ(back.x, was.x);
    EXPECT_EQ(back.y, was.y);
    EXPECT_EQ(back.coveredIn, was.coveredIn);
    EXPECT_EQ(back.coverTicks, was.coverTicks);
    EXPECT_TRUE(SameBits(back.trust, was.trust));
    EXPECT_TRUE(SameBits(back.fear, was.fear));
    EXPECT_TRUE(SameBits(back.happy, was.happy));
    EXPECT_EQ(back.isLeader, was.isLeader);
    EXPECT_EQ(back.chasingPlayer, was.chasingPlayer);
    EXPECT_EQ(back.nextToPlayer, was.nextToPlayer);
    EXPECT_EQ(back.swingTicks, was.swingTicks);
    EXPECT_EQ(back.isPerson, was.isPerson);
    EXPECT_EQ(back.idleSounds, was.idleSounds);
    // Sizes are checked first because the loop indexes both lists. A failed ASSERT returns from
    // this function alone, and the caller goes on to its next creature.
    ASSERT_EQ(back.items.size(), was.items.size());
    for (size_t i = 0; i < was.items.size(); ++i) EXPECT_EQ(back.items[i].id, was.items[i].id);
    // Compared by name, so the two creatures may point at different faction objects; having no
    // faction counts as an empty name.
    EXPECT_EQ((back.faction ? back.faction->name : ""), (was.faction ? was.faction->name : ""));
    // What follows is compared for people alone: a memory or a task given to an animal case would
    // go unchecked.
    if (!was.isPerson) return;
    EXPECT_EQ(back.line, was.line);
    EXPECT_EQ(back.tradeWants, was.tradeWants);
    EXPECT_EQ(back.tradeGives, was.tradeGives);
    EXPECT_EQ(back.questType, was.questType);
    EXPECT_EQ(back.questTarget, was.questTarget);
    EXPECT_EQ(back.questKills, was.questKills);
    ASSERT_EQ(back.memories.size(), was.memories.size());
    for (size_t i = 0; i < was.memories.size(); ++i) {
        const Memory& b = back.memories[i];
        const Memory& w = was.memories[i];
        EXPECT_EQ(b.type, w.type);
        EXPECT_EQ(b.subject, w.subject);
        EXPECT_EQ(b.text, w.text);
        EXPECT_EQ(b.age, w.age);
        EXPECT_EQ(b.permanent, w.permanent);
        EXPECT_TRUE(SameBits(b.change.trust, w.change.trust));
        EXPECT_TRUE(SameBits(b.change.fear, w.change.fear));
        EXPECT_TRUE(SameBits(b.change.happy, w.change.happy));
    }
    ASSERT_EQ(back.relations.size(), was.relations.size());
    // Equal sizes, with each old key found again, mean the same set of keys. The count is asserted
    // before at(), which would throw on a missing key.
    for (const auto& [kind, r] : was.relations) {
        ASSERT_EQ(back.relations.count(kind), 1u);
        EXPECT_TRUE(SameBits(back.relations.at(kind).trust, r.trust));
        EXPECT_TRUE(SameBits(back.relations.at(kind).fear, r.fear));
        EXPECT_TRUE(SameBits(back.relations.at(kind).happy, r.happy));
    }
    ASSERT_EQ(back.tasks.size(), was.tasks.size());
    for (size_t i = 0; i < was.tasks.size(); ++i) {
        EXPECT_EQ(back.tasks[i].type, was.tasks[i].type);
        EXPECT_EQ(back.tasks[i].itemId, was.tasks[i].itemId);
        EXPECT_EQ(back.tasks[i].active, was.tasks[i].active);
        EXPECT_EQ(back.tasks[i].target, was.tasks[i].target);
        EXPECT_EQ(back.tasks[i].timer, was.tasks[i].timer);
        EXPECT_EQ(back.tasks[i].candidates, was.tasks[i].candidates);
    }
    EXPECT_EQ(back.activeTasks, was.activeTasks);
}

TEST_F(ReloadTest, CreaturesAndPeopleComeBackAsTheyWereInMemory) {
    struct Case {
        const char* name;
        std::function<void(Entity&)> change;
    };
    const Case cases[] = {
        {"a zombie mid-swing beside the player",
         [](Entity& e) {
             e.kind = EntityKind::Zombie;
             e.health = 7.3333335f;
             e.hostile = true;
             e.chasingPlayer = true;
             e.nextToPlayer = true;
             e.swingTicks = 2;
             e.coveredIn = LiquidKind::Blood;
             e.coverTicks = 17;
             // An item's id is the one field ExpectSameCreature compares, so the rest of it stays
             // at its defaults.
             e.items.push_back(Item{});
             e.items.back().id = "SCRAP";
         }},
        {"a wary animal with awkward feelings",
         [](Entity& e) {
             e.health = 0.1f;
             e.trust = 0.123456789f;
             e.fear = 0.99999994f;
             // Six decimals would write this as -0.000000 and bring back -0.0f, keeping the sign
             // and losing the amount.
             e.happy = -1e-7f;
             e.idleSounds = {"animals/moo.wav"};
         }},
        {"a corpse",
         [](Entity& e) {
             // Just under zero: if the file rounded it to zero, the corpse would come back with
             // health no longer below zero.
             e.health = -2.5e-5f;
         }},
        {"a person with memories, relations and a task under way",
         [](Entity& e) {
             e.isPerson = true;
             e.behaviour = Behaviour::Work;
             e.name = "Edda Voss";
             e.trust = 0.7777777f;
             e.line = "Mind the river.";
             e.tradeWants = "MEAT";
             e.tradeGives = "KNIFE";
             e.questType = QuestKind::Find;
             e.questTarget = "SCRAP";
             e.questKills = 3;
             Memory m;
             m.type = MemoryType::Talked;
             m.text = "the old mill";
             m.age = 41;
             m.change = {0.3333333f, 1e-7f, -0.123456789f};
             e.memories.push_back(m);
             // push_back copied m, so reusing it leaves the first memory as it was. The second
             // shares its type, text and feelings, but is permanent, has its subject set and an
             // age of 0.
             m.permanent = true;
             m.subject = EntityKind::Zombie;
             m.age = 0;
             e.memories.push_back(m);
             e.relations[EntityKind::Zombie] = {-0.1f, 0.99999994f, 0.0f};
             Task t;
             t.type = TaskType::Fetch;
             t.itemId = "SCRAP";
             t.active = true;
             t.target = {4, 9};
             t.timer = 13;
             t.candidates = {{4, 9}, {5, 9}};
             e.tasks.push_back(t);
             // 0 is the index of the one task in the list.
             e.activeTasks.insert(0);
         }},
    };
    auto chunk = PutGrassChunk({500, 500});
    std::vector<Entity> was;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* e = new Entity();
        e->uid = 100 + static_cast<int32_t>(i);
        e->x = 5 + static_cast<int32_t>(i);
        e->y = 6;
        e->health = 10.0f;
        e->kind = EntityKind::Chicken;
        e->sightRange = 10;
        e->damage = 2;
        e->faction = game.factions.Add("Wild");
        // Runs after the common values so that a case can override them, and before AddEntity so
        // that the chunk receives the finished creature.
        cases[i].change(*e);
        chunk->AddEntity(e);
        // Copied after AddEntity, so anything that call sets on the creature is part of what must
        // come back.
        was.push_back(*e);
    }
    world.UnloadChunks({{500, 500}});
    int draws = 0;
    world.draw = [&draws] { return ++draws; };
    ASSERT_TRUE(world.EnsureChunk({500, 500}));
    const Chunk& back = *world.groundChunks.at({500, 500});
    EXPECT_EQ(draws, 0) << "reading creatures drew from the game's generator";
    ASSERT_EQ(back.entities.size(), was.size());
    for (size_t i = 0; i < was.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Pairs the creatures by index, so they also have to come back in the order they were
        // added.
        ExpectSameCreature(*back.entities[i], was[i]);
    }
}

// A creature file as the game wrote it before: six-decimal floats, no swing.
TEST(ReloadExactTest, OlderCreatureFilesStillLoad) {
    TempDir dir;
    const std::string path = dir.path + "/old.eid";
    // The section 500_0 holds the creature, and NAMES lists the sections and closes with `end`.
    // One creature is expected below, so `end` must not be taken for a second one.
    WriteTextFile(path, "500_0 {\n"
                        "behaviour : 1;\ndamage : 3;\nkind : 2;\nx : 4;\ny : 5;\nhostile : 1;\n"
                        "sightRange : 10;\ncoveredIn : 0;\ncoverTicks : 0;\nchasingPlayer : 0;\n"
                        "isPerson : 0;\nisLeader : 0;\n"
                        "entDisplayName : \"Zombie\";\nfaction : \"Zombie\";\n"
                        "health : 12.345679;\ntrust : 0.100000;\nfear : 0.000000;\n"
                        "happy : 0.333333;\nidleSounds : [];\nitems : [SCRAP];\n}\n"
                        "NAMES {\nnames : [500_0,end];\n}\n");
    const CreatureFileContents file = ReadCreatureFileAt(path);
    ASSERT_EQ(file.creatures.size(), 1u);
    const SavedCreature& c = file.creatures[0];
    // Fields that the file lacks must not be reported as problems.
    EXPECT_TRUE(file.problems.empty());
    // EXPECT_FLOAT_EQ allows a few units in the last place, so these two checks are looser than
    // SameBits.
    EXPECT_FLOAT_EQ(c.health, 12.345679f);
    EXPECT_FLOAT_EQ(c.happy, 0.333333f);
    EXPECT_EQ(c.swingTicks, 0);
    EXPECT_FALSE(c.nextToPlayer);
    EXPECT_EQ(c.position, (LocalPos{4, 5}));
    EXPECT_EQ(c.items, std::vector<std::string>{"SCRAP"});
}

// Takes the route of stored people rather than that of a chunk: RecordOf makes a record of the
// person, SavePeople writes it and BringBackStoredPerson fills in an Entity from it.
TEST_F(ReloadTest, AStoredPersonComesBackWithExactFeelings) {
    Entity person;
    person.uid = 4321;
    person.isPerson = true;
    person.name = "Ivo";
    person.health = 55.555557f;
    person.trust = 0.123456789f;
    person.fear = 1e-7f;
    person.happy = 0.99999994f;
    person.damage = 4;
    person.faction = game.factions.Add("Human_W");
    ASSERT_TRUE(SavePeople("test", {RecordOf(person)}));
    // Starts as a default Entity, so the matching values below have to come from the store.
    Entity back;
    world.draw = [] { return 0; }; // the first stored person
    ASSERT_TRUE(BringBackStoredPerson(world, back));
    EXPECT_EQ(back.uid, person.uid);
    EXPECT_EQ(back.name, person.name);
    EXPECT_TRUE(SameBits(back.health, person.health));
    EXPECT_TRUE(SameBits(back.trust, person.trust));
    EXPECT_TRUE(SameBits(back.fear, person.fear));
    EXPECT_TRUE(SameBits(back.happy, person.happy));
    EXPECT_EQ(back.damage, person.damage);
    ASSERT_NE(back.faction, nullptr);
    EXPECT_EQ(back.faction->name, "Human_W");
}

} // namespace
