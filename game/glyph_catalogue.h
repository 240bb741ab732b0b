#pragma once
// Glyph names ("ent_player_up", "tile_grass", ...) to the UTF-8 text of their
// character in the glyph font. A glyph's cell in the glyph sheet (column, row)
// decides its private-use code point.

#include <map>
#include <string>
#include <unordered_set>

class GlyphCatalogue {
  public:
    std::map<std::string, std::string> glyphs;
    int columns = 44;
    std::unordered_set<std::string> reported;

    // Reads the glyph sections named by the glyph data file of the settings from
    // "glyphs.eid". The first definition of a name wins.
    void Load();
    // The glyph's text; a missing name is reported once and gives the "error" glyph.
    const std::string& Get(const std::string& name);

    // The code point of the cell at (column, row), rows counted from 1.
    long long CodePoint(long long column, long long row) const;
};

// UTF-8 encoding of a code point below U+10000 (one, two or three bytes).
std::string EncodeUtf8(unsigned codePoint);
