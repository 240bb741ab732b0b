// People: generated names and factions, memories and how they fade, the line rule,
// "Remember me?", trades with the necklace rule, quests, following and the farmer's
// tasks, and people kept on disk (person files, "names.eid", the creature file and
// "dat/people.eid").
#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dialogue.h"
#include "entities/entity.h"
#include "entities/entity_file.h"
#include "entities/faction.h"
#include "people/lines.h"
#include "people/names.h"
#include "people/person_file.h"
#include "people/quests.h"
#include "people/tasks.h"
#include "people/trade.h"
#include "people/world_people.h"
#include "save/save_game.h"
#include "tembrix/core/engine.h"
#include "tembrix/objects/tokenizer.h"
#include "world_fixture.h"

namespace {

int Count(const std::string& text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

// Counts runs of non-space characters, so several spaces in a row add nothing and an empty text
// gives 0. "The Iron Clan" gives 3, while "God-King" counts as 1 because a hyphen does not end a
// word.
int Words(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c == ' ')
            inWord = false;
        else if (!inWord)
            inWord = true, ++words;
    }
    return words;
}

// Calling rfind with position 0 tests the prefix alone and does not scan the rest of the text. One
// matching table entry is enough.
bool StartsWithAny(const std::string& text, const Names::WordTable& table) {
    for (const std::string& w : table)
        if (text.rfind(w, 0) == 0) return true;
    return false;
}

// --- names -------------------------------------------------------------------------------

TEST(PeopleNames, FirstAndHarshNamesKeepTheirShape) {
    // A fixed seed makes the 500 names the same in each run, so a failing name can be produced
    // again.
    GameGenerator().Seed(7);
    for (int i = 0; i < 500; ++i) {
        const std::string first = Names::PersonName();
        EXPECT_EQ(first.find(' '), std::string::npos) << first;
        // The cast matters because std::isupper is undefined for a negative char, which a
        // non-ASCII byte would be where char is signed.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(first[0]))) << first;
        EXPECT_TRUE(StartsWithAny(first, Names::nameStarts)) << first;

        // First names and harsh names take turns drawing here, so these harsh names are not the
        // same sequence as the loop further down gets from the same seed, where no first names are
        // drawn in between.
        const std::string harsh = Names::HarshName();
        EXPECT_LE(Count(harsh, '-'), 2) << harsh;
        EXPECT_EQ(harsh.find(' '), std::string::npos) << harsh;
        EXPECT_TRUE(StartsWithAny(harsh, Names::harshStarts)) << harsh;
        // A start, at least one middle and an end: longer than any start plus an end.
        EXPECT_GE(harsh.size(), 4u) << harsh;
    }
    // Both a hyphen and a name with two middles show up in 500 names.
    GameGenerator().Seed(7);
    // The flag stays true once set, and the short circuit then stops generating names. The loop
    // can therefore end the drawing early but still fails if none of the 500 names has a hyphen.
    bool hyphen = false;
    for (int i = 0; i < 500; ++i)
        hyphen = hyphen || Names::HarshName().find('-') != std::string::npos;
    EXPECT_TRUE(hyphen);
}

// Runs each scripted form 30 times with different words and checks the name's shape, its word
// count and its comma. For example {1, 0, W, W} picks faction form 1, lets the coin put "The" in
// front and leaves both words free, which must give three capitalised words such as "The Iron
// Clan".
TEST(PeopleNames, EachFormOfFactionLeaderAndUniqueNames) {
    // One draw source chooses the form, the coin flips and the words, in the order the
    // name is built: the script fixes the form and the coins (kWord: any word; a first
    // name is a start, a coin for a middle, an end), and
    // what is left after it (the words of a harsh name) is drawn at random.
    constexpr int kWord = -1;
    // One form of a name. `what` is more than a label: its first word selects the generator to
    // call, and its full text decides whether a comma is expected, so renaming a case changes what
    // is tested.
    struct Case {
        const char* what;
        std::vector<int> draws;
        const char* pattern; // over the whole name
        int words;           // -1: not fixed (harsh names inside)
    };
    const int W = kWord;
    const std::vector<Case> cases = {
        {"faction 0, one adjective", {0, W, 1, W}, "^The [A-Z][a-z]+ of the [A-Z][a-z]+$", 5},
        {"faction 0, two adjectives",
         {0, W, 0, W, W},
         "^The [A-Z][a-z]+ of the [A-Z][a-z]+ [A-Z][a-z]+$",
         6},
        {"faction 1 without the article", {1, 1, W, W}, "^[A-Z][a-z]+ [A-Z][a-z]+$", 2},
        {"faction 1 with the article", {1, 0, W, W}, "^The [A-Z][a-z]+ [A-Z][a-z]+$", 3},
        {"faction 2", {2, W, W}, "^[A-Z][a-z]+ [A-Z][a-z]+$", 2},
        {"faction 3", {3, W, W}, "^The [A-Z][a-z]+ [A-Z][a-z]+$", 3},
        {"faction 4, harsh name first", {4, 0}, "^[A-Z][a-z-]+ [A-Z][a-z]+$", 2},
        {"faction 4, harsh name last", {4, 1}, "^The [A-Z][a-z]+ of [A-Z][a-z-]+$", 4},
        {"leader 0", {W, 1, W, 0, 1}, "^[A-Z][a-z]+, [A-Z][a-z]+ [A-Z][a-zA-Z-]+$", 3},
        {"leader 0 with the",
         {W, 1, W, 0, 0},
         "^[A-Z][a-z]+, the [A-Z][a-z]+ [A-Z][a-zA-Z-]+$",
         4},
        {"leader 1", {W, 1, W, 1}, "^[A-Z][a-z]+ the [A-Z][a-z]+ [A-Z][a-zA-Z-]+$", 4},
        {"leader 2", {W, 1, W, 2, 0}, "^[A-Z][a-z]+, [A-Z][a-z]+ [A-Z][a-z]+$", 3},
        {"unique", {W, 1, W, 0}, "^[A-Z][a-z]+ the [A-Z][a-z]+$", 3},
    };
    // One generator serves all cases and rounds, so the 30 rounds of a case see different words,
    // and the fixed seed still makes the whole run repeatable.
    Pcg32 words(11);
    for (const Case& c : cases) {
        for (int round = 0; round < 30; ++round) {
            // The script sits behind a shared pointer because the draw function can be copied.
            // Copies must take values from one common queue; with a queue of its own, a copy would
            // start the script again from the front.
            auto script = std::make_shared<std::deque<int>>(c.draws.begin(), c.draws.end());
            const RandomDraw draw = [script, &words] {
                // An empty script counts as kWord, which lets a harsh name take as many further
                // draws as it needs without the script having to know how many.
                const int scripted = script->empty() ? kWord : script->front();
                if (!script->empty()) script->pop_front();
                // Shifting the 32-bit value right by one clears the top bit, so the result fits a
                // non-negative int. A negative draw could turn into a negative index when a word
                // is picked by remainder.
                return scripted == kWord ? static_cast<int>(words.Next() >> 1) : scripted;
            };
            const std::string what = c.what;
            // The prefix of the case name chooses the generator: "faction", then "leader", and
            // whatever is left ("unique") goes to UniqueName.
            const std::string name = what.rfind("faction", 0) == 0  ? Names::FactionName(draw)
                                     : what.rfind("leader", 0) == 0 ? Names::LeaderName(draw)
                                                                    : Names::UniqueName(draw);
            EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern))) << c.what << ": " << name;
            // A few titles ("God-King") are one word with a hyphen; ordinals are one word.
            if (c.words > 0) {
                EXPECT_EQ(Words(name), c.words) << c.what << ": " << name;
            }
            // Leader forms 0 and 2 separate the name from the title with a comma, while leader
            // form 1, the unique names and the factions have none. Comparing the two booleans
            // checks both directions at once.
            const bool comma = name.find(',') != std::string::npos;
            EXPECT_EQ(comma,
                      what == "leader 0" || what == "leader 0 with the" || what == "leader 2")
                << name;
        }
    }
}

// --- factions ----------------------------------------------------------------------------

TEST(PeopleFactions, AddingTwiceKeepsOneRecordAndItsSets) {
    // The enemy and the leader are set between the two calls on purpose: if the second Add
    // replaced or reset the record, both would be lost even though the table still held one entry.
    Factions factions;
    Faction* first = factions.Add("Zombie");
    first->enemies.insert("Human_W");
    first->leader = "Ar the Grim";
    Faction* second = factions.Add("Zombie");
    EXPECT_EQ(first, second);
    EXPECT_EQ(factions.table.size(), 1u);
    EXPECT_EQ(second->enemies.count("Human_W"), 1u);
    EXPECT_EQ(second->leader, "Ar the Grim");
}

TEST(PeopleFactions, GeneratedFactionsGetEnemiesAndAtMostOneAlly) {
    // Forty starting values lead to different pairings, since the rules below must hold whatever
    // is drawn: Zombie as an enemy, at least one enemy among the other generated factions, no
    // faction its own enemy, and an ally that is neither an enemy nor the faction itself.
    for (int seed = 0; seed < 40; ++seed) {
        Factions factions;
        const std::vector<std::string> generated = {"Iron Clan", "The Lost Madmen", "Fifth Cult",
                                                    "Kragox Nomads"};
        int state = seed;
        GenerateFactionRelations(factions, generated, [&state] { return state = state * 7 + 3; });
        for (const std::string& name : generated) {
            const Faction& f = factions.table.at(name);
            EXPECT_EQ(f.enemies.count("Zombie"), 1u) << name;
            int generatedEnemies = 0;
            // The faction's own name is skipped here and checked separately below, so being its
            // own enemy could not satisfy the "at least one" rule.
            for (const std::string& other : generated)
                if (other != name) generatedEnemies += static_cast<int>(f.enemies.count(other));
            EXPECT_GE(generatedEnemies, 1) << name;
            EXPECT_EQ(f.enemies.count(name), 0u) << name;
            EXPECT_LE(f.allies.size(), 1u) << name;
            for (const std::string& ally : f.allies) {
                EXPECT_EQ(f.enemies.count(ally), 0u) << name << " allied with an enemy";
                EXPECT_NE(ally, name);
            }
        }
    }
}

// --- a world with people -----------------------------------------------------------------

class PeopleTest : public WorldTest {
  protected:
    // Builds on the base fixture, which has to run first because the items, factions and chunks go
    // into the world it prepares. The tests share this state: a small item registry, five
    // factions, a block of 3 by 3 grass chunks around (500, 500) and a silent game.
    void SetUp() override {
        WorldTest::SetUp();
        for (const char* id : {"BITS", "TOMATO", "TOMATO_SEEDS", "CANNED_BEANS", "TORCH",
                               "TOOTH_NECKLACE", "LEATHER"})
            AddItem(id, true);
        // The display names differ from the ids, so a text that shows "Canned Beans" proves the
        // registry was consulted and the id was not printed as it is.
        game.itemRegistry.items["CANNED_BEANS"].name = "Canned Beans";
        game.itemRegistry.items["TORCH"].name = "Torch";
        game.itemRegistry.items["TOOTH_NECKLACE"].equipType = EquipType::Neck;
        // This rule, not the item's id or name, is what makes the necklace spoil trades once it is
        // worn.
        game.itemRegistry.items["TOOTH_NECKLACE"].rules.putsOffTraders = true;
        // Each list has a single item, so whichever index is drawn, the wanted item is
        // CANNED_BEANS and the reward is TORCH. Adding items here would make the tests that expect
        // those two depend on their draws.
        WriteTextFile("dat/eid/loot_tables/trade.eid",
                      "WANTS {\n items : [CANNED_BEANS];\n}\nREWARDS {\n items : [TORCH];\n}\n");
        // Person looks up "Human_W" in this table, so the factions must exist before a test
        // creates its people.
        for (const char* name : {"Human_W", "Zombie", "Wildlife", "Bandit", "Takers"})
            game.factions.Add(name);
        // The neighbours are there so that a creature at the edge of the middle chunk has
        // somewhere to walk to, as the follower test needs.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) PutGrassChunk({500 + dx, 500 + dy});
        world.timeOfDay = 1000;
        game.player.x_pos = 15;
        game.player.y_pos = 15;
        // Replaces playback with a function that does nothing, so an action that makes a sound
        // needs no audio device.
        game.sounds.play = [](const std::string&) {};
    }

    // The engine is a single instance that outlives each test. Tweens started for this test's
    // chunks are stopped, and the three background colour entries removed, so that they do not
    // carry over into the next test.
    void TearDown() override {
        for (auto& [at, chunk] : world.groundChunks) chunk->StopColorTweens();
        for (const char* name : {"bgColor1", "bgColor2", "bgColor3"})
            Engine::Instance().lerpStack.erase(name);
    }

    Chunk& ChunkAt(ChunkCoord at) { return *world.groundChunks.at(at); }

    // Creates a calm person with health 35 and hands it to the chunk. The returned pointer is for
    // the test to adjust the person and is not to be deleted by it. Once the chunk has been erased
    // from the world, tests look the person up again or work with values copied earlier.
    Entity* Person(int x, int y, const std::string& name = "Ada", ChunkCoord at = {500, 500}) {
        auto* p = new Entity(35, name, EntityKind::Person, Behaviour::Calm, false, 10, 10, x, y,
                             game.factions.Find("Human_W"), [] { return 0; });
        p->isPerson = true;
        ChunkAt(at).AddEntity(p);
        return p;
    }

    // One action of every creature of the chunk (no random skipping).
    void ActAll(Chunk& chunk) {
        for (Entity* e : std::vector<Entity*>(chunk.entities)) e->Act(world, chunk);
    }
};

// Each case gives one person one memory and lets the person act until it is gone. Fading removes
// the memory but must leave trust and happy as the memory had set them. The negative case is
// forgotten after one action, so a bad memory lasts only if it is marked permanent.
TEST_F(PeopleTest, MemoriesFadeUntilForgottenAndFeelingsStay) {
    struct Case {
        const char* what;
        Mood change;
        bool permanent;
        int forgottenAt; // action at which the memory is gone; 0 = never
    };
    const std::vector<Case> cases = {
        {"a trade", {0.1f, 0.0f, 0.5f}, false, 203},
        {"a negative memory", {0.0f, 0.0f, -0.2f}, false, 1},
        {"an attack", {0.0f, 0.0f, -1.0f}, true, 0},
        {"a small memory", {0.005f, 0.0f, 0.0f}, false, 1},
    };
    for (const Case& c : cases) {
        Entity* p = Person(5, 5);
        p->Remember(MemoryType::Traded, 0, c.change, "x", c.permanent);
        // Taken after Remember, so the change made by the memory is already included. What is
        // compared at the end is whether fading took any of it back.
        const float trust = p->trust, happy = p->happy;
        // The loop stops at the expected action, so a memory that lasts too long leaves `gone` at
        // 0 and one that fades too early gives a smaller number. For the trade, the memory must
        // still be there after action 202 and be gone after 203. The permanent case gets 400
        // actions.
        const int limit = c.forgottenAt ? c.forgottenAt : 400;
        int gone = 0;
        for (int action = 1; action <= limit && !gone; ++action) {
            p->Act(world, ChunkAt({500, 500}));
            if (p->memories.empty()) gone = action;
        }
        EXPECT_EQ(gone, c.forgottenAt) << c.what;
        if (!c.forgottenAt) {
            // A memory ages by one per action, also when it is permanent: after 400 actions its
            // age is 400.
            EXPECT_EQ(p->memories[0].age, limit) << c.what;
        }
        EXPECT_FLOAT_EQ(p->trust, trust) << c.what;
        EXPECT_FLOAT_EQ(p->happy, happy) << c.what;
        p->health = 0.0f; // out of the way of the next case
    }
}

TEST_F(PeopleTest, MemoriesAboutOtherKindsGoToRelations) {
    // The subject decides where a change goes. With Zombie as the subject, the -1 trust and 2 fear
    // end up in the person's relation to zombies, and the person's own trust stays 0.
    Entity* p = Person(5, 5);
    p->Remember(MemoryType::Saw, EntityKind::Zombie, Mood{-1.0f, 2.0f, 0.0f}, "", true);
    EXPECT_FLOAT_EQ(p->trust, 0.0f);
    EXPECT_FLOAT_EQ(p->relations.at(EntityKind::Zombie).fear, 2.0f);
    EXPECT_FLOAT_EQ(p->relations.at(EntityKind::Zombie).trust, -1.0f);
}

// Covers how the answer is put together: one clause per distinct memory, joined with ", and". In
// the necklace case the two Torch trades have another memory between them, so dropping repeats
// must work on the whole list and not just on neighbours.
TEST_F(PeopleTest, RememberMeNamesEachThingOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, std::string>> memories; // type, text
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, "You don't look familiar."},
        {"an attack", {{MemoryType::Attacked, ""}}, "Yeah, I remember you. I was attacked by you."},
        {"two trades for one item",
         {{MemoryType::Traded, "Canned Beans"}, {MemoryType::Traded, "Canned Beans"}},
         "Yeah, I remember you. I traded with you for a Canned Beans."},
        {"a trade and the necklace",
         {{MemoryType::Traded, "Torch"},
          {MemoryType::Saw, "wearing a necklace of teeth"},
          {MemoryType::Traded, "Torch"}},
         "Yeah, I remember you. I traded with you for a Torch, and I saw you wearing a "
         "necklace of teeth."},
        {"help and talk",
         {{MemoryType::Helped, "finding a Torch"}, {MemoryType::Talked, "the weather"}},
         "Yeah, I remember you. I was helped by you finding a Torch, and I talked to you "
         "about the weather."},
    };
    for (const Case& c : cases) {
        Entity p;
        // The mood is zero because the answer is built from type and text. An empty text is valid
        // too, as the attack case shows.
        for (const auto& [type, text] : c.memories) p.Remember(type, 0, Mood{}, text, true);
        EXPECT_EQ(RememberMeLine(p), c.answer) << c.what;
    }
}

// Checks the order in which a line is chosen: a quest request comes before the mood, unless the
// person is hostile, and being angry comes before being trusting. A calm person's line depends on
// the faction, and a calm Bandit keeps the default "...".
TEST_F(PeopleTest, TheLineFollowsTheQuestTheMoodAndTheFaction) {
    Dialogue dialogue;
    // Each entry is its list's name plus its index, so the resulting line shows both which list
    // was chosen and which entry. A draw of 6 over four entries gives 6 mod 4 = 2, hence the "2"
    // at the end of the expected lines.
    for (const char* list :
         {"FARMER_CALM", "WANDERER_CALM", "HAPPY_WANDERER", "ANGRY_WANDERER", "AFRAID_WANDERER",
          "BRAVE_WANDERER", "TRUST_WANDERER", "UNTRUST_WANDERER"})
        for (int i = 0; i < 4; ++i)
            dialogue.lists[list].push_back(std::string(list) + std::to_string(i));
    game.factions.Add("Farmer");
    // One person and the line expected from it. The feelings sit close to the limits: a trust of
    // 1.9 still counts as calm, while a happy of 2.0 or -2.0 already counts as happy or angry.
    struct Case {
        const char* what;
        const char* faction;
        Mood feelings;
        QuestKind questType;
        const char* quest;
        std::string line; // with the draw 6 where an index is drawn
        bool hostile = false;
    };
    // Its id and its name differ in case, which lets the find quest show that the request uses the
    // name.
    Item cordage;
    cordage.id = "CORDAGE";
    cordage.name = "Cordage";
    game.itemRegistry.items["CORDAGE"] = cordage;
    const std::vector<Case> cases = {
        {"calm wanderer (short list: 6 mod 4)",
         "Human_W",
         {},
         QuestKind::Kill,
         "nthng",
         "WANDERER_CALM2"},
        {"calm farmer", "Farmer", {1.9f, 0, 0}, QuestKind::Kill, "nthng", "FARMER_CALM2"},
        {"calm bandit keeps its line", "Bandit", {}, QuestKind::Kill, "nthng", "..."},
        {"happy", "Human_W", {0, 0, 2.0f}, QuestKind::Kill, "nthng", "HAPPY_WANDERER2"},
        {"angry before trust",
         "Human_W",
         {2.0f, 0, -2.0f},
         QuestKind::Kill,
         "nthng",
         "ANGRY_WANDERER2"},
        {"trusting", "Human_W", {3.0f, 1.0f, 1.0f}, QuestKind::Kill, "nthng", "TRUST_WANDERER2"},
        {"distrusting", "Bandit", {-3.0f, 0, 0}, QuestKind::Kill, "nthng", "UNTRUST_WANDERER2"},
        {"afraid", "Human_W", {0, 2.5f, 0}, QuestKind::Kill, "nthng", "AFRAID_WANDERER2"},
        {"brave", "Human_W", {0, -2.5f, 0}, QuestKind::Kill, "nthng", "BRAVE_WANDERER2"},
        {"kill quest",
         "Human_W",
         {0, 0, 5.0f},
         QuestKind::Kill,
         "Zombie",
         "Hey, would you be able to help me out? I need you to kill a Zombie."},
        {"find quest, by the item's name",
         "Bandit",
         {},
         QuestKind::Find,
         "CORDAGE",
         "Hey, would you be able to help me out? I need you to find me a Cordage."},
        {"find quest for an item no one knows",
         "Human_W",
         {},
         QuestKind::Find,
         "TOMATO",
         "Hey, would you be able to help me out? I need you to find me a TOMATO."},
        {"a hostile person asks no favours",
         "Human_W",
         {0, 0, -5.0f},
         QuestKind::Kill,
         "Zombie",
         "ANGRY_WANDERER2",
         true},
    };
    for (const Case& c : cases) {
        Entity p;
        p.isPerson = true;
        // Add returns the existing record for a known name, so the cases can share factions
        // without creating duplicates.
        p.faction = game.factions.Add(c.faction);
        p.trust = c.feelings.trust;
        p.fear = c.feelings.fear;
        p.happy = c.feelings.happy;
        p.questType = c.questType;
        p.questTarget = c.quest;
        p.hostile = c.hostile;
        p.health = 35.0f;
        // The registry is passed in so that a find quest can turn its item id into a name. The
        // call at the end of the test leaves it out, since that person has no quest.
        ChooseLine(
            p, dialogue, [] { return 6; }, &game.itemRegistry);
        EXPECT_EQ(p.line, c.line) << c.what;
    }
    // An empty list leaves the line as it was.
    dialogue.lists["HAPPY_WANDERER"].clear();
    // This person is happy enough for HAPPY_WANDERER, which now has no entries. The list has to be
    // checked before an index is drawn, because a remainder by size 0 is undefined.
    Entity p;
    p.happy = 4.0f;
    ChooseLine(p, dialogue, [] { return 6; });
    EXPECT_EQ(p.line, "...");
}

// The first draw picks between people and factions, the second picks the entry. {0, 3} means
// people and 3 mod 2 = 1, so "Tor the Last"; {1, 5} means factions and 5 mod 1 = 0, so "Iron
// Clan".
TEST_F(PeopleTest, RumoursNameNotablePeopleAndFactions) {
    WorldPeople people;
    EXPECT_EQ(Rumour(people, [] { return 0; }), "");
    people.notableNames = {"Ar the Grim", "Tor the Last"};
    people.factionNames = {"Iron Clan"};
    EXPECT_EQ(Rumour(people, ScriptedDraw({0, 3}, 0)), "Have you heard about Tor the Last?");
    EXPECT_EQ(Rumour(people, ScriptedDraw({1, 5}, 0)),
              "Have you heard about the group calling themselves 'Iron Clan'?");
    people.factionNames.clear();
    // The chosen list is empty and there is no switch to the other one: the rumour is "" although
    // notable people are still known.
    EXPECT_EQ(Rumour(people, ScriptedDraw({1}, 0)), "");
}

// Follows one person through a trade that cannot be paid for, one that succeeds and one refused
// because of the necklace. The parts build on each other: the trust and the memories of the
// successful trade are included in the numbers checked at the end.
TEST_F(PeopleTest, TradingWithAndWithoutTheNecklace) {
    Entity* p = Person(5, 5);
    p->tradeWants = "CANNED_BEANS";
    p->tradeGives = "TORCH";
    Inventory& inv = game.inventory;
    ItemRegistry& reg = game.itemRegistry;

    // Without the wanted item nothing changes.
    EXPECT_EQ(ViewTrade(*p, inv, reg).text,
              "Hey, if you have a Canned Beans then I'll trade you a Torch. Deal?");
    EXPECT_FALSE(ConfirmTrade(*p, inv, reg, [] { return 0; }));
    // A failed confirmation must leave no trace, or a player without the item could collect
    // memories and good feelings by asking.
    EXPECT_TRUE(p->memories.empty());

    // Two are added so that one is left after the trade. This shows that a single item is taken
    // from the stack, and it leaves the player able to pay in the last part.
    inv.AddItemById("CANNED_BEANS", 2, reg);
    // The draw 0 draws "nothing to trade" as the next offer.
    ASSERT_TRUE(ConfirmTrade(*p, inv, reg, [] { return 0; }));
    EXPECT_EQ(inv.FindItem("TORCH").first, true);
    EXPECT_EQ(inv.items[static_cast<size_t>(inv.FindItem("CANNED_BEANS").second)].amount, 1);
    ASSERT_EQ(p->memories.size(), 1u);
    EXPECT_EQ(p->memories[0].type, MemoryType::Traded);
    // The memory stores the display name, not the id, because the text goes straight into the
    // "Remember me?" answer.
    EXPECT_EQ(p->memories[0].text, "Canned Beans");
    EXPECT_FALSE(p->memories[0].permanent);
    EXPECT_FLOAT_EQ(p->trust, 0.1f);
    EXPECT_FLOAT_EQ(p->happy, 0.5f);
    // "nthng" marks the absence of an offer, just as it marks the absence of a quest in
    // questTarget.
    EXPECT_EQ(p->tradeWants, "nthng");
    EXPECT_EQ(ViewTrade(*p, inv, reg).text, "I've got nothing to trade right now.");

    // The necklace: each "Trade?" is remembered and costs trust; the trade is refused.
    p->tradeWants = "CANNED_BEANS";
    inv.AddItemById("TOOTH_NECKLACE", 1, reg);
    inv.Equip(inv.FindItem("TOOTH_NECKLACE").second);
    // Checked before going on, so that a failure to equip the necklace is not mistaken for a fault
    // in the trade rules.
    ASSERT_TRUE(PutsOffTraders(inv));
    StartTrade(*p, inv);
    StartTrade(*p, inv);
    // Each of the two StartTrade calls takes 1.0 from the 0.1 trust earned by the trade, which
    // leaves -1.9.
    EXPECT_FLOAT_EQ(p->trust, 0.1f - 2.0f);
    // One memory comes from the completed trade and two from the necklace; repeated sightings are
    // stored separately even though the spoken answer names them once.
    EXPECT_EQ(p->memories.size(), 3u);
    EXPECT_TRUE(p->memories[2].permanent);
    const TradeView refused = ViewTrade(*p, inv, reg);
    EXPECT_EQ(refused.text, "\"...I don't want to trade with you.\"");
    EXPECT_FALSE(refused.canConfirm);
    // The player still has one CANNED_BEANS and the offer is open, so the refusal comes from the
    // necklace. ConfirmTrade has to check this itself and not rely on the view's canConfirm.
    EXPECT_FALSE(ConfirmTrade(*p, inv, reg, [] { return 0; }));
}

TEST_F(PeopleTest, AnUnknownQuestKindIsReportedAndTheQuestDropped) {
    Entity* p = Person(5, 5, "Finn");
    // A person without feelings gets no person file, and this test needs both the creature file
    // and the person file.
    p->trust = 1.0f;
    p->questType = QuestKind::Find;
    p->questTarget = "CANNED_BEANS";
    ASSERT_TRUE(ChunkAt({500, 500}).WriteFiles("test"));
    const std::string creatures = ChunkCreatureFilePath("test", {500, 500});
    const std::string person = "dat/saves/test/entities/" + std::to_string(p->uid) + ".eid";
    for (const std::string& path : {creatures, person}) {
        const std::string text = ReadFile(path);
        const std::string written =
            std::regex_replace(text, std::regex("questType : 0;"), "questType : 7;");
        // Makes sure the pattern was found and replaced. If the way the quest kind is written
        // changed, the test would otherwise go on with files that still hold a valid quest.
        ASSERT_NE(written, text) << path;
        WriteTextFile(path, written);
    }
    // The chunk's creature file: read with a problem, the person without a quest.
    const CreatureFileContents read = ReadCreatureFileAt(creatures);
    // The bad value costs the person the quest and nothing more: the creature is still read, and
    // the problem is reported beside it.
    ASSERT_EQ(read.creatures.size(), 1u);
    EXPECT_EQ(read.creatures[0].person.questTarget, "nthng");
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("unknown quest kind 7"), std::string::npos) << read.problems[0];
    // The person file: brought back without the quest, not with a kill quest.
    WriteTextFile(creatures, "NAMES {\n names : [end];\n}\n");
    // A person who is in a chunk in memory is not brought back, so the chunk has to go first, just
    // as its creature file was emptied.
    world.groundChunks.erase({500, 500});
    world.draw = [] { return 0; };
    Entity back;
    ASSERT_TRUE(BringBackStoredPerson(world, back));
    EXPECT_EQ(back.name, "Finn");
    EXPECT_EQ(back.questTarget, "nthng");
}

// For each of 64 constant draws, creates a hostile and a calm person under the same conditions.
// The calm ones are the control: without them the test would also pass if quests were never given
// at all.
TEST_F(PeopleTest, NoHostilePersonIsGivenAQuest) {
    game.factions.Add("Human_W");
    game.factions.Add("Bandit");
    int calmWithQuest = 0;
    for (int uid = 0; uid < 64; ++uid) {
        SCOPED_TRACE(uid);
        world.draw = [uid] { return uid; };
        // The test owns the person that CreatePerson returns, since it was not added to a chunk
        // here; the unique_ptr frees it at the end of the round.
        std::unique_ptr<Entity> bandit(
            world.CreatePerson({3, 3}, Behaviour::Hunter, "Bandit", false));
        EXPECT_EQ(bandit->questTarget, "nthng");
        std::unique_ptr<Entity> calm(world.CreatePerson({3, 3}, Behaviour::Calm, "Human_W", false));
        calmWithQuest += calm->questTarget != "nthng";
    }
    EXPECT_GT(calmWithQuest, 0); // the same uids do give calm people quests
}

TEST_F(PeopleTest, AQuestIsGivenCompletedAndSaved) {
    WorldPeople& people = game.people;
    // Draws: 0 = give a quest, 0 = find, 0 = the first wanted item.
    Entity* finder = Person(5, 5, "Finn");
    MaybeGiveQuest(*finder, people, ScriptedDraw({0, 0, 0}, 0));
    EXPECT_EQ(finder->questType, QuestKind::Find);
    EXPECT_EQ(finder->questTarget, "CANNED_BEANS");
    // Draws: 0 = give, 1 = kill, 0 = "Zombie".
    Entity* hunter = Person(6, 6, "Hunt");
    // Kills made before the quest must not count towards it. The current count of 2 is stored in
    // questKills when the quest is given, and the quest becomes ready once the world's count is
    // higher.
    people.kills["Zombie"] = 2;
    MaybeGiveQuest(*hunter, people, ScriptedDraw({0, 1, 0}, 0));
    EXPECT_EQ(hunter->questType, QuestKind::Kill);
    EXPECT_EQ(hunter->questTarget, "Zombie");
    EXPECT_EQ(hunter->questKills, 2);
    // A draw other than 0 mod 4 gives none.
    Entity* idle = Person(7, 7, "Idle");
    MaybeGiveQuest(*idle, people, [] { return 1; });
    EXPECT_EQ(idle->questTarget, "nthng");

    // Not ready: no item, no kill since the quest was given.
    Inventory& inv = game.inventory;
    EXPECT_FALSE(QuestReady(*finder, inv, people));
    EXPECT_FALSE(QuestReady(*hunter, inv, people));
    // An empty string is the answer for a quest that is not ready; a completed one returns the
    // reward's id.
    EXPECT_EQ(CompleteQuest(*finder, inv, game.itemRegistry, people), "");

    // The quest is saved with the person and with its chunk.
    finder->trust = 1.0f;
    ASSERT_TRUE(ChunkAt({500, 500}).WriteFiles("test"));
    // The people go with the chunk, so `finder` and `hunter` are not used from here on. The ones
    // read back are searched for by name, which also avoids relying on their order in the file.
    world.groundChunks.erase({500, 500});
    world.draw = [] { return 4; };
    world.ReadChunk({500, 500}, world.ChunkPath({500, 500}));
    Entity* back = nullptr;
    Entity* hunterBack = nullptr;
    for (Entity* e : ChunkAt({500, 500}).entities) {
        if (e->name == "Finn") back = e;
        if (e->name == "Hunt") hunterBack = e;
    }
    ASSERT_TRUE(back && hunterBack);
    EXPECT_EQ(back->questTarget, "CANNED_BEANS");
    EXPECT_EQ(back->questType, QuestKind::Find);
    EXPECT_EQ(hunterBack->questKills, 2);
    // The quest is stored twice, in the chunk's creature file and in the person's own file. Finn
    // has a person file because his trust was set above.
    const std::string file =
        ReadFile("dat/saves/test/entities/" + std::to_string(back->uid) + ".eid");
    EXPECT_NE(file.find("questTarget : \"CANNED_BEANS\""), std::string::npos) << file;

    inv.AddItemById("CANNED_BEANS", 1, game.itemRegistry);
    ASSERT_TRUE(QuestReady(*back, inv, people));
    EXPECT_EQ(CompleteQuest(*back, inv, game.itemRegistry, people, [] { return 0; }), "TORCH");
    EXPECT_FALSE(inv.FindItem("CANNED_BEANS").first);
    EXPECT_TRUE(inv.FindItem("TORCH").first);
    EXPECT_EQ(back->questTarget, "nthng");
    ASSERT_FALSE(back->memories.empty());
    EXPECT_EQ(back->memories.back().type, MemoryType::Helped);
    EXPECT_EQ(RememberMeLine(*back),
              "Yeah, I remember you. I was helped by you finding a Canned Beans.");

    // A kill of the quest's creature after the quest was given makes it ready.
    Entity zombie;
    zombie.name = "Zombie";
    // Kills are counted by the creature's name, so nothing else needs setting on it. The count
    // goes from 2 to 3, above the 2 stored with the quest.
    CountKill(people, zombie);
    EXPECT_TRUE(QuestReady(*hunterBack, inv, people));
    EXPECT_EQ(CompleteQuest(*hunterBack, inv, game.itemRegistry, people, [] { return 0; }),
              "TORCH");
    EXPECT_EQ(hunterBack->questTarget, "nthng");
}

// Gives a person a value in nearly every saved field, writes the chunk, drops it, reads it back
// and compares. Non-default values are used because a field that was not saved could otherwise
// come back looking right.
TEST_F(PeopleTest, PeopleComeBackWithTheirChunkAsTheyWere) {
    Entity* p = Person(3, 4, "Wes the Lost");
    p->behaviour = Behaviour::Follow;
    // Double quotes would end the string early in the file, so they are saved as single quotes;
    // the line expected below differs from this one for that reason.
    p->line = "Hello \"there\"";
    p->tradeWants = "CANNED_BEANS";
    p->tradeGives = "TORCH";
    p->Remember(MemoryType::Traded, 0, Mood{0.1f, 0.0f, 0.5f}, "Canned Beans", false);
    p->Remember(MemoryType::Saw, 0, Mood{-1.0f, 0.0f, 0.0f}, "wearing a necklace of teeth", true);
    // This memory adds 1.5 fear to the relation with zombies. After loading, the relation must
    // still be 1.5; applying the memory's change again while reading would make it 3.0.
    p->Remember(MemoryType::Saw, EntityKind::Zombie, Mood{0.0f, 1.5f, 0.0f}, "", false);
    p->memories[0].age = 12;
    // The task is active with one of its two candidates as the target, and activeTasks refers to
    // it by its index 0 in `tasks`. List and index have to be restored together to stay
    // consistent.
    Task task;
    task.type = TaskType::Place;
    task.itemId = "TOMATO_SEEDS";
    task.tileId = 35;
    task.candidates = {{1, 2}, {3, 4}};
    task.active = true;
    task.target = {3, 4};
    p->tasks = {task};
    p->activeTasks = {0};
    // A copy, because the person itself goes away with the chunk before the comparison.
    const Entity before = *p;

    ASSERT_TRUE(ChunkAt({500, 500}).WriteFiles("test"));
    world.groundChunks.erase({500, 500});
    world.draw = [] { return 4; };
    world.ReadChunk({500, 500}, world.ChunkPath({500, 500}));
    ASSERT_EQ(ChunkAt({500, 500}).entities.size(), 1u);
    const Entity& b = *ChunkAt({500, 500}).entities[0];
    EXPECT_EQ(b.name, before.name);
    EXPECT_EQ(b.uid, before.uid);
    EXPECT_EQ(b.behaviour, Behaviour::Follow);
    EXPECT_EQ(b.line, "Hello 'there'");
    EXPECT_EQ(b.tradeWants, "CANNED_BEANS");
    EXPECT_EQ(b.tradeGives, "TORCH");
    EXPECT_FLOAT_EQ(b.trust, before.trust);
    EXPECT_FLOAT_EQ(b.happy, before.happy);
    ASSERT_EQ(b.memories.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.memories[i].type, before.memories[i].type);
        EXPECT_EQ(b.memories[i].text, before.memories[i].text);
        EXPECT_EQ(b.memories[i].subject, before.memories[i].subject);
        EXPECT_EQ(b.memories[i].age, before.memories[i].age);
        EXPECT_EQ(b.memories[i].permanent, before.memories[i].permanent);
        // Compared with a tolerance, since a float written as text and read back can differ in its
        // last digits.
        EXPECT_NEAR(b.memories[i].change.happy, before.memories[i].change.happy, 1e-5);
        EXPECT_NEAR(b.memories[i].change.fear, before.memories[i].change.fear, 1e-5);
    }
    EXPECT_NEAR(b.relations.at(EntityKind::Zombie).fear, 1.5f, 1e-5);
    ASSERT_EQ(b.tasks.size(), 1u);
    EXPECT_EQ(b.tasks[0].candidates, task.candidates);
    EXPECT_TRUE(b.tasks[0].active);
    EXPECT_EQ(b.activeTasks.count(0), 1u);
    EXPECT_EQ(RememberMeLine(b), RememberMeLine(before));
}

// First checks who gets a person file, then removes the places that still hold the person one by
// one: the loaded chunk, the chunk waiting to be saved and the creature file. The person may
// return only when none is left, or the same uid would exist twice in the world.
TEST_F(PeopleTest, PersonFilesListedByUidBringAStoredPersonBack) {
    Entity* p = Person(3, 4, "Kell");
    p->trust = 1.0f;
    p->happy = 0.5f;
    p->questType = QuestKind::Kill;
    p->questTarget = "Zombie";
    p->Remember(MemoryType::Traded, 0, Mood{}, "Canned Beans", false);
    Entity* unnamed = Person(5, 5, "Human");
    unnamed->trust = 3.0f;                      // still "Human": never written
    Entity* indifferent = Person(6, 6, "Olin"); // no feelings: never written
    (void)indifferent;
    ASSERT_TRUE(ChunkAt({500, 500}).WriteFiles("test"));

    EidDocument names;
    ASSERT_TRUE(Eid::ReadSection("dat/saves/test/entities/names.eid", "NAMES", names, false));
    // Out of the three people in the chunk one is listed. Having a name of one's own and having
    // feelings are both required, and each of the other two lacks one of them.
    EXPECT_EQ(Eid::GetList(names, "names"), std::vector<std::string>{std::to_string(p->uid)});

    // The person is still in its chunk: it does not come back a second time.
    Entity fresh;
    fresh.name = "Human";
    // The draw has not been changed yet, and the result must be a refusal because the person is in
    // a loaded chunk.
    EXPECT_FALSE(BringBackStoredPerson(world, fresh));
    // Nor while its chunk waits in memory for the next save.
    const int32_t uid = p->uid;
    world.draw = [] { return 0; };
    // The chunk is put into leftChunks before it is erased from groundChunks, so a shared pointer
    // keeps it and its people alive throughout.
    world.leftChunks[{500, 500}] = world.groundChunks.at({500, 500});
    world.groundChunks.erase({500, 500});
    EXPECT_FALSE(BringBackStoredPerson(world, fresh));
    // Nor, its chunk gone from memory, while the chunk's creature file still holds it:
    // it would be there too once the chunk is read again.
    world.leftChunks.clear();
    EXPECT_FALSE(BringBackStoredPerson(world, fresh));
    // After three refusals the new person must be untouched, still with the default uid 0.
    EXPECT_EQ(fresh.uid, 0);
    // Once no creature file holds it, it does.
    WriteTextFile(ChunkCreatureFilePath("test", {500, 500}), "NAMES {\n names : [end];\n}\n");
    ASSERT_TRUE(BringBackStoredPerson(world, fresh));
    EXPECT_EQ(fresh.uid, uid);
    EXPECT_EQ(fresh.name, "Kell");
    EXPECT_FLOAT_EQ(fresh.trust, 1.0f);
    EXPECT_FLOAT_EQ(fresh.happy, 0.5f);
    EXPECT_EQ(fresh.questTarget, "Zombie");
    ASSERT_EQ(fresh.memories.size(), 1u);
    EXPECT_EQ(fresh.memories[0].text, "Canned Beans");
    // The trade was stored as a passing memory and comes back as a permanent one, so a returning
    // person does not forget the player again.
    EXPECT_TRUE(fresh.memories[0].permanent);
    EXPECT_FLOAT_EQ(fresh.memories[0].change.happy, 0.0f);
    // Memories read back add nothing to the feelings.
    EXPECT_FLOAT_EQ(fresh.happy, 0.5f);

    // A dead person stays dead; a list entry that is not a uid brings nobody.
    WriteTextFile("dat/saves/test/entities/" + std::to_string(uid) + ".eid",
                  std::to_string(uid) + " {\n health : 0.0;\n}\n");
    // Kell's uid is free again at this point, since `fresh` was not added to a chunk and the
    // creature file is empty. The health of 0.0 in the file is therefore what rules Kell out.
    Entity another;
    EXPECT_FALSE(BringBackStoredPerson(world, another));
    WriteTextFile("dat/saves/test/entities/names.eid", "NAMES {\n names : [../x];\n}\n");
    EXPECT_FALSE(BringBackStoredPerson(world, another));
}

// Who comes back does not depend on whether a save has already listed the people who
// walk around in memory: they are never candidates, so the same draw picks the same
// stored person either way.
TEST_F(PeopleTest, APersonInMemoryListedBySaveChangesNobodysChances) {
    // Two people who exist only as files, alive and not in a chunk, are the real candidates for
    // coming back.
    for (const int32_t uid : {100, 200}) {
        Entity stored;
        stored.uid = uid;
        stored.name = "Stored " + std::to_string(uid);
        stored.health = 40.0f;
        ASSERT_TRUE(WritePersonFile("dat/saves/test/entities/", stored));
    }
    Entity* walking = Person(4, 4, "Walker");
    // A fixed uid lets the name lists below mention this person. The person also gets a file, so
    // being in memory is what excludes them, not a missing file.
    walking->uid = 300;
    WritePersonFile("dat/saves/test/entities/", *walking);
    // Writes the given uids as the name list, makes each draw return `value` and reports the uid
    // that came back, or -1 for nobody.
    const auto broughtBack = [&](const char* listed, int value) {
        WriteTextFile("dat/saves/test/entities/names.eid",
                      std::string("NAMES {\n names : [") + listed + "];\n}\n");
        world.draw = [value] { return value; };
        Entity fresh;
        fresh.name = "Human";
        return BringBackStoredPerson(world, fresh) ? fresh.uid : -1;
    };
    // People in memory and repeated uids have to be removed before the draw is turned into an
    // index. If they were still counted, three or four entries instead of two would make the same
    // draw land on someone else, for example on uid 300 with nobody coming back.
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(value);
        const int32_t before = broughtBack("100,200", value);
        EXPECT_NE(before, -1);
        EXPECT_EQ(broughtBack("100,300,200", value), before);
        EXPECT_EQ(broughtBack("300,100,200,100", value), before);
    }
}

TEST_F(PeopleTest, ALeaderOfTheNewWorldCanBeMetAndComesBackAsLastSaved) {
    // A leader waits in "entities/leaders/" until a new person turns out to be them.
    Entity leader;
    leader.uid = 4242;
    leader.name = "Ar, the Grim King";
    leader.health = 60.0f;
    leader.isLeader = true;
    leader.faction = game.factions.Add("Iron Clan");
    // The leader is written to its own folder and is not in "names.eid", so finding it shows that
    // the leaders' folder is searched as well.
    ASSERT_TRUE(WritePersonFile("dat/saves/test/entities/leaders/", leader));
    world.draw = [] { return 0; };
    Entity met;
    ASSERT_TRUE(BringBackStoredPerson(world, met));
    EXPECT_EQ(met.uid, 4242);
    // The comma in the name checks that such a name survives being written and read.
    EXPECT_EQ(met.name, "Ar, the Grim King");
    EXPECT_TRUE(met.isLeader);
    // The file holds the faction's name, which has to be resolved to a record of the game. The
    // pointer is checked before it is followed.
    ASSERT_TRUE(met.faction);
    EXPECT_EQ(met.faction->name, "Iron Clan");

    // Saved from a chunk after meeting the player, the newer file is the one read.
    met.trust = 2.0f;
    // `met` began as an empty entity and not as one created by the world, so it is marked as a
    // person before the chunk saves it.
    met.kind = EntityKind::Person;
    met.isPerson = true;
    // The chunk keeps the pointer it is given, so it gets a copy on the heap and not the address
    // of the local variable.
    ChunkAt({500, 500}).AddEntity(new Entity(met));
    ASSERT_TRUE(ChunkAt({500, 500}).WriteFiles("test"));
    world.groundChunks.erase({500, 500});
    Entity again;
    EXPECT_FALSE(BringBackStoredPerson(world, again)); // its chunk's creature file holds it
    WriteTextFile(ChunkCreatureFilePath("test", {500, 500}), "NAMES {\n names : [end];\n}\n");
    ASSERT_TRUE(BringBackStoredPerson(world, again));
    EXPECT_EQ(again.uid, 4242);
    // Two files now exist for this uid. The leader file was written before trust was set, so a
    // trust of 2.0 can come only from the newer file in "entities/".
    EXPECT_FLOAT_EQ(again.trust, 2.0f);
}

TEST_F(PeopleTest, NamesFileIsWrittenEvenWithoutPeople) {
    // This chunk has no people. Reading the section must still succeed, so that readers can tell
    // an empty list from a missing file.
    ASSERT_TRUE(ChunkAt({501, 501}).WriteFiles("test"));
    EidDocument names;
    ASSERT_TRUE(Eid::ReadSection("dat/saves/test/entities/names.eid", "NAMES", names, false));
    EXPECT_TRUE(Eid::GetList(names, "names").empty());
}

// The name list is one file shared by the whole save, and adding to it means reading it, extending
// it and writing it back. If two workers did this at once without waiting for each other, the
// later write would drop the names of the earlier one. Thirty rounds give such an overlap many
// chances to happen.
TEST_F(PeopleTest, TwoUnloadWorkersNeverLoseAName) {
    // Each round two chunks with people are written at the same time, as an unload
    // batch does; every uid ever written must be listed at the end.
    std::set<std::string> written;
    int uid = 100;
    for (int round = 0; round < 30; ++round) {
        std::vector<std::shared_ptr<Chunk>> chunks;
        for (ChunkCoord at : {ChunkCoord{500, 500}, ChunkCoord{501, 501}}) {
            auto chunk = std::make_shared<Chunk>(at);
            for (int i = 0; i < 2; ++i) {
                auto* p = new Entity(35, "P" + std::to_string(uid), EntityKind::Person, 1, false,
                                     10, 10, 3, i, nullptr, [] { return 0; });
                p->isPerson = true;
                // Feelings and a name other than "Human" are needed for the person to be written;
                // without them the test would have nothing to lose.
                p->trust = 1.0f;
                // Uids run from 100 to 219, four per round over 30 rounds, with no repeats, so the
                // final list can be compared exactly.
                p->uid = uid++;
                written.insert(std::to_string(p->uid));
                chunk->AddEntity(p);
            }
            chunks.push_back(chunk);
        }
        std::thread a([&] { chunks[0]->WriteFiles("test"); });
        std::thread b([&] { chunks[1]->WriteFiles("test"); });
        // Both threads use `chunks` by reference, so they have to finish before the vector is
        // destroyed at the end of the round.
        a.join();
        b.join();
    }
    EidDocument names;
    ASSERT_TRUE(Eid::ReadSection("dat/saves/test/entities/names.eid", "NAMES", names, false));
    const std::vector<std::string> listed = Eid::GetList(names, "names");
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), written);
    // Comparing sets hides repeats, so the size check adds that no uid is listed twice.
    EXPECT_EQ(listed.size(), written.size());
}

// Creates the factions and people of a new world, checks their files and records, then sends the
// lists through "dat/people.eid" into empty objects and compares. At the end it reads a save
// without the section and one with impossible counts.
TEST_F(PeopleTest, ANewWorldWritesItsLeadersAndNotablePeopleAndSavesItsLists) {
    game.world.saveName = "test";
    std::error_code ec;
    std::filesystem::create_directories("dat/saves/test/entities/leaders", ec);
    ASSERT_FALSE(ec) << ec.message();
    std::filesystem::create_directories("dat/saves/test/entities/unique", ec);
    ASSERT_FALSE(ec) << ec.message();
    CreateFactionsAndPeople(game);
    ASSERT_EQ(game.people.factionNames.size(), 4u);
    // With one leader for each of the 4 factions, 19 names leave 15 other notable people. The file
    // counts below are slightly lower limits, 3 and 13, because files are named by uid and a
    // shared uid means a shared file.
    ASSERT_EQ(game.people.notableNames.size(), 19u);
    auto filesIn = [](const std::string& folder) {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().extension() == ".eid";
        return n;
    };
    // Two draws may give one uid; a repeated name shares its faction record.
    EXPECT_GE(filesIn("dat/saves/test/entities/leaders"), 3);
    EXPECT_GE(filesIn("dat/saves/test/entities/unique"), 13);
    for (size_t i = 0; i < 4; ++i) {
        const Faction* f = game.factions.Find(game.people.factionNames[i]);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->leader.empty());
        EXPECT_EQ(f->enemies.count("Zombie"), 1u);
    }

    // The lists and the factions' sets come back from "dat/people.eid".
    game.people.kills["Zombie"] = 3;
    // A copy of the lists as they were before saving, which the loaded ones are compared with.
    const WorldPeople saved = game.people;
    EidData doc;
    AddWorldPeople(doc, game.people, game.factions);
    WriteTextFile("dat/people.eid", Eid::Serialize(doc));
    // Starts without any factions, so finding the generated ones afterwards shows that reading
    // creates the records and does not just fill existing ones.
    Factions fresh;
    WorldPeople back;
    ReadWorldPeople("dat/people.eid", back, fresh);
    EXPECT_EQ(back.factionNames, saved.factionNames);
    EXPECT_EQ(back.notableNames, saved.notableNames);
    EXPECT_EQ(back.kills, saved.kills);
    for (const std::string& name : saved.factionNames) {
        ASSERT_TRUE(fresh.Find(name));
        EXPECT_EQ(fresh.Find(name)->enemies, game.factions.Find(name)->enemies);
        EXPECT_EQ(fresh.Find(name)->allies, game.factions.Find(name)->allies);
        EXPECT_EQ(fresh.Find(name)->leader, game.factions.Find(name)->leader);
    }

    // An older save without the section gives empty lists; wild counts read nothing.
    WriteTextFile("dat/old.eid", "STATS {\n health : 100.0;\n}\n");
    // `back` still holds the lists from the previous read, so this also checks that old contents
    // are cleared when the section is missing.
    ReadWorldPeople("dat/old.eid", back, fresh);
    EXPECT_TRUE(back.factionNames.empty() && back.notableNames.empty() && back.kills.empty());
    // The counts come from a file and need not match what follows them. Neither a huge nor a
    // negative count may decide by itself how much is reserved or read.
    WriteTextFile("dat/wild.eid", "PEOPLE {\n factionCount : 2000000000;\n nameCount : -5;\n}\n");
    ReadWorldPeople("dat/wild.eid", back, fresh);
    EXPECT_TRUE(back.factionNames.empty() && back.notableNames.empty());
}

TEST_F(PeopleTest, AFollowerCrossesTheChunkEdgeBehindThePlayer) {
    // The player stands in the chunk to the right, near its left edge; the follower
    // walks over the edge after it and stays a follower while calm.
    world.currentChunk = {500, 501};
    // With chunks 30 tiles wide, the player at y 2 of the right chunk is 8 tiles from the follower
    // at y 24 of the left one. Stopping next to the player at y 1 takes 7 steps, so 12 ticks leave
    // some to spare and also show that the follower then stays put.
    game.player.x_pos = 10;
    game.player.y_pos = 2;
    Entity* p = Person(10, 24, "Fenn");
    p->behaviour = Behaviour::Follow;
    p->trust = 1.0f;
    world.draw = [] { return 9; }; // never the chance to act at random: followers act anyway
    for (int tick = 0; tick < 12; ++tick) {
        world.TickChunkEntities(ChunkAt({500, 500}));
        world.TickChunkEntities(ChunkAt({500, 501}));
    }
    // Checks that the follower was moved and not copied: gone from the left chunk and present once
    // in the right one. The same object changes chunks, which is why `p` can still be used below.
    ASSERT_TRUE(ChunkAt({500, 500}).entities.empty());
    ASSERT_EQ(ChunkAt({500, 501}).entities.size(), 1u);
    EXPECT_EQ(p->behaviour, Behaviour::Follow);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 1); // next to the player, not on it
    // An angry follower stops following and hunts.
    p->happy = -4.0f;
    world.TickChunkEntities(ChunkAt({500, 501}));
    EXPECT_EQ(p->behaviour, Behaviour::Hunter);
}

TEST_F(PeopleTest, TheFarmerFetchesTomatoesAndPlantsSeeds) {
    Chunk& chunk = ChunkAt({500, 500});
    Entity* farmer = Person(17, 19, "Farmer");
    farmer->behaviour = Behaviour::Work;
    // The field is 3 by 3 tiles of soil, directly beside the farmer, who stands just outside it at
    // (17, 19).
    std::vector<LocalPos> field;
    for (int x = 16; x <= 18; ++x)
        for (int y = 20; y <= 22; ++y) {
            field.push_back({x, y});
            chunk.tiles[x][y].Become(game.tileRegistry.tiles["TILE_SOIL"]);
            chunk.tiles[x][y].id = TileId::Soil;
        }
    world.GiveFarmerTasks(*farmer, field);
    ASSERT_EQ(farmer->tasks.size(), 2u);
    // The tomato is placed after the tasks were given, so the farmer has to notice it while
    // working and cannot have it stored in the task from the start.
    Tile& ripe = chunk.tiles[18][22];
    ripe.hasItem = true;
    ripe.itemName = "TOMATO";
    world.draw = [] { return 5; };
    // Twenty actions are enough to fetch the tomato and plant all nine cells, walking included.
    for (int action = 0; action < 20; ++action) farmer->Act(world, chunk);
    // The tomato was picked and every cell of the field has seeds.
    ASSERT_EQ(farmer->items.size(), 1u);
    // The tomato is the one thing carried; the seeds go onto the field without appearing in the
    // farmer's items.
    EXPECT_EQ(farmer->items[0].id, "TOMATO");
    for (const LocalPos& cell : field) {
        // This includes (18, 22), where the tomato lay: the cell has to be emptied first and
        // planted afterwards, because a tile holds one item.
        EXPECT_TRUE(chunk.At(cell).hasItem) << cell.first << "," << cell.second;
        EXPECT_EQ(chunk.At(cell).itemName, "TOMATO_SEEDS");
    }
    EXPECT_EQ(farmer->behaviour, Behaviour::Work);
}

} // namespace
