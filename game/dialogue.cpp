/*
 * Fills the table of spoken lines from the dialogue files. Load walks a fixed table of list names
 * and files, reading each list from the section of the same name. A bad size is reported and skips
 * only that list, so the others still load.
 */
#include "dialogue.h"

#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

// Two lists share each file, told apart by section name.
const DialogueListFile kDialogueListFiles[8] = {
    {"FARMER_CALM", "dialogue/dialogue_calm.eid"},
    {"WANDERER_CALM", "dialogue/dialogue_calm.eid"},
    {"HAPPY_WANDERER", "dialogue/dialogue_happy.eid"},
    {"ANGRY_WANDERER", "dialogue/dialogue_happy.eid"},
    {"AFRAID_WANDERER", "dialogue/dialogue_fear.eid"},
    {"BRAVE_WANDERER", "dialogue/dialogue_fear.eid"},
    {"TRUST_WANDERER", "dialogue/dialogue_trust.eid"},
    {"UNTRUST_WANDERER", "dialogue/dialogue_trust.eid"},
};

void Dialogue::Load() {
    for (const DialogueListFile& entry : kDialogueListFiles) {
        std::vector<std::string>& lines = lists[entry.list];
        // Cleared before the size checks, so a refused list ends up empty on a reload too.
        lines.clear();
        EidDocument doc;
        Eid::ReadSection(entry.file, entry.list, doc, true);
        LOG(entry.file, kLogGrey);
        const int size = Eid::GetInt(doc, "size");
        if (size < 1) {
            LOG("'" + std::string(entry.list) + "' size is invalid. (" + std::to_string(size) + ")",
                kLogRed);
            continue;
        }
        if (size > 49) {
            LOG("'" + std::string(entry.list) + "' size is too large. (" + std::to_string(size) +
                    ")",
                kLogRed);
            continue;
        }
        // Keys count from 1 but the vector from 0: size 3 puts keys "1" to "3" at indices 0 to 2.
        for (int i = 1; i <= size; ++i) lines.push_back(Eid::GetString(doc, std::to_string(i)));
    }
    LOG("Finished loading dialogue!", kLogGreen);
}
