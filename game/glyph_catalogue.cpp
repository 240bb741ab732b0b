/*
 * Turns glyph sheet cells into drawable text and answers lookups by name. Loading walks the
 * configured list of sections, parses each value as a column and row, computes a code point and
 * stores its UTF-8 bytes; a bad entry is logged and skipped, so the rest still load. Lookups read
 * the same map and fall back when a name is absent, so drawing code receives some text even before
 * loading has run.
 */
#include "glyph_catalogue.h"

#include <vector>

#include "content_error.h"
#include "settings.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

namespace {

constexpr long long kFirstPrivateUse = 0xE000;
constexpr long long kLastPrivateUse = 0xF8FF;

// Drawn when not even the "error" glyph exists: a plain question mark, which every
// font can show.
const std::string kFallbackGlyph = "?";

} // namespace

// U+E000 takes the last branch and becomes the bytes EE 80 80: the top 4 bits go in the lead byte,
// then two groups of 6.
std::string EncodeUtf8(unsigned codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((codePoint >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// With 44 columns, column 3 of row 2 gives 0xE000 + 3 + 44 = 0xE02F.
long long GlyphCatalogue::CodePoint(long long column, long long row) const {
    return kFirstPrivateUse + column + (row - 1) * columns;
}

void GlyphCatalogue::Load() {
    const std::string dataFile = ReadFontSettings().glyphDataFile;

    EidDocument sections;
    Eid::ReadSection(dataFile, "SECTIONS", sections, true);
    for (const std::string& section : Eid::GetList(sections, "sections")) {
        LOG(section, kLogGrey);
        EidDocument doc;
        Eid::ReadSection("glyphs.eid", section, doc, true);
        for (const auto& [name, value] : doc.values) {
            const std::vector<std::string> cell = Eid::SplitList(value);
            int column = 0;
            int row = 0;
            // The size test comes first, because cell[0] and cell[1] exist only when the list has
            // two parts.
            if (cell.size() != 2 || !ParseLeadingInt(cell[0], column) ||
                !ParseLeadingInt(cell[1], row)) {
                LOG("Glyph '" + name + "' in section " + section +
                        " needs a column and a row, found [" + value + "].",
                    kLogRed);
                continue;
            }
            const long long codePoint = CodePoint(column, row);
            // Checked while still signed and wide, so a negative result is rejected here instead
            // of wrapping in the cast to unsigned below.
            if (codePoint < kFirstPrivateUse || codePoint > kLastPrivateUse) {
                LOG("Glyph '" + name + "' in section " + section + " at column " +
                        std::to_string(column) + ", row " + std::to_string(row) +
                        " lies outside the glyph font.",
                    kLogRed);
                continue;
            }
            glyphs.emplace(name, EncodeUtf8(static_cast<unsigned>(codePoint)));
        }
    }
    LOG("Finished loading glyphs!", kLogGreen);
}

const std::string& GlyphCatalogue::Get(const std::string& name) {
    const auto found = glyphs.find(name);
    if (found != glyphs.end()) return found->second;
    // insert reports true only for a name not seen before, which keeps a glyph requested
    // repeatedly from flooding the log.
    if (reported.insert(name).second) LOG_AT_LINE("Glyph ID '" + name + "' not found!", kLogRed);
    const auto error = glyphs.find("error");
    return error != glyphs.end() ? error->second : kFallbackGlyph;
}
