/*
 * Names the files a chunk is saved in and does the part of saving that touches engine timers. Both
 * relative paths build on one stem, and the full paths put the save folder in front, so readers
 * and writers that use them agree on the location. Save ends the colour tweens before it calls
 * WriteFiles.
 */
#include "map/chunk.h"

#include <string>

#include "save/save_folder.h"

namespace {

bool InFileNameRange(int32_t v) {
    return v >= 100 && v <= 999;
}

} // namespace

ItemContainer* Chunk::NewContainer(int capacity) {
    // Each container is a separate heap object, so pointers held by cells stay valid when this
    // vector grows.
    containers.push_back(std::make_unique<ItemContainer>());
    containers.back()->capacity = capacity;
    return containers.back().get();
}

void Chunk::StopColorTweens() {
    for (auto& row : tiles)
        for (Tile& tile : row) tile.StopColorTween();
}

bool Chunk::Save(const std::string& saveName, const TileRegistry* definitions) {
    // Tile records copy each cell's current colour, so the tweens must end before the write.
    StopColorTweens();
    return WriteFiles(saveName, definitions);
}

std::string ChunkFileStem(ChunkCoord coordinate) {
    const std::string x = std::to_string(coordinate.first);
    const std::string y = std::to_string(coordinate.second);
    // Inside 100..999 both numbers have three digits, so running them together is
    // unambiguous; elsewhere (12, 3) and (1, 23) would both read "123".
    if (InFileNameRange(coordinate.first) && InFileNameRange(coordinate.second)) return x + y;
    // Three-digit pairs never contain "_", so the two forms cannot collide: (99, 500) gives
    // "99_500".
    return x + "_" + y;
}

std::string EntitiesFolder(const std::string& saveName) {
    // No separator is added, so the save folder's path must already end in one.
    return Saves::SaveFolderPath(saveName) + "entities/";
}

namespace {

// The name of a level other than the ground, as its files carry it.
const char* LevelFileName(int32_t onLevel) {
    // Ground would also read "upstairs" here, so callers test for it first.
    return onLevel == Level::Underground ? "underground" : "upstairs";
}

} // namespace

std::string ChunkFileRelative(ChunkCoord coordinate, int32_t onLevel) {
    const std::string folder =
        onLevel == Level::Ground ? "map/" : std::string("map/") + LevelFileName(onLevel) + "/";
    return folder + ChunkFileStem(coordinate) + ".chunk";
}

std::string CreatureFileRelative(ChunkCoord coordinate, int32_t onLevel) {
    const std::string lead =
        onLevel == Level::Ground ? "" : std::string(LevelFileName(onLevel)) + "_";
    return "entities/" + lead + ChunkFileStem(coordinate) + ".eid";
}

std::string ChunkFilePath(const std::string& saveName, ChunkCoord coordinate, int32_t onLevel) {
    return Saves::SaveFolderPath(saveName) + ChunkFileRelative(coordinate, onLevel);
}

std::string ChunkCreatureFilePath(const std::string& saveName, ChunkCoord coordinate,
                                  int32_t onLevel) {
    return Saves::SaveFolderPath(saveName) + CreatureFileRelative(coordinate, onLevel);
}
