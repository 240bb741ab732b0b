// One whole frame of the game screen, headless: the map at the widest view (81 x 81
// cells) and the panels shown by default, with the shipped fonts. First argument: the
// vignette strength in tenths (5 is the default, which hides the far corners; 0 hides
// nothing). Second: 0 for the game's 1344 x 723 window, whose map shows the middle of
// the view; 1 for a display large enough that every one of the 6,561 cells is drawn.
// BM_InventoryFrame: the same frame with that many more entries in the inventory.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>

#include "player/movement.h"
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
    Game& game() { return play.game(); }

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

// A frame of play in which the player's step changes the level: the step onto a cave
// entrance (down, argument 0) or onto the exit below (up, argument 1), the world's step
// and the game screen. The player walks between (17, 15) on the ground and (16, 15)
// below, where an exit leads back to (17, 15). "max_ms" is the longest such frame.
void BM_LevelChangeFrame(benchmark::State& state) {
    ScreenFixture screen(5, 0);
    Game& game = screen.game();
    World& world = game.world;
    const ChunkCoord centre = world.currentChunk;
    world.groundChunks.at(centre)->tiles[16][15].Become(
        game.tileRegistry.tiles["TILE_CAVE_ENTRANCE"]);
    for (const int32_t x : {16, 17})
        world.undergroundChunks.at(centre)->tiles[x][15].Become(
            game.tileRegistry.tiles["TILE_CAVE_EXIT"]);
    StepContext context{world, game.inventory, game.actionLog, game.backgroundTint, game.sounds};
    const bool down = state.range(0) == 0;
    game.player.x_pos = 17;
    game.player.y_pos = 15;
    double longestMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // The step of the other way, untimed, so each timed step starts where it should.
        if ((world.level == Level::Ground) != down) {
            game.player.movePlayer(down ? Direction::Down : Direction::Up, context);
            screen.WorldFrame();
        }
        state.ResumeTiming();
        if (world.level != (down ? Level::Ground : Level::Underground)) {
            state.SkipWithError("the step back did not change the level");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        game.player.movePlayer(down ? Direction::Up : Direction::Down, context);
        screen.WorldFrame();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        longestMs = std::max(longestMs, took.count());
        if (world.level != (down ? Level::Underground : Level::Ground)) {
            state.SkipWithError("the step did not change the level");
            break;
        }
    }
    state.counters["max_ms"] = longestMs;
}
BENCHMARK(BM_LevelChangeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of play below in which the player's step crosses a chunk edge: the step
// right over the edge (the new column of chunks made on every level and the one left
// behind handed to be written), the world's step and the game screen. Each step starts
// on the last column of a chunk, in a row with cave floor and no creature on both sides
// of the edge.
void BM_EdgeBelowFrame(benchmark::State& state) {
    ScreenFixture screen(5, 0);
    Game& game = screen.game();
    World& world = game.world;
    world.level = Level::Underground;
    world.KeepCurrentLevel();
    StepContext context{world, game.inventory, game.actionLog, game.backgroundTint, game.sounds};
    const Tile& floor = game.tileRegistry.tiles["TILE_CAVE_FLOOR"];
    double longestMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const ChunkCoord here = world.currentChunk;
        const ChunkCoord next{here.first, here.second + 1};
        Chunk& from = *world.undergroundChunks.at(here);
        Chunk& to = *world.undergroundChunks.at(next);
        // A row where no creature stands on either side of the edge.
        int32_t row = 0;
        while (row < kChunkSize - 1 &&
               (World::LivingCreatureAt(from, {row, kChunkSize - 1}, nullptr) ||
                World::LivingCreatureAt(to, {row, 0}, nullptr)))
            ++row;
        from.tiles[row][kChunkSize - 1].Become(floor);
        to.tiles[row][0].Become(floor);
        game.player.x_pos = row;
        game.player.y_pos = kChunkSize - 1;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        game.player.movePlayer(Direction::Right, context);
        screen.WorldFrame();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        longestMs = std::max(longestMs, took.count());
        if (world.currentChunk != next) {
            state.SkipWithError("the step did not cross the edge");
            break;
        }
    }
    state.counters["max_ms"] = longestMs;
}
BENCHMARK(BM_EdgeBelowFrame)->Unit(benchmark::kMillisecond);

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
