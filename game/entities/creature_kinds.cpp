#include "entities/creature_kinds.h"

#include <cctype>

#include "entities/entity.h"

const std::vector<CreatureKind>& CreatureKinds() {
    static const std::vector<CreatureKind> kinds = [] {
        std::vector<CreatureKind> k(8);
        k[0] = {EntityKind::Zombie, "Zombie", "ent_zombie", "", {0.0f, 1.0f, 0.0f}, 15, 8,
                Behaviour::Hunter, true, 7, "Zombie", {"OLD_CLOTH", "GUTS"},
                {"dat/sounds/zombie_idle_1.mp3", "dat/sounds/zombie_idle_2.mp3"},
                "dat/sounds/zombie_angry.mp3", true, true};
        k[1] = {EntityKind::Chicken, "Chicken", "ent_chicken", "", {1.0f, 1.0f, 1.0f}, 10, 1,
                Behaviour::Wander, false, 5, "Wildlife", {"MEAT"}, {}, "", true, true};
        // A person's behaviour and faction are chosen by whoever makes it; these are
        // those of a calm wanderer.
        k[2] = {EntityKind::Person, "Human", "ent_human", "ent_bandit", {1.0f, 1.0f, 1.0f}, 35,
                10, Behaviour::Calm, false, 10, "Human_W", {"BITS"}, {}, ""};
        k[3] = {EntityKind::Frog, "Frog", "ent_frog", "", {0.0f, 0.7f, 0.0f}, 10, 1,
                Behaviour::Wander, false, 5, "Wildlife", {"LEATHER", "MEAT"},
                {"dat/sounds/frog.mp3"}, "", true, true};
        k[4] = {EntityKind::Cat, "Cat", "ent_cat", "", {1.0f, 1.0f, 1.0f}, 10, 1,
                Behaviour::Wander, false, 5, "Wildlife", {"MEAT"}, {"dat/sounds/cat.mp3"}, "",
                true, true};
        k[5] = {EntityKind::Bull, "Bull", "ent_cow", "", {0.57f, 0.3f, 0.0f}, 40, 15,
                Behaviour::Hunter, false, 5, "Wildlife", {"LEATHER", "BULL_HORN", "MEAT"}, {}, "",
                true, true};
        k[6] = {EntityKind::Finder, "Finder", "ent_finder", "", {1.0f, 1.0f, 1.0f}, 15, 25,
                Behaviour::Calm, false, 3, "Takers", {"CRYSTAL", "SCRAP", "GUTS"}, {}, ""};
        k[7] = {EntityKind::Taker, "Taker", "ent_taker", "", {1.0f, 1.0f, 1.0f}, 15, 25,
                Behaviour::Calm, false, 3, "Takers", {}, {}, "", false};
        return k;
    }();
    return kinds;
}

const CreatureKind* FindCreatureKind(int32_t kind) {
    for (const CreatureKind& record : CreatureKinds())
        if (record.kind == kind) return &record;
    return nullptr;
}

const CreatureKind* FindCreatureKindNamed(const std::string& name) {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(name);
    for (const CreatureKind& record : CreatureKinds())
        if (lower(record.name) == wanted) return &record;
    return nullptr;
}
