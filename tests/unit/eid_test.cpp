/*
 * Exercises the Eid text format from both ends: reading sections out of a file, turning stored
 * text into typed values, and writing sections back. The fixture tests go through a file in a
 * temporary folder, while the plain tests build documents or writer data in memory. One table of
 * syntax cases drives two tests, so that reading a single section and reading all sections in one
 * pass are held to the same results. The round trip then joins writer and reader, and the last
 * test feeds the reader damaged text. Expected values are the raw text a document stores, and
 * conversion happens only in the getters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"
#include "test_support.h"

namespace {

using Values = std::map<std::string, std::string>;

// Writes `text` to a file in a fresh folder and reads one section of it.
struct EidFile : ::testing::Test {
    // Must stay above `path`: members are initialised in declaration order, and the initialiser of
    // `path` reads `dir.path`.
    TempDir dir;
    std::string path = dir.path + "/file.eid";
    void SetUp() override { ClearLogForTesting(); }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // read the caller still gets a document, and its own comparison then reports the difference
    // too.
    EidDocument Read(const std::string& text, const std::string& section) {
        WriteTextFile(path, text);
        EidDocument doc;
        EXPECT_TRUE(Eid::ReadSection(path, section, doc, false));
        return doc;
    }
};

// `expected` holds stored text before any conversion, so numbers appear as strings. `what` is
// printed on failure to tell which row broke.
struct ReadCase {
    const char* what;
    const char* text;
    const char* section;
    Values expected;
};

// The odd rows follow from pairing tokens as key, value, key, value, with a last empty token after
// the final ';'. "a : 1;" gives a, 1 and an empty token, which has no partner and is dropped.
// Without the first ';', "a : 1" and "b : 2;" give a, 1b, 2 and an empty token, so the pairs are
// a=1b and 2="". The "};" row shifts the same way: a=1, }=b, 2="".
const ReadCase kSectionCases[] = {
    {"header spacing is ignored", "  \t STATS \t {  \nhp : 3;\n}\n", "STATS", {{"hp", "3"}}},
    {"header with its closing brace never opens", "STATS {}\nhp : 3;\n}\n", "STATS", {}},
    {"'};' does not close: its text joins the section",
     "S {\na : 1;\n};\nb : 2;\n}\n",
     "S",
     {{"a", "1"}, {"}", "b"}, {"2", ""}}},
    {"missing ';' runs into the next line's key",
     "S {\na : 1\nb : 2;\n}\n",
     "S",
     {{"a", "1b"}, {"2", ""}}},
    {"quoted ']' is an ordinary character",
     "S {\nname : \"x]y [z\";\n}\n",
     "S",
     {{"name", "x]y [z"}}},
    {"empty quoted value keeps the pairing",
     "S {\na : \"\";\nb : 2;\n}\n",
     "S",
     {{"a", ""}, {"b", "2"}}},
    {"empty list reads as empty text", "S {\nl : [];\nb : 2;\n}\n", "S", {{"l", ""}, {"b", "2"}}},
    {"duplicate keys: the last wins", "S {\na : 1;\na : 2;\n}\n", "S", {{"a", "2"}}},
    {"quoted separators stay in the value", "S {\nq : \"a: b; c\";\n}\n", "S", {{"q", "a: b; c"}}},
    {"carriage returns are dropped",
     "S {\r\na : 1;\r\nb : \"x\";\r\n}\r\n",
     "S",
     {{"a", "1"}, {"b", "x"}}},
    {"only the named section is read", "A {\na : 1;\n}\nB {\nb : 2;\n}\n", "B", {{"b", "2"}}},
    {"a lone last token is ignored", "S {\na : 1;\nb\n}\n", "S", {{"a", "1"}}},
    {"an unterminated section runs to the end", "S {\na : 1;\n", "S", {{"a", "1"}}},
    {"a repeated header line inside the section is skipped",
     "S {\na : 1;\n  S {\nb : 2;\n}\n",
     "S",
     {{"a", "1"}, {"b", "2"}}},
    {"missing section gives no values", "A {\na : 1;\n}\n", "NOPE", {}},
};

TEST_F(EidFile, SectionSyntaxEdgeCases) {
    for (const ReadCase& c : kSectionCases) {
        const EidDocument doc = Read(c.text, c.section);
        EXPECT_EQ(doc.values, c.expected) << c.what;
        // The document carries the requested name even when the section is absent, as in the NOPE
        // row, and the read still counts as successful. Only an empty `values` shows that nothing
        // was found.
        EXPECT_EQ(doc.name, c.section) << c.what;
    }
}

// Reading all sections in one pass gives each section as reading it alone does; the
// first section of a name counts, and a section whose closing brace was lost ends
// where the next one begins.
TEST_F(EidFile, AllSectionsAtOnceReadAsEachAlone) {
    for (const ReadCase& c : kSectionCases) {
        WriteTextFile(path, c.text);
        std::map<std::string, EidDocument> docs;
        ASSERT_TRUE(Eid::ReadAllSections(path, docs)) << c.what;
        const auto found = docs.find(c.section);
        // A section that never opened may be absent from the map, where the single read gives a
        // document without values. Both count as the same result here.
        EXPECT_EQ(found == docs.end() ? Values{} : found->second.values, c.expected) << c.what;
    }
    // The second A must not replace a=1 with a=9. C has no closing brace, so the line "D {" has to
    // end it: d=4 belongs to D and must not turn up in C.
    WriteTextFile(path, "A {\na : 1;\n}\nB {\nb : 2;\n}\nA {\na : 9;\n}\n"
                        "C {\nc : 3;\nD {\nd : 4;\n}\n");
    std::map<std::string, EidDocument> docs;
    ASSERT_TRUE(Eid::ReadAllSections(path, docs));
    const std::map<std::string, Values> expected = {
        {"A", {{"a", "1"}}}, {"B", {{"b", "2"}}}, {"C", {{"c", "3"}}}, {"D", {{"d", "4"}}}};
    // Copies the values into plain maps so that one comparison also catches a section too many or
    // too few.
    std::map<std::string, Values> read;
    for (const auto& [name, doc] : docs) {
        EXPECT_EQ(doc.name, name);
        read[name] = doc.values;
    }
    EXPECT_EQ(read, expected);
    std::map<std::string, EidDocument> untouched;
    EXPECT_FALSE(Eid::ReadAllSections(dir.path + "/absent.eid", untouched));
    EXPECT_TRUE(untouched.empty());
}

TEST_F(EidFile, WorkedExampleReadsValuesAndList) {
    const EidDocument doc = Read("A free line before the first section is ignored.\n"
                                 "TOOL {\n"
                                 "    name : \"Stone axe\";\n"
                                 "    damage : 4;\n"
                                 "    weight : 1.500000;\n"
                                 "    tags : [sharp, tool, heavy\\, slow];\n"
                                 "    note : \"\";\n"
                                 "}\n"
                                 "OTHER {\n"
                                 "    level : 2;\n"
                                 "}\n",
                                 "TOOL");
    // Blanks outside quotes are gone from the list, but the backslash is still in the stored text.
    // It marks the comma after "heavy" as part of the item, so only the list getter removes it,
    // giving three items and not four.
    const Values expected = {{"name", "Stone axe"},
                             {"damage", "4"},
                             {"weight", "1.500000"},
                             {"tags", "sharp,tool,heavy\\,slow"},
                             {"note", ""}};
    EXPECT_EQ(doc.values, expected);
    EXPECT_EQ(Eid::GetInt(doc, "damage"), 4);
    EXPECT_FLOAT_EQ(Eid::GetFloat(doc, "weight"), 1.5f);
    EXPECT_EQ(Eid::GetList(doc, "tags"), (std::vector<std::string>{"sharp", "tool", "heavy,slow"}));
    EXPECT_TRUE(Eid::GetList(doc, "note").empty());
    EXPECT_EQ(Eid::GetString(doc, "missing"), "");
    // GetString gives "" both for an empty value and for a missing key. HasKey is what tells the
    // two apart.
    EXPECT_TRUE(Eid::HasKey(doc, "note"));
    EXPECT_FALSE(Eid::HasKey(doc, "missing"));
}

TEST_F(EidFile, MissingFileIsReportedAndLeavesTheDocumentAlone) {
    EidDocument doc;
    // Filled beforehand so that a failed read which cleared or renamed the document would show.
    doc.name = "kept";
    doc.values["k"] = "v";
    EXPECT_FALSE(Eid::ReadSection(dir.path + "/absent.eid", "S", doc, false));
    EXPECT_EQ(doc.name, "kept");
    EXPECT_EQ(doc.values.size(), 1u);
    // Only the end of the log line is compared, which leaves whatever precedes the message out of
    // the test.
    EXPECT_TRUE(LogHasLineEndingWith("] Attempting to read from file '" + dir.path +
                                     "/absent.eid', but can't find file."));
    // A folder is not a file either.
    EXPECT_FALSE(Eid::ReadSection(dir.path, "S", doc, false));
}

TEST_F(EidFile, PrefixFlagReadsUnderTheDataFolder) {
    WriteTextFile(dir.path + "/dat/eid/sub/x.eid", "S {\na : 7;\n}\n");
    // The prefixed path is relative, so the working directory has to be the temporary folder for
    // "dat/eid/" to be found under it.
    ScopedCwd cwd(dir.path);
    EidDocument doc;
    ASSERT_TRUE(Eid::ReadSection("sub/x.eid", "S", doc, true));
    EXPECT_EQ(Eid::GetInt(doc, "a"), 7);
    EidDocument other;
    // Without the flag the same name is looked up directly under the working directory, where no
    // "sub" folder exists.
    EXPECT_FALSE(Eid::ReadSection("sub/x.eid", "S", other, false));
    EXPECT_TRUE(LogHasLineEndingWith("'sub/x.eid', but can't find file."));
}

TEST(EidValues, ListSplitting) {
    // A comma ends an item only once that item has text. In "a,,b" the first comma ends "a", and
    // the second meets an empty item and becomes its first character, giving ",b". Hence no item
    // is ever empty, and the trailing comma in "a," adds nothing.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a,b", {"a", "b"}},   {"a\\,b", {"a,b"}}, {"", {}},
        {",a", {",a"}},                          // a comma in the first place is text
        {"a,,b", {"a", ",b"}},                   // a comma with an empty item joins the next item
        {"a,", {"a"}},         {"\\\\x", {"x"}}, // backslashes are never kept
        {"one", {"one"}},
    };
    // Each value is split directly and through a document, so the getter cannot drift away from
    // SplitList.
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Eid::SplitList(value), expected) << value;
        EidDocument doc;
        doc.values["k"] = value;
        EXPECT_EQ(Eid::GetList(doc, "k"), expected) << value;
    }
    EXPECT_TRUE(Eid::GetList(EidDocument{}, "k").empty());
}

TEST(EidValues, NumbersReadTheLeadingNumberOrMinusOne) {
    // Parsing skips leading blanks and stops at the first character that does not fit, so "2.5"
    // gives 2. Text without a number and numbers outside the int range both give -1: 2147483647 is
    // kept, 2147483648 is not. A caller cannot tell this -1 from a stored "-1".
    const std::pair<std::string, int> ints[] = {
        {"42", 42},
        {" 42abc", 42},
        {"-7", -7},
        {"+5", 5},
        {"2.5", 2},
        {"abc", -1},
        {"", -1},
        {"99999999999", -1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -1},
    };
    for (const auto& [text, expected] : ints) {
        EidDocument doc;
        doc.values["k"] = text;
        EXPECT_EQ(Eid::GetInt(doc, "k"), expected) << text;
        EXPECT_EQ(Eid::ParseInt(text), expected) << text;
    }
    // Floats follow the same rule, so "1e999", too large for a float, gives -1 and not infinity.
    const std::pair<std::string, float> floats[] = {
        {"1.5", 1.5f}, {"1.5x", 1.5f}, {" -0.25", -0.25f}, {"3", 3.0f},
        {"x", -1.0f},  {"", -1.0f},    {"1e999", -1.0f},
    };
    for (const auto& [text, expected] : floats) {
        EidDocument doc;
        doc.values["k"] = text;
        EXPECT_FLOAT_EQ(Eid::GetFloat(doc, "k"), expected) << text;
    }
    // A missing key reads the same as text that holds no number.
    EXPECT_EQ(Eid::GetInt(EidDocument{}, "k"), -1);
    EXPECT_FLOAT_EQ(Eid::GetFloat(EidDocument{}, "k"), -1.0f);
}

TEST(EidValues, BoolsAcceptFourSpellingsAndRaiseOtherwise) {
    EXPECT_TRUE(Eid::ToBool("true"));
    EXPECT_TRUE(Eid::ToBool("1"));
    EXPECT_FALSE(Eid::ToBool("false"));
    EXPECT_FALSE(Eid::ToBool("0"));
    // The match is exact: case counts, and a leading blank is refused although the number getters
    // skip it.
    for (const char* bad : {"True", "", "yes", " true", "2"}) {
        try {
            Eid::ToBool(bad);
            // Reached only if nothing was thrown. It records the failure and lets the remaining
            // spellings run.
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(),
                         "Error: to_bool requires the string input to be either 'true' or "
                         "'false'.");
        }
    }
    // Booleans have no fallback value: where the number getters give -1 for a missing key, this
    // one throws, so callers must check the key or catch.
    EXPECT_THROW(Eid::GetBool(EidDocument{}, "missing"), std::invalid_argument);
}

TEST(EidWriter, SerialisesInTheFixedLayout) {
    // Entries are added out of order on purpose. Sections come out sorted by name, so A precedes
    // STATS, and within a section the order is ints, strings, floats, lists, whichever was added
    // first. The text ends with one blank line after the last section.
    EidData data;
    Eid::AddFloat(data, "STATS", "weight", 1.5f);
    Eid::AddList(data, "STATS", "items", {"a", "b"});
    Eid::AddString(data, "STATS", "name", "Ash");
    Eid::AddInt(data, "STATS", "health", 80);
    Eid::AddInt(data, "A", "n", -3);
    Eid::AddList(data, "A", "l", {"x"});
    Eid::AddList(data, "A", "l", {"ignored"}); // an existing list stays
    EXPECT_EQ(Eid::Serialize(data), "A {\n"
                                    "n : -3;\n"
                                    "l : [x];\n"
                                    "}\n"
                                    "STATS {\n"
                                    "health : 80;\n"
                                    "name : \"Ash\";\n"
                                    "weight : 1.500000;\n"
                                    "items : [a,b];\n"
                                    "}\n"
                                    "\n");
}

TEST(EidWriter, ParallelVectorsAreWrittenUpToTheShorterLength) {
    EidData data;
    // Fills the vectors directly, because keys and values can then differ in length. Two int keys
    // with one value give just "a : 1;", and the string key without a value gives no line.
    EidSection& s = data.sections["S"];
    s.intKeys = {"a", "b"};
    s.intValues = {1};
    s.stringKeys = {"c"};
    EXPECT_EQ(Eid::Serialize(data), "S {\na : 1;\n}\n\n");
}

TEST_F(EidFile, RoundTripReproducesIntsStringsAndLists) {
    std::mt19937 rng(1234);
    const std::string keyChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-";
    // Anything but a double quote and line breaks may stand in a string.
    std::string stringChars = " :;[]{},\\'!#$%&()*+-./<=>?@^_`|~\t";
    for (char c = 'a'; c <= 'z'; ++c) stringChars += c;
    // List items hold no separators, blanks, brackets, quotes or backslashes.
    const std::string itemChars = "abcdefghijklmnopqrstuvwxyz0123456789_.-:;{}";
    // Both length bounds are inclusive, so a minimum of 0 can yield an empty string. The generator
    // is captured by reference, so each call moves the one shared sequence forward.
    auto pick = [&](const std::string& from, size_t minLen, size_t maxLen) {
        std::string s(std::uniform_int_distribution<size_t>(minLen, maxLen)(rng), ' ');
        for (char& c : s) c = from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
        return s;
    };
    for (int round = 0; round < 50; ++round) {
        EidData data;
        std::map<std::string, std::map<std::string, std::string>> expected;
        std::map<std::string, std::map<std::string, std::vector<std::string>>> lists;
        std::map<std::string, std::map<std::string, float>> floats;
        const int sectionCount = 1 + round % 3;
        for (int s = 0; s < sectionCount; ++s) {
            const std::string section = "SEC_" + std::to_string(s);
            data.sections[section]; // a section may also stay empty
            for (int k = 0; k < 6; ++k) {
                // Distinct keys per section: "i0", "s0", ... never collide.
                const int value = std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng);
                const int edge[] = {0, -1, INT_MIN, INT_MAX};
                // The first four keys take the edge values, including both ends of the int range.
                // The last two take random ones.
                const int v = k < 4 ? edge[k] : value;
                Eid::AddInt(data, section, "i" + std::to_string(k) + pick(keyChars, 0, 4), v);
                // The key has a random suffix that was not kept, so it is read back from the entry
                // just appended.
                expected[section][data.sections[section].intKeys.back()] = std::to_string(v);

                const std::string text = pick(stringChars, 0, 30);
                Eid::AddString(data, section, "s" + std::to_string(k) + pick(keyChars, 0, 4), text);
                expected[section][data.sections[section].stringKeys.back()] = text;

                const float f = std::uniform_real_distribution<float>(-1e5f, 1e5f)(rng);
                const std::string fkey = "f" + std::to_string(k);
                Eid::AddFloat(data, section, fkey, f);
                floats[section][fkey] = f;

                std::vector<std::string> items;
                // Gives 0, 1, 2, 3, 0 and 1 items for the six keys, so empty lists are covered.
                // Items have at least one character because the reader never returns an empty
                // item.
                for (int n = k % 4; n > 0; --n) items.push_back(pick(itemChars, 1, 8));
                Eid::AddList(data, section, "l" + std::to_string(k), items);
                lists[section]["l" + std::to_string(k)] = items;
            }
        }
        ASSERT_TRUE(Eid::WriteFile(path, data, false));
        for (const auto& [section, values] : expected) {
            EidDocument doc;
            ASSERT_TRUE(Eid::ReadSection(path, section, doc, false));
            for (const auto& [key, value] : values) {
                EXPECT_EQ(Eid::GetString(doc, key), value) << section << "." << key;
                if (key[0] == 'i') {
                    EXPECT_EQ(std::to_string(Eid::GetInt(doc, key)), value);
                }
            }
            for (const auto& [key, items] : lists[section]) {
                EXPECT_EQ(Eid::GetList(doc, key), items) << section << "." << key;
            }
            for (const auto& [key, value] : floats[section]) {
                char six[64];
                // The writer stores floats with six decimals, so the text is compared with the
                // same formatting. The number is then compared with that text parsed again, since
                // a float near zero can lose digits on the way.
                std::snprintf(six, sizeof six, "%f", static_cast<double>(value));
                EXPECT_EQ(Eid::GetString(doc, key), six);
                EXPECT_FLOAT_EQ(Eid::GetFloat(doc, key), std::strtof(six, nullptr));
            }
            // Catches stray keys that the lookups above would miss. Each section should hold 24:
            // 12 ints and strings, 6 lists and 6 floats.
            EXPECT_EQ(doc.values.size(),
                      values.size() + lists[section].size() + floats[section].size());
        }
    }
}

TEST_F(EidFile, WriteFileLogsOnRequestEvenWhenTheWriteFails) {
    EidData data;
    Eid::AddInt(data, "S", "a", 1);
    EXPECT_TRUE(Eid::WriteFile(path, data, true));
    EXPECT_EQ(ReadFile(path), "S {\na : 1;\n}\n\n");
    EXPECT_TRUE(LogHasLineEndingWith("] Wrote to file " + path));
    const std::string bad = dir.path + "/no/such/folder/x.eid";
    EXPECT_FALSE(Eid::WriteFile(bad, data, true));
    // The log line is written even though the call returned false, so only the return value tells
    // whether the file was written.
    EXPECT_TRUE(LogHasLineEndingWith("] Wrote to file " + bad));
    EXPECT_FALSE(PathExists(bad));
}

// Random and mutated files must never crash or hang the reader, and whatever it
// reads must obey the format's invariants.
TEST_F(EidFile, RandomAndMutatedFilesAreReadSafely) {
    std::mt19937 rng(20240607);
    const std::string seed = "free text\nTOOL {\n  name : \"Stone axe\";\n  damage : 4;\n"
                             "  tags : [a, b\\, c];\n  note : \"\";\n}\nOTHER {\n level : 2;\n}\n";
    const std::string special = "{}[]\":;,\\ \t\r\n";
    // Half the draws come from the characters that carry meaning in the format, so random text
    // reaches the parser's branches far more often than even bytes would. The other half covers
    // all 256 byte values.
    auto byte = [&]() -> char {
        if (rng() % 2) return special[rng() % special.size()];
        return static_cast<char>(rng() % 256);
    };
    for (int i = 0; i < 3000; ++i) {
        std::string text = seed;
        // Remainders 4 and 5 both fall to the default, so a third of the rounds mutate the valid
        // text and each other kind gets a sixth.
        switch (i % 6) {
        case 0: // random bytes, binary included
            text.assign(rng() % 300, '\0');
            for (char& c : text) c = byte();
            break;
        case 1: // unterminated quote
            text = "TOOL {\n a : \"never closed;\n b : 1;\n}\n" + std::string(rng() % 50, 'x');
            break;
        case 2: // unterminated list
            text = "TOOL {\n a : [x, y, z;\n b : 1;\n}\n";
            break;
        case 3: // a very long line
            text = "TOOL {\n k : \"" + std::string(100000 + rng() % 1000, 'q') + "\";\n}\n";
            break;
        default: // mutations of a valid file
            for (int m = 1 + rng() % 8; m > 0; --m) {
                // Earlier edits can leave the text empty, and a remainder by zero is undefined,
                // hence the fixed 0. Inserting at 0 still works on empty text, while the erase and
                // overwrite edits are skipped.
                const size_t at = text.empty() ? 0 : rng() % text.size();
                switch (rng() % 4) {
                case 0: text.insert(text.begin() + at, byte()); break;
                case 1:
                    if (!text.empty()) text.erase(at, 1 + rng() % 5);
                    break;
                case 2:
                    if (!text.empty()) text[at] = byte();
                    break;
                default: text = text.substr(0, at); break;
                }
            }
        }
        WriteTextFile(path, text);
        for (const char* section : {"TOOL", "OTHER", ""}) {
            EidDocument doc;
            // Must succeed whatever the text holds: damaged content or an absent section is not an
            // error as long as the file can be read.
            ASSERT_TRUE(Eid::ReadSection(path, section, doc, false));
            for (const auto& [key, value] : doc.values) {
                for (const std::string& item : Eid::GetList(doc, key)) {
                    ASSERT_FALSE(item.empty());
                    ASSERT_EQ(item.find('\\'), std::string::npos);
                }
                // The results are ignored, since any number is acceptable for random text. The
                // calls only have to return.
                Eid::GetInt(doc, key);
                Eid::GetFloat(doc, key);
                try {
                    // Nearly any random value makes this throw, so that one exception type is
                    // expected. Another type would escape and fail the test.
                    Eid::GetBool(doc, key);
                } catch (const std::invalid_argument&) {
                }
            }
        }
        // A token count is odd for well-formed text; any text gives at least one token.
        ASSERT_FALSE(Eid::Tokenize(text).empty());
    }
    // Empties the log here because the plain tests, unlike the fixture ones, do not clear it
    // before they start.
    ClearLogForTesting();
}

} // namespace
