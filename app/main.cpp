#include "quarrow.h"
#include "tembrix/core/engine.h"

int main() {
    Engine& engine = Engine::Instance();
    auto* app = new Quarrow();
    engine.SetApps({app});
    // Non-zero when no window could be opened (no display, no OpenGL).
    return engine.Run();
}
