// A frame whose picture is already on screen is not presented again: the signature of
// its draw data must tell every visible change apart and nothing else.

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "tembrix/core/picture_signature.h"

namespace {

// Draws a small window in a private ImGui context and compares the signatures of the resulting
// draw data. A Look holds all that varies between frames; Signature turns it into one full frame
// and hashes that. The test takes the signature of the base look, then changes one field at a time
// and returns to the base after each change.
struct Look {
    std::string text = "Health 100";
    ImU32 colour = IM_COL32(255, 255, 255, 255);
    ImVec2 windowPos{10, 10};
    ImVec2 display{800, 600};
    float clipRight = 400.0f;
};

// One headless UI frame drawing `look`; returns its signature.
uint64_t Signature(const Look& look) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = look.display;
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(look.windowPos);
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("Stats");
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The rectangle replaces the window's own clip, as intersecting is off by default, so
    // clipRight reaches the draw command unchanged.
    list->PushClipRect(ImVec2(0, 0), ImVec2(look.clipRight, 400));
    list->AddText(ImVec2(40, 60), look.colour, look.text.c_str());
    list->PopClipRect();
    ImGui::End();
    ImGui::Render();
    return PictureSignature(*ImGui::GetDrawData());
}

} // namespace

TEST(PictureSignatureTest, SamePictureSameSignatureAndEveryVisibleChangeShows) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Without a renderer backend nothing else builds the font atlas, which NewFrame needs.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    const Look base;
    Signature(base); // the window's first frame lays it out
    const uint64_t shown = Signature(base);
    EXPECT_EQ(Signature(base), shown) << "an unchanged frame";

    const struct {
        const char* what;
        void (*change)(Look&);
    } changes[] = {
        {"one letter", [](Look& l) { l.text = "Health 99"; }},
        {"a colour", [](Look& l) { l.colour = IM_COL32(255, 0, 0, 255); }},
        {"a faded alpha", [](Look& l) { l.colour = IM_COL32(255, 255, 255, 254); }},
        {"the window moved", [](Look& l) { l.windowPos = ImVec2(11, 10); }},
        {"the clip rectangle", [](Look& l) { l.clipRight = 399.0f; }},
        {"the display size", [](Look& l) { l.display = ImVec2(801, 600); }},
    };
    for (const auto& c : changes) {
        Look changed = base;
        c.change(changed);
        // The context keeps window state between frames, so the first frame after a change is
        // thrown away and the second is compared.
        Signature(changed);
        EXPECT_NE(Signature(changed), shown) << c.what;
        // Going back also takes two frames, and proves that the signature depends on the picture
        // and not on the frames before it.
        Signature(base);
        EXPECT_EQ(Signature(base), shown) << "back from " << c.what;
    }
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
}
