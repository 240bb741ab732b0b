/*
 * Reads typed values from content documents and logs mistakes with the file, section and key where
 * they occurred. The required readers report a problem and return a substitute, so loading can go
 * on, while the optional one stays silent. The two parsers return success separately from the
 * value, which leaves -1 usable as real data.
 */
#include "content_error.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "tembrix/core/log.h"

void ReportContentError(const ContentSource& source, const std::string& key,
                        const std::string& what) {
    LOG("Content error in " + source.file + ", " + source.kind + " " + source.name + ", key '" +
            key + "': " + what,
        kLogRed);
}

bool ReadRequiredBool(const EidDocument& doc, const std::string& key, const ContentSource& source) {
    try {
        return Eid::GetBool(doc, key);
    } catch (const std::invalid_argument& e) {
        // GetBool throws the same exception for a missing key and a bad value, so the message
        // tells them apart here.
        const std::string found =
            Eid::HasKey(doc, key) ? "found '" + Eid::GetString(doc, key) + "'" : "key is missing";
        ReportContentError(source, key, std::string(e.what()) + " (" + found + ")");
        return false;
    }
}

bool ReadOptionalBool(const EidDocument& doc, const std::string& key) {
    try {
        return Eid::GetBool(doc, key);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

int ReadRequiredInt(const EidDocument& doc, const std::string& key, const ContentSource& source,
                    int fallback) {
    int value = 0;
    if (!Eid::HasKey(doc, key)) {
        ReportContentError(source, key, "a whole number is required but the key is missing");
        return fallback;
    }
    if (!ParseLeadingInt(Eid::GetString(doc, key), value)) {
        ReportContentError(source, key, "'" + Eid::GetString(doc, key) + "' is not a whole number");
        return fallback;
    }
    return value;
}

// Trailing text is ignored, so "5x" gives 5. On failure out keeps its old value.
bool ParseLeadingInt(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseLeadingFloat(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    // strtof also accepts "inf" and "nan"; the finite check rejects both.
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
    out = value;
    return true;
}
