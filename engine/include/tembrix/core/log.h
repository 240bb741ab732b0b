#pragma once
// The engine log: a process-wide list of text lines, shown in the "Engine Console"
// window and saved to "output_log.txt" at exit. Console error reports (graphics
// failures) go to standard output instead and never enter the log.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Colour classes carried by every log call. The log neither stores nor shows them.
inline constexpr const char* kLogRed = "\033[1;31m";    // error
inline constexpr const char* kLogGreen = "\033[1;32m";  // success
inline constexpr const char* kLogYellow = "\033[0;33m"; // progress of a loading step
inline constexpr const char* kLogGrey = "\033[0;37m";   // information

// Appends "[ " + file + ":" + line + " ] " + text. `file` is the calling source's
// path; a trailing extension is dropped so entries read like "core/engine".
void Log(const std::string& text, const char* colour, std::string_view file, int line);
void Log(const char* text, const char* colour, std::string_view file, int line);
// Appends "[ " + file + ":" + line + " ] " + value in decimal.
void LogInt(long long value, const char* colour, std::string_view file, int line);
// Appends "[ Line " + line + " ]: " + text.
void LogAtLine(const std::string& text, const char* colour, int line);

// Read access to the log. All functions are safe to call from any thread.
std::size_t LogCount();
std::vector<std::string> LogSnapshot();
// Copies of the lines first .. first + count - 1 that exist (fewer, or none, past the end).
// The engine console copies only the lines it shows, not the whole log every frame.
std::vector<std::string> LogLines(std::size_t first, std::size_t count);
// Calls `visit` for every line, oldest first, while holding the log lock.
void VisitLog(const std::function<void(const std::string&)>& visit);
// True when some line ends with `text`; handy for tests and checks.
bool LogHasLineEndingWith(std::string_view text);
// Drops every line. Only tests use this; the running game never clears its log.
void ClearLogForTesting();

// Writes every line followed by "\n" to `path` through a temporary file renamed over
// the target, so a crash while writing leaves the old file or the new one. Returns
// false when the file could not be written. Safe to call from a terminate handler.
bool WriteLogFile(const std::string& path);
// Where the engine saves the log when the program ends: "output_log.txt" in the working
// folder unless the application names another file before the engine runs.
const std::string& LogFilePath();
void SetLogFilePath(const std::string& path);

// Prints a console error report to standard output:
//   "Error at line " + line + " in file " + file + "> " and a line feed, then
//   "\e[1;31m" + message + "\e[0m\n" and a line end, then the same form per detail.
void ReportError(const std::string& message, std::string_view file, int line,
                 const std::vector<std::string>& details = {});

// The calling source file, relative to its source tree (set by the build).
#define TEMBRIX_HERE __FILE__, __LINE__
#define LOG(text, colour) ::Log((text), (colour), __FILE__, __LINE__)
#define LOG_INT(value, colour) ::LogInt((value), (colour), __FILE__, __LINE__)
#define LOG_AT_LINE(text, colour) ::LogAtLine((text), (colour), __LINE__)
