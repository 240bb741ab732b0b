#pragma once
// People on disk. A person who matters (a leader, or someone named who has feelings
// about the player) has a person file "entities/" + uid + ".eid" and is listed by uid
// in "entities/names.eid", so a later chunk can bring that person back. A person
// living in a chunk also keeps its whole state (line, trade offer, quest, memories
// with their mood changes, relations, tasks) in its chunk's creature file.

#include <string>
#include <vector>

#include "entities/entity.h"
#include "map/chunk.h"
#include "random.h"

struct EidData;
struct EidDocument;
class World;

// Memory texts are list entries, which cannot hold blanks: blanks are written as "_"
// and read back as blanks.
std::string MemoryTextForFile(const std::string& text);
std::string MemoryTextFromFile(const std::string& text);

// What the person file of this person holds.
PersonRecord RecordOf(const Entity& person);
// The person file's one section (named by uid), keys in their fixed order, then the
// quest keys.
EidData PersonFileData(const PersonRecord& record);
// Writes folder + uid + ".eid" (leaders and notable people of a new world).
bool WritePersonFile(const std::string& folder, const Entity& person);

// Brings back a stored person of the world's save into `person`: a uid picked
// uniformly among those in "names.eid" and the leaders and notable people of the new
// world not yet met ("entities/leaders/", "entities/unique/") who are not already
// walking around in a chunk in memory and whom no creature file of the save holds
// (reading that chunk again would bring them back there too), and whose file has
// health above 0. A save being written is waited for first, so the pick never depends
// on how far the writer had come. Its name, health,
// behaviour, faction, damage, feelings and quest come from the file, and its memories come back as
// permanent memories with no mood change. False (person untouched) when none can come back.
bool BringBackStoredPerson(World& world, Entity& person);

// A person's state beyond what every creature keeps, as written in its chunk's
// creature file.
struct PersonDetails {
    bool present = false; // the creature file had these keys
    std::string line = "...";
    std::string tradeWants = "nthng";
    std::string tradeGives = "nthng";
    QuestKind questType = QuestKind::Kill;
    std::string questTarget = "nthng";
    int32_t questKills = 0;
    std::vector<Memory> memories;
    std::vector<std::pair<int32_t, Relation>> relations;
    std::vector<Task> tasks;
    std::vector<std::string> problems; // what was damaged and how it was read
};

// Adds the person's details to its section of a creature file.
void AddPersonDetails(EidData& data, const std::string& section, const Entity& person);
// Reads them back; damaged entries are skipped and counts bounded.
PersonDetails ReadPersonDetails(const EidDocument& doc);
// Gives a person read from a creature file its details.
void ApplyPersonDetails(Entity& person, const PersonDetails& details);
