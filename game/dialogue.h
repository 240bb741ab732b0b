#pragma once
// The lines people say, by list name ("WANDERER_CALM", ...), read at start-up.

#include <map>
#include <string>
#include <vector>

class Dialogue {
  public:
    std::map<std::string, std::vector<std::string>> lists;

    // Reads every list from its dialogue file. A list whose size is outside 1..49 is
    // reported and left empty.
    void Load();
};

// The dialogue lists in load order with the file (under the data folder) of each.
struct DialogueListFile {
    const char* list;
    const char* file;
};
extern const DialogueListFile kDialogueListFiles[8];
