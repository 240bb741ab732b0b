// The headless driver finds widgets by label and clicks them like a player.
#include "ui_driver.h"

#include <cstring>

TEST(UiDriver, ClicksAButtonByLabelAndTypesIntoAField) {
    UiDriver driver;
    int clicks = 0;
    char text[32] = "";
    const auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("Test Window");
        if (ui::Button("Press Me")) ++clicks;
        ui::Button("Other##second");
        ui::InputText("Name", text, sizeof text);
        ImGui::End();
    };
    // A frame must be drawn before any lookup, since Has and Click search the widgets recorded in
    // the last one.
    driver.Frame(draw);
    ASSERT_TRUE(driver.Has("Press Me", "Test Window"));
    EXPECT_TRUE(driver.Has("Other"));
    EXPECT_FALSE(driver.Has("Missing"));
    EXPECT_FALSE(driver.Click("Missing", draw));
    ASSERT_TRUE(driver.Click("Press Me", draw));
    // Click runs the lambda three times, for hover, press and release, yet the button returns true
    // in just one of them.
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(driver.Click("Name", draw));
    driver.Type("Ash", draw);
    EXPECT_STREQ(text, "Ash");
}
