#pragma once
// Helpers for reading content records that never stop the game: a malformed or
// missing value is reported in the engine log naming the file, the record and the
// key, and the caller gets a documented fallback.

#include <string>

#include "tembrix/objects/tokenizer.h"

// Where a value comes from: file (relative to the data folder), record kind
// ("tile", "item", ...) and record name.
struct ContentSource {
    std::string file;
    std::string kind;
    std::string name;
};

// Logs "Content error in <file>, <kind> <name>, key '<key>': <what>" in red.
void ReportContentError(const ContentSource& source, const std::string& key,
                        const std::string& what);

// A required bool ("true", "false", "1" or "0"); anything else is reported and false.
bool ReadRequiredBool(const EidDocument& doc, const std::string& key, const ContentSource& source);
// An optional bool: false, without a report, when absent or malformed.
bool ReadOptionalBool(const EidDocument& doc, const std::string& key);
// A required integer; a missing or non-numeric value is reported and gives `fallback`.
int ReadRequiredInt(const EidDocument& doc, const std::string& key, const ContentSource& source,
                    int fallback);

// Base-10 integer at the start of `text` (leading blanks and a sign allowed, trailing
// characters ignored, as the data files write "2.5" for 2). False when `text` does
// not start with a number or it is out of the int range.
bool ParseLeadingInt(const std::string& text, int& out);
// Decimal number at the start of `text`; false when there is none or it overflows.
bool ParseLeadingFloat(const std::string& text, float& out);
