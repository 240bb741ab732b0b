// The action log under the map scrolls back with Page Up and the mouse wheel, stays
// where the player scrolled while new lines arrive, and follows the newest line again
// once scrolled back down; each line is drawn in the colour of its tone.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <iterator>
#include <optional>
#include <set>

#include "held_keys.h"
#include "playing_game.h"
#include "tembrix/core/engine.h"
#include "ui_driver.h"

namespace {

struct LogScrolling : ::testing::Test {
    PlayingGame play;
    Quarrow& app = *play.app;
    UiDriver driver;
    Engine& engine = Engine::Instance();
    std::function<void()> draw = [this] { app.play.DrawGameScreen(); };

    void SetUp() override {
        engine.keyStateSource = KeyState;
        engine.keyLatched = false;
        HeldKeys().clear();
        for (int i = 0; i < 300; ++i) app.game.actionLog.Append("Line " + std::to_string(i));
        Frames(3);
    }
    void TearDown() override {
        engine.keyStateSource = nullptr;
        engine.deltaMs = 0.0;
        HeldKeys().clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver.Frame(draw);
    }
    void Tap(int key) {
        engine.deltaMs = 16.0;
        HeldKeys() = {key};
        app.Update();
        HeldKeys().clear();
        app.Update();
        Frames(2);
    }
    float Back() const { return app.play.logWindow.ScrolledBack(); }
};

TEST_F(LogScrolling, PageKeysScrollBackAndTheNewestLineIsFollowedOnlyAtTheBottom) {
    EXPECT_EQ(Back(), 0.0f) << "the log opens at its newest line";
    Tap(GLFW_KEY_PAGE_UP);
    const float onePage = Back();
    EXPECT_GT(onePage, 50.0f);
    Tap(GLFW_KEY_PAGE_UP);
    EXPECT_NEAR(Back(), 2.0f * onePage, 1.0f);

    // New lines arrive below; what the player reads stays in place.
    ImGuiWindow* log = ImGui::FindWindowByName("Action Log");
    ASSERT_NE(log, nullptr);
    const float readAt = log->Scroll.y;
    app.game.actionLog.Append("Chicken dies.");
    Frames(2);
    EXPECT_EQ(log->Scroll.y, readAt);

    for (int i = 0; i < 4; ++i) Tap(GLFW_KEY_PAGE_DOWN);
    EXPECT_EQ(Back(), 0.0f);
    app.game.actionLog.Append("Cat dies.");
    Frames(2);
    EXPECT_EQ(Back(), 0.0f) << "at the bottom the newest line stays in sight";
}

TEST_F(LogScrolling, TheMouseWheelScrollsTheLog) {
    ImGuiWindow* log = ImGui::FindWindowByName("Action Log");
    ASSERT_NE(log, nullptr);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(log->Pos.x + log->Size.x * 0.5f, log->Pos.y + log->Size.y * 0.5f);
    Frames(1);
    io.MouseWheel = 3.0f;
    Frames(1);
    io.MouseWheel = 0.0f;
    Frames(2);
    EXPECT_GT(Back(), 0.0f);
}

// The colours drawn in the "Action Log" window in the last frame.
std::set<ImU32> LogColours() {
    std::set<ImU32> colours;
    const ImGuiWindow* log = ImGui::FindWindowByName("Action Log");
    if (!log) return colours;
    for (const ImDrawVert& v : log->DrawList->VtxBuffer) colours.insert(v.col);
    return colours;
}

ImU32 ToU32(const Rgba& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c[0], c[1], c[2], c[3]));
}

// Each line is drawn in the colour of the tone it was written with, whatever its words:
// lines worded as no alarm ever was take their tone's colour, and every tone's colour
// is drawn for its lines only.
TEST(LogTones, EachLineIsDrawnInTheColourOfItsTone) {
    const struct {
        LogTone tone;
        const char* line;
    } cases[] = {
        {LogTone::Ordinary, "You are thirsty."}, // an alarm's old words, written as ordinary
        {LogTone::Warning, "Your throat is parched."},
        {LogTone::Danger, "A bear mauls you!"},
        {LogTone::Good, "The trader smiles at you."},
    };
    ASSERT_EQ(std::size(cases), static_cast<size_t>(LogTone::Count)) << "every tone is drawn";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PlayingGame play;
        UiDriver driver;
        play.game().actionLog.Append(c.line, c.tone);
        driver.Frame([&] { play.app->play.DrawGameScreen(); });
        const std::set<ImU32> drawn = LogColours();
        const std::optional<Rgba> own = LogWindow::ToneColour(c.tone);
        EXPECT_EQ(own.has_value(), c.tone != LogTone::Ordinary);
        if (own) {
            EXPECT_TRUE(drawn.count(ToU32(*own))) << "drawn in its tone's colour";
        }
        for (const auto& other : cases) {
            const std::optional<Rgba> colour = LogWindow::ToneColour(other.tone);
            if (other.tone != c.tone && colour) {
                EXPECT_FALSE(drawn.count(ToU32(*colour))) << "not in another tone's colour";
            }
        }
    }
}

} // namespace
