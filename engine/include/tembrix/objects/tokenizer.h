#pragma once
// EID: the plain-text format of all content and saved games. Files hold named
// sections of "key : value;" entries whose values are bare words, quoted strings or
// bracketed lists. Reading yields raw value texts; typed getters convert on demand.
// Writing goes through EidData, serialised in a fixed layout.

#include <map>
#include <string>
#include <vector>

struct EidDocument {
    std::string name;
    std::map<std::string, std::string> values; // the last value of each key
    // Every value of each key the section gives more than once, in file order (a saved
    // inventory holding two entries of one item writes that item's keys twice).
    std::map<std::string, std::vector<std::string>> repeats;
};

struct EidSection {
    std::vector<std::string> intKeys;
    std::vector<int> intValues;
    std::vector<std::string> floatKeys;
    std::vector<float> floatValues;
    std::vector<std::string> stringKeys;
    std::vector<std::string> stringValues;
    std::map<std::string, std::vector<std::string>> lists;
};

struct EidData {
    std::map<std::string, EidSection> sections;
};

namespace Eid {

// Reads section `name` of the file into `doc`. With `prefix` the path is taken under
// "dat/eid/". False (and `doc` untouched) when the file is missing or unreadable; a
// file without the section gives true and no values.
bool ReadSection(const std::string& path, const std::string& name, EidDocument& doc, bool prefix);
// Reads every section of the file in one pass, each by its name, as ReadSection would
// read it on its own (the first section of a name counts). For files with many
// sections, such as a chunk's creatures. False (and `docs` untouched) when the file is
// missing or unreadable.
bool ReadAllSections(const std::string& path, std::map<std::string, EidDocument>& docs);
std::vector<std::string> Tokenize(const std::string& text);

std::string GetString(const EidDocument& doc, const std::string& key);
std::vector<std::string> GetList(const EidDocument& doc, const std::string& key);
// Every value of the key in file order: none when it is missing, one when it is given once.
std::vector<std::string> GetAll(const EidDocument& doc, const std::string& key);
std::vector<std::string> SplitList(const std::string& value);
// -1 when the value does not start with a number, is out of range or is missing.
int GetInt(const EidDocument& doc, const std::string& key);
// -1.0 when the value does not start with a number, is out of range or is missing.
float GetFloat(const EidDocument& doc, const std::string& key);
// Throws std::invalid_argument unless the value is "true", "1", "false" or "0".
bool GetBool(const EidDocument& doc, const std::string& key);
bool HasKey(const EidDocument& doc, const std::string& key);
bool ToBool(const std::string& text);
// The number at the start of `text` (base 10 for whole numbers; "nan" and "inf" are
// numbers too): false, with `out` untouched, when the text does not start with one or
// it is out of range (a float too small for a normal one is the nearest float). Every reader of EID values parses numbers with these.
bool ParseInt(const std::string& text, int& out);
bool ParseFloat(const std::string& text, float& out);
// The same, or -1 (the rule of GetInt and GetFloat).
int ParseInt(const std::string& text);
float ParseFloat(const std::string& text);

// A float as files write it: six decimals ("0.500000") when they read back as exactly
// this float, otherwise the shortest text that does ("0.12345679"), so that every
// value read back is the value written. Not-a-number and infinities as "%f" writes them.
std::string FloatText(float value);

void AddInt(EidData& data, const std::string& section, const std::string& key, int value);
void AddFloat(EidData& data, const std::string& section, const std::string& key, float value);
void AddString(EidData& data, const std::string& section, const std::string& key,
               const std::string& value);
void AddList(EidData& data, const std::string& section, const std::string& key,
             const std::vector<std::string>& items);
std::string Serialize(const EidData& data);
// Writes the serialised text to `path` (through a temporary file renamed into place)
// and, with `log`, logs "Wrote to file " + path. False when the write failed.
bool WriteFile(const std::string& path, const EidData& data, bool log);

} // namespace Eid
