// The window's UI host without a native window: fonts, glyph ranges and the engine's
// own windows, run as whole headless UI frames.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>

#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "tembrix/core/window.h"
#include "test_support.h"

namespace {

struct HeadlessUi : ::testing::Test {
    Window window{800, 600, "headless"};
    std::string vga = RuntimeDir() + "/dat/fonts/VGA437.ttf";
    std::string glyphs = RuntimeDir() + "/dat/fonts/vellowmere_glyphs.ttf";

    void TearDown() override {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    }

    void Init(const WindowProperties& props) {
        testing::internal::CaptureStdout();
        window.InitUI(props);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "GLFW window is not valid!\n");
        EXPECT_FALSE(window.uiBackendsStarted);
    }

    void Frame() {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        window.DrawEngineWindows();
        ImGui::Render();
    }
};

TEST_F(HeadlessUi, FontsRegisterByNameFirstWinsAndAMissingFileCostsOnlyItself) {
    WindowProperties props;
    props.fontPaths = {"no/such/font.ttf", vga, glyphs, glyphs};
    props.fontNames = {"ui", "ui", "main", "ui"};
    Init(props);
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // The built-in default font comes first and stays the default.
    ASSERT_EQ(atlas->Fonts.Size, 4);
    EXPECT_EQ(ImGui::GetIO().FontDefault, nullptr);
    ASSERT_EQ(window.fonts.size(), 2u);
    EXPECT_EQ(window.fonts["ui"], atlas->Fonts[1]);   // the text font, first "ui" that loaded
    EXPECT_EQ(window.fonts["main"], atlas->Fonts[2]); // the glyph font
    EXPECT_TRUE(LogHasLineEndingWith("] Could not load font file no/such/font.ttf"));

    // The private-use block and U+98BA are loaded beside the default ranges.
    EXPECT_NE(window.fonts["main"]->FindGlyphNoFallback(0xE000), nullptr);
    EXPECT_NE(window.fonts["ui"]->FindGlyphNoFallback('A'), nullptr);
    EXPECT_EQ(window.fonts["ui"]->FindGlyphNoFallback(0xE000), nullptr); // not in that font
}

// A garbled settings file can name a folder (an empty font name), an empty file or a
// text file: each costs only its own font, whose text falls back to the built-in
// font, and the log says why; nothing reaches the UI library to stop the program.
TEST_F(HeadlessUi, FontPathsThatAreNoFontFilesFallBackToTheBuiltInFont) {
    TempDir dir;
    ScopedCwd cwd(dir.path);
    std::filesystem::create_directories("dat/fonts");
    WriteTextFile("dat/fonts/empty.ttf", "");
    WriteTextFile("dat/fonts/notes.ttf", "glyph_font : \"\";\n");
    WindowProperties props;
    props.fontPaths = {"dat/fonts/", "dat/fonts/empty.ttf", "dat/fonts/notes.ttf", vga};
    props.fontNames = {"main", "main", "main", "ui"};
    Init(props);
    EXPECT_EQ(window.fonts.count("main"), 0u);
    EXPECT_NE(window.fonts["ui"], nullptr);
    EXPECT_TRUE(LogHasLineEndingWith(
        "Font main: dat/fonts/ is not used (it is not a file); its text is drawn with the "
        "built-in font."));
    EXPECT_TRUE(LogHasLineEndingWith("Font main: dat/fonts/notes.ttf is not used (it is not a "
                                     "TrueType or OpenType font); its text is drawn with the "
                                     "built-in font."));
    Frame();
}

TEST_F(HeadlessUi, ConsoleShowsLinesAsPlainTextAndFramebufferWindowNeedsTheMode) {
    Init(WindowProperties{});
    ClearLogForTesting();
    const std::string tricky = "[ x:1 ] 100% sure %s %d %n";
    Log("100% sure %s %d %n", kLogGrey, "x", 1);
    window.showConsole = true;
    window.useFramebuffer = false;
    Frame();
    Frame();
    ImGuiWindow* console = ImGui::FindWindowByName("Engine Console");
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->Active);
    // Drawn as a format string the line would change width (or crash on %n).
    EXPECT_FLOAT_EQ(console->ContentSize.x, ImGui::CalcTextSize(tricky.c_str()).x);
    EXPECT_EQ(ImGui::FindWindowByName("Framebuffer"), nullptr);

    window.showConsole = false;
    Frame();
    EXPECT_FALSE(ImGui::FindWindowByName("Engine Console")->Active);
}

} // namespace
