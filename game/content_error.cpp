/*
 * Wraps the EID getters so that a bad value in a content record yields a fallback instead of an
 * exception. The required readers also report it through ReportContentError, while the optional
 * one stays silent.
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
        // GetBool throws the same error for a missing key and a malformed value, so the report
        // looks again to tell which it was.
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
    // Checked first only to give a missing key its own message; parsing its empty text would fail
    // too.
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

bool ParseLeadingInt(const std::string& text, int& out) {
    return Eid::ParseInt(text, out);
}

bool ParseLeadingFloat(const std::string& text, float& out) {
    float value = 0.0f;
    // Eid::ParseFloat accepts a written "inf" or "nan", which is refused here. out is left
    // unchanged on failure.
    if (!Eid::ParseFloat(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}
