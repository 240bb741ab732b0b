/*
 * Reads and writes EID text, in which named sections in braces hold "key : value;" pairs.
 * ReadSection and ReadAllSections join a section's lines and pass them to Tokenize, whose flat
 * token list is paired up into an EidDocument; the getters look values up there and convert them
 * on demand. In the other direction the Add functions fill an EidData, which Serialize turns into
 * the same syntax for WriteFile to store. The documents carry all the state between calls.
 */
#include "tembrix/objects/tokenizer.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "tembrix/core/files.h"
#include "tembrix/core/log.h"

namespace {

// Drops blanks inside the line as well as around it, so "Rock {" and "Rock{" both compare equal to
// a header. A section name passed to ReadSection must therefore hold no blanks itself.
std::string StripWhitespace(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') out += c;
    }
    return out;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Opens an EID file for reading; a missing or unopenable file is logged.
bool OpenEidFile(const std::string& full, std::ifstream& in) {
    if (!FileExists(full)) {
        LOG("Attempting to read from file '" + full + "', but can't find file.", kLogRed);
        return false;
    }
    // Binary mode leaves a carriage return at the end of a line on every platform; the section
    // readers take it off themselves.
    in.open(full, std::ios::binary);
    if (!in.is_open()) {
        LOG("Failed to open file.", kLogRed);
        return false;
    }
    return true;
}

// The key and value pairs of a section's text.
void FillDocument(const std::string& name, const std::string& text, EidDocument& doc) {
    // Fills on top of what doc already holds: a key left from an earlier read would count as a
    // repeat, so callers pass a fresh document for each section.
    doc.name = name;
    const std::vector<std::string> tokens = Eid::Tokenize(text);
    if (tokens.size() > 1) {
        // Tokens pair up as key, value. "a : 1;" arrives as "a", "1" and a closing empty token,
        // and the bound leaves that last unpaired token out.
        for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
            const auto [at, first] = doc.values.try_emplace(tokens[i], tokens[i + 1]);
            if (first) continue;
            std::vector<std::string>& all = doc.repeats[tokens[i]];
            // On the second sight of a key the first value is copied here before it is overwritten
            // below. With a : 1; a : 2; a : 3; repeats holds 1, 2, 3 and values holds 3.
            if (all.empty()) all.push_back(at->second);
            all.push_back(tokens[i + 1]);
            at->second = tokens[i + 1];
        }
    }
}

} // namespace

namespace Eid {

// True means only that the file could be opened. A section that isn't in it leaves doc with its
// name and no values, so callers that care must check for their keys.
bool ReadSection(const std::string& path, const std::string& name, EidDocument& doc, bool prefix) {
    const std::string full = prefix ? "dat/eid/" + path : path;
    std::ifstream in;
    if (!OpenEidFile(full, in)) return false;
    const std::string header = name + "{";
    std::string text;
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        const std::string stripped = StripWhitespace(line);
        // A header line opens the section; met again inside it, it is skipped.
        if (stripped == header) {
            open = true;
            continue;
        }
        if (!open) continue;
        // The closing brace must stand alone on its line; a brace within a longer line is ordinary
        // text.
        if (stripped == "}") break;
        // Tokenize does not treat a carriage return as a separator, so one left here would become
        // the first character of the next line's key.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines are joined with nothing between them, so the semicolon is what separates pairs: "a
        // : 1" followed by "b : 2" would read as "a", "1b", "2".
        text += line;
    }
    FillDocument(name, text, doc);
    return true;
}

// Takes the path as given, without the "dat/eid/" that ReadSection can add. Names already in docs
// when the call starts count as seen, so their documents are left untouched.
bool ReadAllSections(const std::string& path, std::map<std::string, EidDocument>& docs) {
    std::ifstream in;
    if (!OpenEidFile(path, in)) return false;
    std::string open;  // the section being read, empty between sections
    bool keep = false; // it is the first of its name
    std::string text;
    std::string line;
    // Files the section just read, if it is to be kept, and goes back to the state between
    // sections. An empty section still gets its entry in docs.
    auto close = [&] {
        if (keep) FillDocument(open, text, docs[open]);
        open.clear();
        text.clear();
    };
    while (std::getline(in, line)) {
        const std::string stripped = StripWhitespace(line);
        // A lone "{" is no header: its name would be empty, and an empty name stands for being
        // between sections.
        const bool header = stripped.size() > 1 && stripped.back() == '{';
        // Its own header met again inside it is skipped, as ReadSection skips it;
        // another section's header ends a section whose closing brace was lost.
        if (header && !open.empty() && stripped != open + "{") close();
        // Also reached straight after close() above, so the header that ended a section opens the
        // next one from the same line.
        if (open.empty()) {
            if (header) {
                open = stripped.substr(0, stripped.size() - 1);
                keep = docs.count(open) == 0;
            }
            continue;
        }
        if (header) continue;
        if (stripped == "}") {
            close();
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
    }
    // A file that ends inside a section gives what that section held, as ReadSection does.
    if (!open.empty()) close();
    return true;
}

// Scans once with three states: plain, inside quotes and inside a list. For example, name : "Stone
// Knife"; size : 3; gives "name", "Stone Knife", "size", "3" and an empty last token. A line break
// in the plain state is ordinary text, which is why the section readers join lines without one.
std::vector<std::string> Tokenize(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    bool inQuote = false;
    bool inList = false;
    for (char c : text) {
        if (inQuote) {
            if (c == '"') {
                // Pushed even when empty, unlike a plain token: dropping the value of key : ""
                // would shift every later key and value by one.
                tokens.push_back(current);
                current.clear();
                inQuote = false;
            } else {
                current += c;
            }
        } else if (inList) {
            if (c == ']') {
                tokens.push_back(current);
                current.clear();
                inList = false;
            } else if (c == '"') {
                // A quote inside a list has no meaning of its own: it ends the
                // current token and the list stays open.
                tokens.push_back(current);
                current.clear();
            } else if (c != ' ' && c != '\t' && c != '\n') {
                // Blanks are dropped but commas stay, so [Rock, 2] becomes the single token
                // "Rock,2", which SplitList takes apart later.
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == ':' || c == ';') {
            if (!current.empty()) {
                tokens.push_back(current);
                current.clear();
            }
        } else if (c == '"') {
            inQuote = true;
        } else if (c == '[') {
            inList = true;
        } else {
            current += c;
        }
    }
    // Pushed without a test, so a last value with no semicolon after it is kept, and a key with
    // nothing after its colon gets an empty value.
    tokens.push_back(current);
    return tokens;
}

std::string GetString(const EidDocument& doc, const std::string& key) {
    auto it = doc.values.find(key);
    return it == doc.values.end() ? std::string() : it->second;
}

// A backslash before a comma keeps the comma in the item, and the backslashes themselves are
// dropped: a\,b,c gives "a,b" and "c". A comma at the very end adds no empty item.
std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    std::string current;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ',' && i != 0 && value[i - 1] != '\\' && !current.empty()) {
            items.push_back(current);
            current.clear();
        } else if (c != '\\') {
            current += c;
        }
    }
    if (!current.empty()) items.push_back(current);
    return items;
}

std::vector<std::string> GetList(const EidDocument& doc, const std::string& key) {
    auto it = doc.values.find(key);
    if (it == doc.values.end()) return {};
    return SplitList(it->second);
}

// repeats knows only keys met at least twice, so a key written once is answered from values.
std::vector<std::string> GetAll(const EidDocument& doc, const std::string& key) {
    const auto repeated = doc.repeats.find(key);
    if (repeated != doc.repeats.end()) return repeated->second;
    const auto it = doc.values.find(key);
    if (it == doc.values.end()) return {};
    return {it->second};
}

// Leaves out untouched on failure, which lets callers preset a fallback. Text after the number is
// ignored.
bool ParseInt(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // end == begin means no digits were found. The explicit bounds matter where long is wider than
    // int, as a value such as 3000000000 then raises no ERANGE.
    if (end == begin || errno == ERANGE || value > 2147483647L || value < -2147483647L - 1)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    // Too large is out of range; too small for a normal float gives the nearest one
    // (subnormal or zero), which is what was written.
    if (end == begin || (errno == ERANGE && std::isinf(value))) return false;
    out = value;
    return true;
}

// A result of -1 can mean unreadable text or a written -1; use the two-argument form where the
// difference matters.
int ParseInt(const std::string& text) {
    int value = -1;
    return ParseInt(text, value) ? value : -1;
}

float ParseFloat(const std::string& text) {
    float value = -1.0f;
    return ParseFloat(text, value) ? value : -1.0f;
}

int GetInt(const EidDocument& doc, const std::string& key) {
    auto it = doc.values.find(key);
    return it == doc.values.end() ? -1 : ParseInt(it->second);
}

float GetFloat(const EidDocument& doc, const std::string& key) {
    auto it = doc.values.find(key);
    return it == doc.values.end() ? -1.0f : ParseFloat(it->second);
}

// Matches exactly, so "True" or " true" throws as well.
bool ToBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw std::invalid_argument(
        "Error: to_bool requires the string input to be either 'true' or 'false'.");
}

// Throws for a missing key too, since GetString then gives empty text, which is neither true nor
// false.
bool GetBool(const EidDocument& doc, const std::string& key) {
    return ToBool(GetString(doc, key));
}

bool HasKey(const EidDocument& doc, const std::string& key) {
    return doc.values.count(key) > 0;
}

std::string FloatText(float value) {
    char buffer[64];
    // Six decimals at most: the largest float takes 39 digits before the point, so the text fits
    // the buffer with room to spare.
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    float back = 0.0f;
    // The plain form is used only if it reads back as the same float: 0.5 stays "0.500000", but
    // 1e-7 would print as "0.000000" and goes on to the shortest exact form, "1e-07". The sign is
    // compared separately because -0.0 == 0.0. Infinities and NaN skip the test, as NaN never
    // equals itself.
    if (!std::isfinite(value) || (ParseFloat(buffer, back) && back == value &&
                                  std::signbit(back) == std::signbit(value)))
        return buffer;
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

void AddInt(EidData& data, const std::string& section, const std::string& key, int value) {
    // The section is created on first use. Keys and values sit in parallel vectors, so both must
    // grow together.
    EidSection& s = data.sections[section];
    s.intKeys.push_back(key);
    s.intValues.push_back(value);
}

void AddFloat(EidData& data, const std::string& section, const std::string& key, float value) {
    EidSection& s = data.sections[section];
    s.floatKeys.push_back(key);
    s.floatValues.push_back(value);
}

void AddString(EidData& data, const std::string& section, const std::string& key,
               const std::string& value) {
    EidSection& s = data.sections[section];
    s.stringKeys.push_back(key);
    s.stringValues.push_back(value);
}

void AddList(EidData& data, const std::string& section, const std::string& key,
             const std::vector<std::string>& items) {
    data.sections[section].lists.emplace(key, items);
}

// Keeps to what the readers need: the header and the closing brace on lines of their own, and a
// semicolon after each value. Within a section integers come first, then strings, floats and
// lists, whatever order they were added in.
std::string Serialize(const EidData& data) {
    std::string out;
    for (const auto& [name, s] : data.sections) {
        out += name + " {\n";
        for (size_t i = 0; i < s.intKeys.size() && i < s.intValues.size(); ++i) {
            out += s.intKeys[i] + " : " + std::to_string(s.intValues[i]) + ";\n";
        }
        for (size_t i = 0; i < s.stringKeys.size() && i < s.stringValues.size(); ++i) {
            // Written without escaping, so a value must hold no double quote: Tokenize would end
            // it there.
            out += s.stringKeys[i] + " : \"" + s.stringValues[i] + "\";\n";
        }
        for (size_t i = 0; i < s.floatKeys.size() && i < s.floatValues.size(); ++i)
            out += s.floatKeys[i] + " : " + FloatText(s.floatValues[i]) + ";\n";
        for (const auto& [key, items] : s.lists) {
            out += key + " : [";
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ",";
                // Items go out as they are; one holding a comma must already carry the backslash
                // SplitList looks for.
                out += items[i];
            }
            out += "];\n";
        }
        out += "}\n";
    }
    out += "\n";
    return out;
}

bool WriteFile(const std::string& path, const EidData& data, bool log) {
    const bool ok = WriteFileAtomically(path, Serialize(data), true);
    if (log) LOG("Wrote to file " + path, kLogGreen);
    return ok;
}

} // namespace Eid
