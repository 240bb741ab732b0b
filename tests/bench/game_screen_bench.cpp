// One whole frame of the game screen, headless: the map at the widest view (81 x 81
// cells) and the panels shown by default, with the shipped fonts. First argument: the
// vignette strength in tenths (5 is the default, which hides the far corners; 0 hides
// nothing). Second: 0 for the game's 1344 x 723 window, whose map shows the middle of
// the view; 1 for a display large enough that every one of the 6,561 cells is drawn.
// BM_InventoryFrame: the same frame with that many more entries in the inventory.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <iostream>
#include <sstream>

#include "settings.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/picture_signature.h"
#include "ui/playing_game.h"

namespace {

// The game screen of the benchmarks: a stocked inventory, a full log, the vignette in
// tenths, the display size (0: the game's window, 1: every cell drawn) and how many
// entries of one unstackable item the inventory holds besides the stock.
class ScreenFixture {
  public:
    ScreenFixture(int vignetteTenths, int wide, int extraEntries = 0);
    ~ScreenFixture();
    void Frame();
    // A frame in which the world runs (a step short of its next tick) before the screen.
    void WorldFrame();

  private:
    PlayingGame play{40};
};

ScreenFixture::ScreenFixture(int vignetteTenths, int wide, int extraEntries) {
    Quarrow& app = *play.app;
    Game& game = play.game();
    for (const char* id : {"ROCK", "STICK", "PLANT_FIBER", "CANNED_BEANS", "WATER_BOTTLE"})
        game.inventory.AddItemById(id, 3, game.itemRegistry);
    game.inventory.AddItemById("STONE_KNIFE", 1, game.itemRegistry);
    game.inventory.Equip(static_cast<int>(game.inventory.items.size()) - 1);
    if (extraEntries > 0)
        game.inventory.AddItemById("STONE_KNIFE", extraEntries, game.itemRegistry);
    for (int i = 0; i < 16; ++i) game.actionLog.Append("You collect an item off the ground.");
    app.play.selectedItemLabel = game.inventory.labels[0];
    game.world.clock.vignetteStrength = static_cast<float>(vignetteTenths) / 10.0f;

    // The window's UI host without a native window: the same fonts as the game.
    const FontSettings fonts = ReadFontSettings();
    WindowProperties props;
    props.fontPaths = {"dat/fonts/" + fonts.glyphFont, "dat/fonts/VGA437.ttf"};
    props.fontNames = {"main", "ui"};
    Window& window = Engine::Instance().window;
    std::ostringstream quiet;
    std::streambuf* old = std::cout.rdbuf(quiet.rdbuf());
    window.InitUI(props);
    std::cout.rdbuf(old);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = wide ? ImVec2(3000, 1500) : ImVec2(1344, 723);
    io.DeltaTime = 1.0f / 60.0f;
}

ScreenFixture::~ScreenFixture() {
    Engine::Instance().window.fonts.clear();
    ImGui::DestroyContext();
}

void ScreenFixture::Frame() {
    ImGui::NewFrame();
    play.app->play.DrawGameScreen();
    ImGui::Render();
}

void ScreenFixture::WorldFrame() {
    play.game().world.Step(0.0);
    Frame();
}

void BM_GameScreenFrame(benchmark::State& state) {
    ScreenFixture screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        screen.Frame();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_GameScreenFrame)
    ->Args({5, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// A frame of play (the world's step and the game screen) whose inventory holds that
// many entries more than the stock.
void BM_InventoryFrame(benchmark::State& state) {
    ScreenFixture screen(5, 0, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.WorldFrame();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_InventoryFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What every frame adds to decide whether its picture is new: the signature of the
// finished frame's draw data, at the game's window and with every cell drawn.
void BM_PictureSignature(benchmark::State& state) {
    ScreenFixture screen(0, static_cast<int>(state.range(0)));
    screen.Frame();
    for (auto _ : state) benchmark::DoNotOptimize(PictureSignature(*ImGui::GetDrawData()));
    state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_PictureSignature)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
