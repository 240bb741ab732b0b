#pragma once
// Saving without a hitch. A save is taken as a snapshot on the game thread (the save
// document and the bytes of every ground chunk in memory or held after leaving the
// 3 x 3 block, with the kept chunks above and below them, a few milliseconds) and
// written by a worker thread while play goes on.
// The files are staged and made the save in one step (save/save_commit.h), after the
// backup of the old "save.eid": a crash at any moment loads the old save or the new
// one whole, each with every chunk it has seen. The autosave clock decides when the
// game saves itself: every few minutes of play, and soon after the player takes the
// stairs.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "map/chunk.h"
#include "save/player_settings.h"
#include "save/save_commit.h"
#include "tembrix/objects/tokenizer.h"

class World;
struct Player;
struct Inventory;
struct Crafting;

// One consistent moment of a game, ready to be written from any thread.
struct SaveSnapshot {
    std::string saveName;
    EidData document; // "save.eid"
    struct ChunkBytes {
        ChunkCoord coordinate{0, 0};
        int32_t level = Level::Ground;
        std::vector<PersonRecord> people;
        std::string bytes;     // the chunk file
        std::string creatures; // the chunk's creature file
    };
    // Every ground chunk in memory or held, in table order, each followed by its kept
    // chunks of the other levels (World::KeptLevelChunks).
    std::vector<ChunkBytes> chunks;
    std::string log;                // "log.txt": the newest lines of the action log
    // The chunks held after leaving the 3 x 3 block that this snapshot holds: once it
    // has been made the save, they may leave memory.
    HeldChunkList held;
};

// Takes the snapshot (game thread).
SaveSnapshot TakeSnapshot(const Player& player, const Inventory& inventory,
                          const Crafting& crafting, const PlayerSettings& settings,
                          const World& world);
// Writes a snapshot: every chunk's people, then the chunk and creature files and
// "save.eid" staged, the backup rotation, and the commit. Not made, and why, when a
// file could not be written (the old save then stays whole).
SaveResult WriteSnapshot(const SaveSnapshot& snapshot);

// A background save that has finished: how it went and the held chunks it wrote.
struct FinishedSave {
    SaveResult result;
    HeldChunkList held;
};

// Writes snapshots on a worker thread, one at a time.
class BackgroundSave {
  public:
    BackgroundSave() = default;
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;
    ~BackgroundSave() { Wait(); }
    // Starts writing the snapshot, after waiting for any write still running.
    void Start(SaveSnapshot snapshot);
    // Waits until no write is running. Anything else that writes the same files
    // (unloading chunks, a save on the game thread) calls this first. The result of
    // the write stays for TakeFinished.
    void Wait();
    // A write is still running.
    bool Busy() const { return worker.joinable() && !finished.load(); }
    // The result of the last finished write (true before any).
    bool LastSucceeded() const { return last.made; }
    // The write that finished since the last call, once; nothing while one runs.
    std::optional<FinishedSave> TakeFinished();
    // Called on the writer's thread once a write has finished (the application wakes
    // its resting frame cycle with it, so the result is seen at once); may be empty.
    std::function<void()> onFinished;

  private:
    std::thread worker;
    std::atomic<bool> finished{true};
    // Written by the worker before `finished`, read by the game thread after it.
    SaveResult last;
    HeldChunkList running; // the held chunks of the write running or last finished
    bool unreported = false;
};

// The game thread takes the result of a finished background save: a save that was
// made lets the held chunks it wrote leave memory. Returns that result, if any.
std::optional<FinishedSave> SettleBackgroundSave(World& world, BackgroundSave& writer);

// The autosave clock: counts play time and says when the game is due to save itself.
class AutosaveClock {
  public:
    // The intervals a player can choose, in minutes; 0 is off.
    static constexpr int kChoices[] = {0, 2, 5, 10};
    static constexpr int kDefaultMinutes = 5;
    // A stored setting that is none of the choices falls back to the default.
    static int ValidMinutes(int minutes);

    // Adds a frame of play.
    void Advance(double ms) { playedMs += ms; }
    // The player went up or down stairs: save at the next chance.
    void Request() { requested = true; }
    // True when a save is due under the interval (minutes, 0 = off).
    bool Due(int minutes) const;
    // A save was made (by the clock or by the player): count from here.
    void Restart() {
        playedMs = 0.0;
        requested = false;
    }
    double PlayedMs() const { return playedMs; }

  private:
    double playedMs = 0.0;
    bool requested = false;
};
