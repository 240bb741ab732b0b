// The README's table of controls names the default key of every play action.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "key_actions.h"
#include "test_support.h"

namespace {

// The first cells of the rows of the README's "## Controls" table.
std::vector<std::string> ControlsTableKeys() {
    const std::string readme = ReadFile(RuntimeDir() + "/../README.md");
    const size_t start = readme.find("## Controls");
    // The section ends at the next second-level heading. If none follows, the search gives npos
    // and the substring runs to the end of the text.
    const size_t end = readme.find("\n## ", start + 1);
    std::vector<std::string> cells;
    std::istringstream rows(readme.substr(start, end - start));
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind("| ", 0) != 0) continue;
        // The added spaces let a key at either edge of the cell match. For example, "| W, Up |
        // Move |" gives " W, Up ".
        cells.push_back(" " + row.substr(2, row.find(" |", 2) - 2) + " ");
    }
    return cells;
}

TEST(KeyActionsTest, TheReadmeNamesTheDefaultKeyOfEveryAction) {
    const std::vector<std::string> cells = ControlsTableKeys();
    ASSERT_GT(cells.size(), 10u);
    for (const KeyActionInfo& action : kKeyActions) {
        const std::string name = KeyName(action.defaultKey);
        bool found = false;
        // A name must stand between a space and a space or comma, so "E" is not found inside
        // "Esc".
        for (const std::string& cell : cells)
            found = found || cell.find(" " + name + " ") != std::string::npos ||
                    cell.find(" " + name + ",") != std::string::npos;
        EXPECT_TRUE(found) << action.name << " (" << name << ") is missing from the README";
    }
}

TEST(KeyActionsTest, EveryDefaultKeyHasANameAndServesOneAction) {
    EXPECT_TRUE(KeyBindings().Valid());
    KeyBindings twice;
    // Giving Look the key that Map already has makes the bindings invalid.
    twice.keys[KeyAction::Look] = twice.keys[KeyAction::Map];
    EXPECT_FALSE(twice.Valid());
}

} // namespace
