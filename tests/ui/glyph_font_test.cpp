// The shipped glyph font, loaded the way the window loads it, draws every glyph of the
// catalogue, and the text font draws the printable ASCII range and Latin-1 (save names
// and other typed text outside ASCII are drawn as typed, not as "?").
#include <gtest/gtest.h>
#include <imgui.h>

#include "glyph_catalogue.h"
#include "tembrix/core/log.h"
#include "tembrix/core/window.h"
#include "tembrix/objects/tokenizer.h"
#include "test_support.h"

namespace {

// The code point of one UTF-8 encoded character (at most three bytes).
unsigned DecodeUtf8(const std::string& s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() == 1) return b(0);
    if (s.size() == 2) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (s.size() == 3) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return 0;
}

TEST(ShippedFonts, GlyphFontDrawsEveryCatalogueEntryAndTextFontDrawsAscii) {
    const std::string root = RuntimeDir();
    GlyphCatalogue catalogue;
    {
        ScopedCwd cwd(root);
        catalogue.Load();
    }
    ASSERT_GT(catalogue.glyphs.size(), 100u);

    EidDocument fonts;
    ASSERT_TRUE(Eid::ReadSection(root + "/dat/eid/game_settings.eid", "FONTS", fonts, false));
    WindowProperties props;
    props.fontPaths = {root + "/dat/fonts/" + Eid::GetString(fonts, "glyph_font"),
                       root + "/dat/fonts/VGA437.ttf"};
    props.fontNames = {"main", "ui"};
    Window window(800, 600, "fonts");
    testing::internal::CaptureStdout();
    window.InitUI(props);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(window.fonts.size(), 2u);

    for (const auto& [name, text] : catalogue.glyphs) {
        const unsigned cp = DecodeUtf8(text);
        EXPECT_NE(window.fonts["main"]->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr)
            << name << " U+" << std::hex << cp;
    }
    for (unsigned c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0) continue; // control characters
        EXPECT_NE(window.fonts["ui"]->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << c;
    }
    ImGui::DestroyContext();
}

} // namespace
