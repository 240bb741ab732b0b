#include "save/autosave.h"

#include <algorithm>
#include <filesystem>

#include "entities/entity_file.h"
#include "map/chunk_file.h"
#include "map/world.h"
#include "save/backups.h"
#include "save/save_folder.h"
#include "save/save_game.h"
#include "tembrix/core/files.h"
#include "tembrix/core/log.h"

SaveSnapshot TakeSnapshot(const Player& player, const Inventory& inventory,
                          const Crafting& crafting, const PlayerSettings& settings,
                          const World& world) {
    SaveSnapshot snapshot;
    snapshot.saveName = world.saveName;
    snapshot.document = BuildSaveDocument(player, inventory, crafting, settings, world);
    snapshot.chunks.reserve(world.groundChunks.size());
    for (const auto& [coordinate, chunk] : world.groundChunks) {
        SaveSnapshot::ChunkBytes& out = snapshot.chunks.emplace_back();
        out.coordinate = coordinate;
        out.people = chunk->PeopleToSave();
        out.creatures = CreatureFileText(chunk->entities);
        out.bytes.reserve(kChunkSize * kChunkSize * 48);
        for (const auto& row : chunk->tiles)
            for (const Tile& tile : row) AppendTileRecord(out.bytes, RecordFromTile(tile));
    }
    return snapshot;
}

bool WriteSnapshot(const SaveSnapshot& snapshot) {
    if (!Saves::IsValidSaveName(snapshot.saveName)) return false;
    bool chunksWritten = true;
    for (const SaveSnapshot::ChunkBytes& chunk : snapshot.chunks) {
        if (!chunk.people.empty()) SavePeople(snapshot.saveName, chunk.people);
        std::error_code ec;
        std::filesystem::create_directories(EntitiesFolder(snapshot.saveName), ec);
        const std::string creatures = ChunkCreatureFilePath(snapshot.saveName, chunk.coordinate);
        if (!WriteFileAtomically(creatures, chunk.creatures, false)) {
            LOG("Could not write creature file " + creatures, kLogRed);
            chunksWritten = false;
        }
        const std::string path = ChunkFilePath(snapshot.saveName, chunk.coordinate);
        if (!WriteFileAtomically(path, chunk.bytes, false)) {
            LOG("Could not write chunk file " + path, kLogRed);
            chunksWritten = false;
        }
    }
    // Without every chunk on disk the new "save.eid" could stand the player on a
    // chunk that is missing: keep the old one.
    if (!chunksWritten) return false;
    const std::string folder = Saves::SaveFolderPath(snapshot.saveName);
    Backups::Rotate(folder);
    return Eid::WriteFile(Backups::SaveFilePath(folder), snapshot.document, true);
}

void BackgroundSave::Start(SaveSnapshot snapshot) {
    Wait();
    finished = false;
    worker = std::thread([this, snapshot = std::move(snapshot)] {
        succeeded = WriteSnapshot(snapshot);
        finished = true;
    });
}

void BackgroundSave::Wait() {
    if (worker.joinable()) worker.join();
}

int AutosaveClock::ValidMinutes(int minutes) {
    const auto* end = std::end(kChoices);
    return std::find(std::begin(kChoices), end, minutes) != end ? minutes : kDefaultMinutes;
}

bool AutosaveClock::Due(int minutes) const {
    if (minutes <= 0) return false;
    return requested || playedMs >= minutes * 60000.0;
}
