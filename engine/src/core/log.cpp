/*
 * Keeps the run's log as lines in memory and writes them to a file on request. The logging
 * functions format an entry and hand it to Append; the readers take the same mutex and return
 * copies, or run a caller's function under the lock. ReportError stands apart: it prints to the
 * console and adds nothing to the kept lines.
 */
#include "tembrix/core/log.h"

#include "tembrix/core/files.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

// Built on first use, so code that logs while other statics are still being constructed finds a
// ready vector.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// "core/engine.cpp" -> "core/engine"; a dot inside a folder name is kept.
std::string_view WithoutExtension(std::string_view file) {
    const auto slash = file.find_last_of('/');
    const auto dot = file.find_last_of('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        return file.substr(0, dot);
    }
    return file;
}

void Append(std::string line) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Lines().push_back(std::move(line));
}

} // namespace

void Log(const std::string& text, const char* /*colour*/, std::string_view file, int line) {
    std::string entry = "[ ";
    entry += WithoutExtension(file);
    entry += ":" + std::to_string(line) + " ] ";
    entry += text;
    Append(std::move(entry));
}

void Log(const char* text, const char* colour, std::string_view file, int line) {
    Log(std::string(text ? text : ""), colour, file, line);
}

void LogInt(long long value, const char* colour, std::string_view file, int line) {
    Log(std::to_string(value), colour, file, line);
}

void LogAtLine(const std::string& text, const char* /*colour*/, int line) {
    Append("[ Line " + std::to_string(line) + " ]: " + text);
}

std::size_t LogCount() {
    std::lock_guard<std::mutex> lock(LogMutex());
    return Lines().size();
}

std::vector<std::string> LogSnapshot() {
    std::lock_guard<std::mutex> lock(LogMutex());
    return Lines();
}

std::vector<std::string> LogLines(std::size_t first, std::size_t count) {
    std::lock_guard<std::mutex> lock(LogMutex());
    const std::vector<std::string>& lines = Lines();
    if (first >= lines.size()) return {};
    // Clamped by subtraction, as first + count could wrap for a huge count: with 10 lines, first 8
    // and count 5, min(5, 2) gives end 10.
    const std::size_t end = first + std::min(count, lines.size() - first);
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                    lines.begin() + static_cast<std::ptrdiff_t>(end));
}

void VisitLog(const std::function<void(const std::string&)>& visit) {
    std::lock_guard<std::mutex> lock(LogMutex());
    // The mutex is held during visit and is not recursive, so visit must not log or call the
    // readers here.
    for (const auto& line : Lines()) visit(line);
}

bool LogHasLineEndingWith(std::string_view text) {
    std::lock_guard<std::mutex> lock(LogMutex());
    for (const auto& line : Lines()) {
        // The size test keeps the subtraction from wrapping below zero; an empty text matches the
        // first line there is.
        if (line.size() >= text.size() &&
            std::string_view(line).substr(line.size() - text.size()) == text) {
            return true;
        }
    }
    return false;
}

void ClearLogForTesting() {
    std::lock_guard<std::mutex> lock(LogMutex());
    Lines().clear();
}

namespace {
std::string& LogFile() {
    static std::string path = "output_log.txt";
    return path;
}
} // namespace

const std::string& LogFilePath() {
    return LogFile();
}

void SetLogFilePath(const std::string& path) {
    LogFile() = path;
}

bool WriteLogFile(const std::string& path) {
    // try_lock: the terminate handler may run while another frame holds the lock on
    // this very thread; writing an unlocked snapshot then beats deadlocking.
    std::unique_lock<std::mutex> lock(LogMutex(), std::try_to_lock);
    std::string text;
    for (const auto& line : Lines()) {
        text += line;
        text += '\n';
    }
    return WriteFileAtomically(path, text, true);
}

void ReportError(const std::string& message, std::string_view file, int line,
                 const std::vector<std::string>& details) {
    std::cout << "Error at line " << line << " in file " << file << "> " << '\n';
    // std::endl flushes, so the message is out even if the program stops right after.
    std::cout << "\033[1;31m" << message << "\033[0m\n" << std::endl;
    for (const auto& detail : details) {
        std::cout << "\033[1;31m" << detail << "\033[0m\n" << std::endl;
    }
}
