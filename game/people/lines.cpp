/*
 * Turns a person's quest, feelings, faction and memories into the words the player reads.
 * RefreshLine starts from a map tile, may store a rumour, and otherwise hands over to ChooseLine,
 * which tries the quest first, then mood. Both leave their result in person.line, and a choice
 * that finds no text keeps the previous one. RememberMeLine is a separate path that reads the
 * memories and returns its answer without touching person.line.
 */
#include "people/lines.h"

#include <algorithm>
#include <cmath>

#include "dialogue.h"
#include "entities/faction.h"
#include "game.h"
#include "items/item_registry.h"
#include "people/world_people.h"

namespace {

// A line of the named list: index draw mod n, kept inside the list's real length.
// False when the list is missing or empty.
bool LineFrom(Entity& person, const Dialogue& dialogue, const char* list, int n, RandomDraw& draw) {
    const auto found = dialogue.lists.find(list);
    if (found == dialogue.lists.end() || found->second.empty()) return false;
    const int size = static_cast<int>(found->second.size());
    // The smaller of n and the list's size bounds the draw: with n = 8, a list of 5 gives 0..4,
    // while a list of 12 uses only its first 8 entries.
    const int index = PositiveMod(draw(), std::min(n, size));
    person.line = found->second[static_cast<size_t>(index)];
    return true;
}

const char* MemoryWords(int32_t type) {
    switch (type) {
    case MemoryType::Traded: return "traded with you for a ";
    case MemoryType::Talked: return "talked to you about ";
    case MemoryType::Saw: return "saw you ";
    case MemoryType::Helped: return "was helped by you ";
    case MemoryType::Attacked: return "was attacked by you";
    // Memory types come back from person files as plain integers, so an unknown one still needs
    // words that fit after "I ".
    default: return "remember you ";
    }
}

} // namespace

float StrongestFeeling(const Entity& p) {
    // Signs are dropped: trust -3, fear 1, happy 2 gives 3. The result is an exact copy of one
    // magnitude, which ChooseLine relies on when it compares with ==.
    return std::max({std::fabs(p.trust), std::fabs(p.fear), std::fabs(p.happy)});
}

std::string QuestLine(const Entity& person, const ItemRegistry* items) {
    const std::string line = "Hey, would you be able to help me out? I need you to ";
    // Kill is the only kind with its own wording; any other kind is phrased as fetching an item.
    if (person.questType == QuestKind::Kill) return line + "kill a " + person.questTarget + ".";
    std::string item = person.questTarget;
    if (items) {
        const auto found = items->items.find(item);
        // An unknown item, or one without a name, is called by the raw target text.
        if (found != items->items.end() && !found->second.name.empty())
            item = found->second.DisplayName();
    }
    return line + "find me a " + item + ".";
}

void ChooseLine(Entity& person, const Dialogue& dialogue, RandomDraw draw,
                const ItemRegistry* items) {
    // Someone out for a fight with the player asks no favours of them.
    if (person.questTarget != "nthng" && !person.Threatening()) {
        person.line = QuestLine(person, items);
        return;
    }
    const float m = StrongestFeeling(person);
    if (m < 2.0f) {
        // A person without a faction gets "", which matches neither branch, so a calm one keeps
        // its line.
        const std::string faction = person.faction ? person.faction->name : "";
        if (faction == FactionName::kHuman)
            LineFrom(person, dialogue, "WANDERER_CALM", 8, draw);
        else if (faction == "Farmer")
            LineFrom(person, dialogue, "FARMER_CALM", 4, draw);
        return;
    }
    const char* list;
    // Exact float comparison works here because m is one of these same magnitudes. The order
    // settles ties: happy -3 with trust 3 picks ANGRY_WANDERER. As m is at least 2, the matching
    // feeling is not zero and its sign decides the list.
    if (std::fabs(person.happy) == m)
        list = person.happy > 0.0f ? "HAPPY_WANDERER" : "ANGRY_WANDERER";
    else if (std::fabs(person.trust) == m)
        list = person.trust > 0.0f ? "TRUST_WANDERER" : "UNTRUST_WANDERER";
    else
        list = person.fear > 0.0f ? "AFRAID_WANDERER" : "BRAVE_WANDERER";
    LineFrom(person, dialogue, list, 4, draw);
}

std::string Rumour(const WorldPeople& people, RandomDraw draw) {
    // The first draw picks the kind of rumour and the second the entry. An empty list gives ""
    // without trying the other kind, and is checked before its size is used as a modulus.
    if (PositiveMod(draw(), 2) == 0) {
        if (people.notableNames.empty()) return "";
        const int i = PositiveMod(draw(), static_cast<int>(people.notableNames.size()));
        return "Have you heard about " + people.notableNames[static_cast<size_t>(i)] + "?";
    }
    if (people.factionNames.empty()) return "";
    const int i = PositiveMod(draw(), static_cast<int>(people.factionNames.size()));
    return "Have you heard about the group calling themselves '" +
           people.factionNames[static_cast<size_t>(i)] + "'?";
}

void RefreshLine(Game& game, LocalPos local, RandomDraw draw) {
    Tile* tile = game.world.GetTile(local);
    if (!tile || !tile->entity) return;
    Entity& person = *tile->entity;
    if (!person.isPerson || !person.Alive()) return;
    if (PositiveMod(draw(), 10) == 4) {
        const std::string rumour = Rumour(game.people, draw);
        // With no rumour to tell, control falls through to ChooseLine, after the draws above have
        // already been spent.
        if (!rumour.empty()) {
            person.line = rumour;
            return;
        }
    }
    ChooseLine(person, game.dialogue, draw, &game.itemRegistry);
}

std::vector<std::string> MemorySentences(const Entity& person) {
    std::vector<std::string> told;
    std::vector<std::string> sentences;
    for (const Memory& memory : person.memories) {
        // Only the text is compared, not the type: two memories about the same thing give one
        // sentence, worded by the earlier one's type.
        if (std::find(told.begin(), told.end(), memory.text) != told.end()) continue;
        told.push_back(memory.text);
        sentences.push_back(std::string("I ") + MemoryWords(memory.type) + memory.text);
    }
    // Every sentence but the last leads on to the next one. (A repeated memory at the
    // end of the list is skipped, so the ending goes by the sentences, not the memories.)
    for (size_t i = 0; i < sentences.size(); ++i)
        sentences[i] += i + 1 == sentences.size() ? "." : ", and ";
    return sentences;
}

std::string RememberMeLine(const Entity& person) {
    const std::vector<std::string> sentences = MemorySentences(person);
    if (sentences.empty()) return "You don't look familiar.";
    std::string line = "Yeah, I remember you. ";
    // No separator is added, since each sentence already ends in ", and " or ".".
    for (const std::string& s : sentences) line += s;
    return line;
}
