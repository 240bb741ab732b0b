#pragma once
// Watching for danger the player must not miss while the world runs: a threatening
// creature (hostile or hunting the player) that has just come into the cells the map
// shows, or a blow taken. The game screen asks once a frame; the world pauses for
// what it finds (when the player wants that) and a travel stops.
//
//     const std::string danger = dangerWatch.Look(game); // "Zombie comes into view"

#include <set>
#include <string>

class Game;
struct Entity;

class DangerWatch {
  public:
    // Health lost at once beyond this is a blow (a creature, a trap); the vital
    // signs take one point at a time and are not danger that appears.
    static constexpr float kHurtAbove = 1.0f;

    // What appeared since the last look: "<Name> comes into view" for a threatening
    // creature that was not in view then, "You are hurt" for a blow taken; empty when
    // nothing did.
    std::string Look(Game& game);
    // A threatening creature was in view at the last look.
    bool SeesDanger() const { return !inView.empty(); }
    // A game starts: nothing has been seen yet.
    void Reset() {
        inView.clear();
        health = -1.0f;
    }

  private:
    std::set<const Entity*> inView; // the threatening creatures in view at the last look
    float health = -1.0f;           // the player's health at the last look (-1: none yet)
};
