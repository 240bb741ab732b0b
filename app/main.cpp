#include <string>
#include <vector>

#include "command_line.h"
#include "quarrow.h"
#include "tembrix/core/engine.h"

int main(int argc, char** argv) {
    // The command line is answered before anything else starts: "--help" and
    // "--version" open no window, and an option not understood ends with status 2.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = RunCommandLine(ReadCommandLine(arguments), "vellowmere");
    if (status >= 0) return status;

    Engine& engine = Engine::Instance();
    auto* app = new Quarrow();
    engine.SetApps({app});
    // Non-zero when no window could be opened (no display, no OpenGL).
    return engine.Run();
}
