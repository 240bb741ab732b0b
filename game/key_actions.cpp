/*
 * Holds the table of bindable actions and the rules for giving them keys. An action's number
 * indexes both kKeyActions and the keys of a KeyBindings, so the table's order must match the
 * KeyAction constants. Valid checks a whole set of bindings, while Bind changes one key and
 * refuses a clash; both take an empty KeyName to mean that a key cannot be bound. HelpLine builds
 * its text from the current keys, so it follows a rebinding.
 */
#include "key_actions.h"

#include <GLFW/glfw3.h>

#include <cstdio>

// In the order of the help panel; the four walking keys share its first line.
const std::array<KeyActionInfo, KeyAction::Count> kKeyActions = {{
    {"Walk up", "walk_up", GLFW_KEY_W, GLFW_KEY_UP, ""},
    {"Walk down", "walk_down", GLFW_KEY_S, GLFW_KEY_DOWN, ""},
    {"Walk left", "walk_left", GLFW_KEY_A, GLFW_KEY_LEFT, ""},
    {"Walk right", "walk_right", GLFW_KEY_D, GLFW_KEY_RIGHT, ""},
    {"Flashlight", "flashlight", GLFW_KEY_F, -1, "%s to toggle Flashlight on and off"},
    {"Crafting", "crafting", GLFW_KEY_C, -1, "%s to open/close the Crafting menu"},
    {"Equipment", "equipment", GLFW_KEY_I, -1, "%s to open/close the Equipment menu"},
    {"Overworld map", "map", GLFW_KEY_M, -1, "%s to open/close the Overworld Map"},
    {"Interact", "interact", GLFW_KEY_E, -1,
     "%s to begin selecting a block then any of the directional keys to select a block"},
    {"Help", "help", GLFW_KEY_H, -1, "%s to open/close the Help menu"},
    {"Settings", "settings", GLFW_KEY_ESCAPE, -1, "%s to open/close the Settings menu"},
    {"Debug window", "debug", GLFW_KEY_P, -1, "%s to open/close the Debug menu"},
    {"Console", "console", GLFW_KEY_GRAVE_ACCENT, -1, "%s to open/close the console"},
    {"Pause", "pause", GLFW_KEY_SPACE, -1, "%s to pause or resume the world"},
    {"Wait one tick", "wait", GLFW_KEY_PERIOD, -1, "%s to wait one tick while paused"},
    {"Rest", "rest", GLFW_KEY_R, -1, "%s to sleep or wait for hours"},
    {"Look", "look", GLFW_KEY_L, -1, "%s to look at what is on the map"},
    {"Scroll log back", "log_older", GLFW_KEY_PAGE_UP, -1, "%s to scroll the log back"},
    {"Scroll log forward", "log_newer", GLFW_KEY_PAGE_DOWN, -1, "%s to scroll the log forward"},
}};

bool KeyIsReserved(int key) {
    return key == GLFW_KEY_END;
}

// Also decides which keys can be bound: one without a name here is refused by Bind and makes Valid
// fail, so a new case in the switch makes its key bindable unless it is reserved.
std::string KeyName(int key) {
    // GLFW numbers letter and digit keys by their ASCII codes, so the key code is itself the
    // character to show.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return std::string(1, static_cast<char>(key));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return std::string(1, static_cast<char>(key));
    // The function keys are numbered in a row: F5 lies 4 above F1, and adding 1 gives "F5".
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return "Keypad " + std::to_string(key - GLFW_KEY_KP_0);
    switch (key) {
    case GLFW_KEY_SPACE: return "Space";
    case GLFW_KEY_APOSTROPHE: return "'";
    case GLFW_KEY_COMMA: return ",";
    case GLFW_KEY_MINUS: return "-";
    case GLFW_KEY_PERIOD: return ".";
    case GLFW_KEY_SLASH: return "/";
    case GLFW_KEY_SEMICOLON: return ";";
    case GLFW_KEY_EQUAL: return "=";
    case GLFW_KEY_LEFT_BRACKET: return "[";
    case GLFW_KEY_BACKSLASH: return "\\";
    case GLFW_KEY_RIGHT_BRACKET: return "]";
    case GLFW_KEY_GRAVE_ACCENT: return "`";
    case GLFW_KEY_ESCAPE: return "Escape";
    case GLFW_KEY_ENTER: return "Enter";
    case GLFW_KEY_TAB: return "Tab";
    case GLFW_KEY_BACKSPACE: return "Backspace";
    case GLFW_KEY_INSERT: return "Insert";
    case GLFW_KEY_DELETE: return "Delete";
    case GLFW_KEY_RIGHT: return "Right";
    case GLFW_KEY_LEFT: return "Left";
    case GLFW_KEY_DOWN: return "Down";
    case GLFW_KEY_UP: return "Up";
    case GLFW_KEY_PAGE_UP: return "Page Up";
    case GLFW_KEY_PAGE_DOWN: return "Page Down";
    case GLFW_KEY_HOME: return "Home";
    case GLFW_KEY_KP_DECIMAL: return "Keypad .";
    case GLFW_KEY_KP_DIVIDE: return "Keypad /";
    case GLFW_KEY_KP_MULTIPLY: return "Keypad *";
    case GLFW_KEY_KP_SUBTRACT: return "Keypad -";
    case GLFW_KEY_KP_ADD: return "Keypad +";
    case GLFW_KEY_KP_ENTER: return "Keypad Enter";
    default: return "";
    }
}

std::array<int, KeyAction::Count> KeyBindings::Defaults() {
    std::array<int, KeyAction::Count> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = kKeyActions[i].defaultKey;
    return keys;
}

// An action holds its bound key and its fixed key alike, so the Up arrow still belongs to Walk up
// after a rebinding. Actions without a fixed key carry -1 there, which would match a key of -1;
// Bind turns away unnamed keys before asking.
int KeyBindings::Holder(int key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key || kKeyActions[i].fixedKey == key) return static_cast<int>(i);
    return -1;
}

bool KeyBindings::Valid() const {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (KeyIsReserved(keys[i]) || KeyName(keys[i]).empty()) return false;
        // Skipping k == i lets an action be bound to its own fixed key: Walk up may sit on the Up
        // arrow, but Flashlight may not. Comparing against fixed keys matters because those keep
        // working beside the bound ones.
        for (size_t k = 0; k < keys.size(); ++k)
            if (k != i && (keys[k] == keys[i] || kKeyActions[k].fixedKey == keys[i])) return false;
    }
    return true;
}

bool KeyBindings::Bind(int action, int key, std::string& refusal) {
    // Checked first because action is used as an index below. Every refusal returns before keys is
    // written, so the old binding stays.
    if (action < 0 || action >= KeyAction::Count) {
        refusal = "There is no such action.";
        return false;
    }
    if (KeyIsReserved(key) || KeyName(key).empty()) {
        refusal = "That key cannot be bound.";
        return false;
    }
    const int holder = Holder(key);
    // Binding an action to a key it already holds passes. Holder gives only the first match, so
    // this test finds every clash only if the bindings were valid before. With the defaults,
    // binding Flashlight to C is refused with "C is already bound to Crafting."
    if (holder >= 0 && holder != action) {
        refusal = KeyName(key) + " is already bound to " +
                  kKeyActions[static_cast<size_t>(holder)].name + ".";
        return false;
    }
    keys[static_cast<size_t>(action)] = key;
    return true;
}

// The action must be an index of the table. Walk up answers for all four walking keys; the other
// three have an empty help text and give an empty line, so the walking keys appear once.
std::string KeyBindings::HelpLine(int action) const {
    if (action == KeyAction::WalkUp) {
        // The four walking keys in one line: letters run together ("WASD"), longer
        // names are spaced.
        // In the order of the keyboard's W A S D: up, left, down, right.
        const int order[4] = {KeyAction::WalkUp, KeyAction::WalkLeft, KeyAction::WalkDown,
                              KeyAction::WalkRight};
        std::string names[4];
        bool letters = true;
        for (int i = 0; i < 4; ++i) {
            names[i] = KeyName(Key(order[i]));
            // True for any one-character name, punctuation included. A single longer name turns
            // spacing on for all four: with Walk left on keypad 4 the line starts "W Keypad 4 S
            // D".
            letters = letters && names[i].size() == 1;
        }
        std::string walk;
        for (const std::string& name : names) walk += (walk.empty() || letters ? "" : " ") + name;
        return walk + " or Arrow keys to move";
    }
    const char* pattern = kKeyActions[static_cast<size_t>(action)].help;
    if (!*pattern) return "";
    const int key = Key(action);
    const std::string name = key == GLFW_KEY_ESCAPE ? "ESC" : KeyName(key);
    char line[160];
    // The table's text serves as the format, so each non-empty help text needs exactly one %s and
    // no other conversion. A line longer than 159 characters would be cut short.
    std::snprintf(line, sizeof line, pattern, name.c_str());
    return line;
}
