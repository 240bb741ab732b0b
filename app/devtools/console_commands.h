#pragma once
// The console's commands: a typed line is split into words and changes the game
// (items, weather, time, tick length, the player's body, immortality, factions). The
// commands are one table (name, words needed, handler, whether the line is kept for
// the Up arrow, help lines) in console_commands.cpp, and "help" is built from it. The runner needs
// no window, so every command can be checked on a plain Game.

#include <cstddef>
#include <string>
#include <vector>

class Game;

// What the console shows and remembers.
struct ConsoleLines {
    static constexpr std::size_t kMaxOutput = 16;
    static constexpr std::size_t kMaxHistory = 6;

    // Lines shown under the input, newest first; at most 16.
    std::vector<std::string> output;
    // Commands the Up arrow recalls, oldest first; at most 6 and no two alike.
    std::vector<std::string> history;

    // Puts a line at the top of the output, dropping the oldest when it is full.
    void Show(const std::string& line);
    // Keeps a command in the history: the oldest goes when six are held, and a
    // command already there is not added again.
    void Remember(const std::string& line);
};

// The bounds every typed number is checked against before it changes anything.
namespace ConsoleLimits {
constexpr int kGiveMin = 1, kGiveMax = 999;
// No item is carried in more units than this after a "give".
constexpr int kCarryMax = 9999;
constexpr double kTickMinSeconds = 0.05, kTickMaxSeconds = 60.0;
constexpr int kTimeMin = 0, kTimeMax = 3600;
constexpr int kDayMin = 0, kDayMax = 1000000;
constexpr int kGaugeMin = 0, kGaugeMax = 100;
constexpr int kLevelMin = 0, kLevelMax = 3; // bleeding and sickness
constexpr int kPlayerLevelMin = -1, kPlayerLevelMax = 1;
constexpr int kSpawnMin = 0, kSpawnMax = 29;
} // namespace ConsoleLimits

// Runs one typed line: shows it, does what its command says, shows the replies and
// remembers the line in the history (unless the command was incomplete or named
// something that does not exist). A line with too few words for its command does
// nothing more; an unknown command says "- Unknown command. Type help for the list.".
// A blank line does nothing.
void RunConsoleCommand(const std::string& line, ConsoleLines& console, Game& game);

// The help text shown by "help", one entry of several lines: a line break, then each
// command's help lines in the table's order.
const std::string& ConsoleHelpText();

// A command's name and its lines in the help.
struct ConsoleCommandHelp {
    std::string name;
    std::string help;
};

// Every command of the table, in its order, with its help lines.
std::vector<ConsoleCommandHelp> ConsoleCommandHelps();
