/*
 * Checks how a catalogue turns text data files into a table of named characters, and what a lookup
 * gives back when a name, an entry or a whole file is missing. Fixture tests write data files into
 * a temporary working directory, call Load, then read the outcome through Get, the glyphs map and
 * the log. Loading writes to the log too, so a test that counts lookup messages clears it again
 * after Load. The UTF-8 encoder is also tested by itself, without files.
 */
#include <gtest/gtest.h>

#include <string>

#include "glyph_catalogue.h"
#include "tembrix/core/log.h"
#include "test_support.h"

namespace {

// A data folder holding a settings file, a glyph data file listing `sections` and a
// "glyphs.eid" with `glyphs`, used as the working directory.
struct GlyphFixture : ::testing::Test {
    TempDir dir;
    // Held by pointer so that the directory change starts in SetUp and ends in TearDown, while the
    // temporary folder still exists.
    std::unique_ptr<ScopedCwd> cwd;
    GlyphCatalogue catalogue;

    void SetUp() override {
        ClearLogForTesting();
        cwd = std::make_unique<ScopedCwd>(dir.path);
    }
    void TearDown() override { cwd.reset(); }

    // The paths are relative, so this works only after SetUp has changed directory. The section
    // list goes between the brackets as it stands: pass names separated by commas.
    void WriteData(const std::string& sections, const std::string& glyphs) {
        WriteTextFile("dat/eid/game_settings.eid",
                      "FONTS {\n glyph_font : \"g.ttf\";\n glyph_data_file : \"sheet.eid\";\n}\n");
        WriteTextFile("dat/eid/sheet.eid", "SECTIONS {\n sections : [" + sections + "];\n}\n");
        WriteTextFile("dat/eid/glyphs.eid", glyphs);
    }
    int LinesEndingWith(const std::string& text) {
        int n = 0;
        // Each match adds 1, and comparing only the ending ignores whatever the log puts before
        // the message.
        for (const std::string& line : LogSnapshot()) n += EndsWith(line, text);
        return n;
    }
};

TEST_F(GlyphFixture, CellsMapToPrivateUseCharactersInUtf8) {
    WriteData("BASIC", "BASIC {\n a : [5,1];\n b : [0,1];\n c : [0,2];\n d : [43,3];\n"
                       " error : [1,1];\n}\n");
    catalogue.Load();
    EXPECT_EQ(catalogue.Get("a"), "\xEE\x80\x85");                   // U+E005
    EXPECT_EQ(catalogue.Get("b"), "\xEE\x80\x80");                   // U+E000
    EXPECT_EQ(catalogue.Get("c"), "\xEE\x80\xAC");                   // U+E02C = E000 + 44
    // An entry is [column, row] with rows counted from 1 and 44 columns to a row, so [43,3] is 43
    // + 2 * 44 = 131, or 0x83 past 0xE000.
    EXPECT_EQ(catalogue.Get("d"), EncodeUtf8(0xE000 + 43 + 2 * 44)); // U+E083
    EXPECT_EQ(EncodeUtf8(0xE083), "\xEE\x82\x83");
    EXPECT_EQ(catalogue.glyphs.size(), 5u);
    EXPECT_TRUE(LogHasLineEndingWith("] BASIC"));
    EXPECT_TRUE(LogHasLineEndingWith("] Finished loading glyphs!"));
}

TEST(Utf8, EncodesOneTwoAndThreeByteForms) {
    EXPECT_EQ(EncodeUtf8(0x41), "A");
    EXPECT_EQ(EncodeUtf8(0x7F), "\x7F");
    // The values sit on both sides of each length change: 0x7F is the last one-byte code, 0x7FF
    // the last two-byte one.
    EXPECT_EQ(EncodeUtf8(0x80), "\xC2\x80");
    EXPECT_EQ(EncodeUtf8(0x7FF), "\xDF\xBF");
    EXPECT_EQ(EncodeUtf8(0x800), "\xE0\xA0\x80");
    EXPECT_EQ(EncodeUtf8(0xF8FF), "\xEF\xA3\xBF");
}

TEST_F(GlyphFixture, FirstSectionListedWinsAndOnlyGlyphsEidIsRead) {
    // The list order is the reverse of the order in glyphs.eid, so x shows which one counts: [2,1]
    // gives 0xE002, [1,1] would give 0xE001.
    WriteData("SECOND, FIRST",
              "FIRST {\n x : [1,1];\n}\nSECOND {\n x : [2,1];\n error : [3,1];\n}\n");
    // The data file itself holds a section named like a glyph section: it is not read.
    WriteTextFile("dat/eid/sheet.eid",
                  "SECTIONS {\n sections : [SECOND, FIRST];\n}\nFIRST {\n y : [9,1];\n}\n");
    catalogue.Load();
    EXPECT_EQ(catalogue.Get("x"), EncodeUtf8(0xE002)); // SECOND is listed first
    EXPECT_EQ(catalogue.glyphs.count("y"), 0u);
}

TEST_F(GlyphFixture, MissingNameIsReportedOnceAndGivesTheErrorGlyph) {
    WriteData("S", "S {\n error : [7,1];\n}\n");
    catalogue.Load();
    ClearLogForTesting();
    EXPECT_EQ(catalogue.Get("nope"), EncodeUtf8(0xE007));
    EXPECT_EQ(catalogue.Get("nope"), EncodeUtf8(0xE007));
    EXPECT_EQ(catalogue.Get("other"), EncodeUtf8(0xE007));
    const auto lines = LogSnapshot();
    // Three failed lookups leave two lines, because the second request for 'nope' is silent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], "]: Glyph ID 'nope' not found!")) << lines[0];
    EXPECT_TRUE(EndsWith(lines[1], "]: Glyph ID 'other' not found!")) << lines[1];
}

TEST_F(GlyphFixture, MalformedEntriesAreSkippedAndReported) {
    WriteData("S", "S {\n one : [4];\n three : [1,2,3];\n word : [a,b];\n empty : [];\n"
                   " far : [0,99999999];\n negative : [-5,1];\n good : [2,1];\n"
                   " error : [1,1];\n}\n");
    catalogue.Load();
    EXPECT_EQ(catalogue.glyphs.size(), 2u); // good and error
    const std::pair<const char*, const char*> malformed[] = {
        {"one", "4"}, {"three", "1,2,3"}, {"word", "a,b"}, {"empty", ""}};
    for (const auto& [name, found] : malformed) {
        EXPECT_EQ(LinesEndingWith(std::string("Glyph '") + name +
                                  "' in section S needs a column and a row, found [" + found +
                                  "]."),
                  1)
            << name;
    }
    // The offset for this row is about 4.4 billion, more than a 32-bit int can hold, so the case
    // also covers arithmetic that could overflow.
    EXPECT_EQ(LinesEndingWith("Glyph 'far' in section S at column 0, row 99999999 lies outside "
                              "the glyph font."),
              1);
    EXPECT_EQ(LinesEndingWith("Glyph 'negative' in section S at column -5, row 1 lies outside "
                              "the glyph font."),
              1);
    EXPECT_EQ(catalogue.Get("far"), catalogue.Get("error"));
}

TEST_F(GlyphFixture, WithoutAnErrorGlyphLookupsStillGiveText) {
    WriteData("S", "S {\n a : [1,1];\n}\n");
    catalogue.Load();
    EXPECT_EQ(catalogue.Get("missing"), "?");
    // With no error glyph to fall back on, even asking for 'error' itself ends in the plain
    // question mark.
    EXPECT_EQ(catalogue.Get("error"), "?");
    EXPECT_EQ(LinesEndingWith("Glyph ID 'error' not found!"), 1);
}

TEST_F(GlyphFixture, MissingFilesLeaveAnEmptyCatalogue) {
    catalogue.Load(); // no data folder at all
    EXPECT_TRUE(catalogue.glyphs.empty());
    EXPECT_TRUE(LogHasLineEndingWith("] Finished loading glyphs!"));
    EXPECT_EQ(catalogue.Get("x"), "?");
}

} // namespace
