#include "save/autosave.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "entities/entity_file.h"
#include "game.h"
#include "map/chunk_file.h"
#include "map/world.h"
#include "save/backups.h"
#include "save/save_commit.h"
#include "save/save_folder.h"
#include "save/save_game.h"
#include "tembrix/core/files.h"
#include "tembrix/core/log.h"
#include "tembrix/core/stopwatch.h"

SaveSnapshot TakeSnapshot(const Player& player, const Inventory& inventory,
                          const Crafting& crafting, const PlayerSettings& settings,
                          const World& world) {
    SaveSnapshot snapshot;
    snapshot.saveName = world.saveName;
    snapshot.document = BuildSaveDocument(player, inventory, crafting, settings, world);
    snapshot.chunks.reserve(world.groundChunks.size() + world.leftChunks.size());
    const auto take = [&](ChunkCoord coordinate, const Chunk& chunk, int32_t onLevel) {
        SaveSnapshot::ChunkBytes& out = snapshot.chunks.emplace_back();
        out.coordinate = coordinate;
        out.level = onLevel;
        out.people = chunk.PeopleToSave();
        out.creatures = CreatureFileText(chunk.entities);
        out.bytes = ChunkFileBytes(chunk, world.game ? &world.game->tileRegistry : nullptr);
    };
    for (const ChunkTable* table : {&world.groundChunks, &world.leftChunks})
        for (const auto& [coordinate, chunk] : *table) {
            take(coordinate, *chunk, Level::Ground);
            for (const auto& [onLevel, other] :
                 world.KeptLevelChunks(coordinate, table == &world.leftChunks))
                take(coordinate, *other, onLevel);
        }
    snapshot.held = world.HeldList();
    if (world.game) snapshot.log = world.game->actionLog.SavedText();
    return snapshot;
}

SaveResult WriteSnapshot(const SaveSnapshot& snapshot) {
    if (!Saves::IsValidSaveName(snapshot.saveName)) return SaveResult::Failed(EINVAL);
    const std::string folder = Saves::SaveFolderPath(snapshot.saveName);
    // Person files hold what people remember of the player (never an item), and
    // their list is shared by every chunk: they are written in place, before the
    // save is made, all at once, so the list is written at most once (when it grew).
    std::vector<PersonRecord> people;
    for (const SaveSnapshot::ChunkBytes& chunk : snapshot.chunks)
        people.insert(people.end(), chunk.people.begin(), chunk.people.end());
    if (!people.empty()) SavePeople(snapshot.saveName, people);
    SaveCommit::Transaction save(folder);
    for (const SaveSnapshot::ChunkBytes& chunk : snapshot.chunks) {
        save.Stage(CreatureFileRelative(chunk.coordinate, chunk.level), chunk.creatures);
        save.Stage(ChunkFileRelative(chunk.coordinate, chunk.level), chunk.bytes);
    }
    save.Stage(kSavedLogFile, snapshot.log);
    save.Stage("save.eid", Eid::Serialize(snapshot.document));
    // The backup is taken before the commit: a crash after it leaves a backup equal to
    // the live file, which loses nothing. A save that could not be staged keeps the
    // backups as they are.
    if (save.Staged()) Backups::Rotate(folder);
    if (!save.Commit()) return SaveResult::Failed(save.Error());
    LOG("Wrote to file " + Backups::SaveFilePath(folder), kLogGreen);
    return SaveResult{};
}

void BackgroundSave::Start(SaveSnapshot snapshot) {
    Wait();
    running = snapshot.held;
    unreported = false;
    finished = false;
    LOG("Now saving...", kLogGreen);
    worker = std::thread([this, snapshot = std::move(snapshot)] {
        const tembrix::Stopwatch watch;
        last = WriteSnapshot(snapshot);
        // Logged by the writer: the line tells how long the disk took, as a save on the
        // game thread does.
        LogSaveEnd(last, watch.Ms());
        finished = true;
        if (onFinished) onFinished();
    });
}

void BackgroundSave::Wait() {
    if (!worker.joinable()) return;
    worker.join();
    unreported = true;
}

std::optional<FinishedSave> BackgroundSave::TakeFinished() {
    if (Busy()) return std::nullopt;
    Wait();
    if (!unreported) return std::nullopt;
    unreported = false;
    return FinishedSave{last, running};
}

std::optional<FinishedSave> SettleBackgroundSave(World& world, BackgroundSave& writer) {
    std::optional<FinishedSave> done = writer.TakeFinished();
    if (done && done->result) world.ReleaseLeftChunks(done->held);
    return done;
}

int AutosaveClock::ValidMinutes(int minutes) {
    const auto* end = std::end(kChoices);
    // A stored 3 becomes 5, while 0 is a choice and stays off.
    return std::find(std::begin(kChoices), end, minutes) != end ? minutes : kDefaultMinutes;
}

bool AutosaveClock::Due(int minutes) const {
    // Off also holds back a stairs request. Otherwise 5 minutes means 300000 ms of play.
    if (minutes <= 0) return false;
    return requested || playedMs >= minutes * 60000.0;
}
