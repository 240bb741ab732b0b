// The game screen's panels around the map: the action log, the player's vital signs,
// the list of controls, the selected tile, the debug window and the overworld map.

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "player/warmth.h"
#include "quarrow.h"
#include "screen_layout.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"
#include "world_view.h"

namespace {

const ImVec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// Rgba keeps its channels in the order red, green, blue, alpha, the same as ImVec4, so they are
// handed over one to one.
ImVec4 ToVec4(const Rgba& c) {
    return ImVec4(c[0], c[1], c[2], c[3]);
}

// A full-width bar with the percentage as its text, filled in `fill` over `back`.
void Bar(float fraction, const ImVec4& fill, const ImVec4& back) {
    // ImGui paints the filled part of a progress bar in the PlotHistogram colour and the rest in
    // FrameBg. Both are pushed for this one bar only; the pop count below must equal the number of
    // pushes, or the colours leak into later widgets.
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, fill);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, back);
    // A width of -1 stretches the bar to the right edge and a height of 0 takes the default. With
    // no overlay text given, ImGui writes the percentage itself: 0.45 reads "45%".
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f));
    ImGui::PopStyleColor(2);
}

// "!!!", "!!" or "!" on the same line when a gauge runs low.
void LowGaugeWarning(float value) {
    // The limits are tested from the lowest up, so the first match is the most urgent: 10 gives
    // "!!!", 10.5 gives "!!", 60 gives "!" and 61 gives nothing. SameLine stands inside each
    // branch because, called with no mark after it, it would pull the bar up beside the label.
    if (value <= 10.0f) {
        ImGui::SameLine();
        ImGui::TextColored(kRed, "!!!");
    } else if (value <= 40.0f) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(1.0f, 0.5f, 0.0f, 1.0f), "!!");
    } else if (value <= 60.0f) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(1.0f, 1.0f, 0.0f, 1.0f), "!");
    }
}

// Draws one glyph at `size` pixels from the glyph font and reserves its room.
void BigGlyph(const std::string& text, float size, const ImVec4& colour) {
    ImFont* font = Engine::Instance().GetFont("main");
    // A missing "main" font is not an error: the glyph is then drawn with ImGui's current font.
    if (!font) font = ImGui::GetFont();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The position is floored to whole pixels so the glyph is not smeared between two of them. The
    // text is passed as a begin and end pointer.
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(std::floor(at.x), std::floor(at.y)),
                                        ImGui::ColorConvertFloat4ToU32(colour), text.data(),
                                        text.data() + text.size());
    // Drawing through the draw list does not move ImGui's cursor. Without this empty item the next
    // widget would be laid over the glyph.
    ImGui::Dummy(ImVec2(size, size));
}

} // namespace

void PlayScreen::DrawActionLog() {
    logWindow.Draw(game.actionLog, windowPlacer, FrameLayout().log);
}

// Redrawn from the live game state on each call, keeping nothing of its own. The gauges are
// divided by 100 because a full gauge is 100 and a full bar is 1; thirst and hunger get a low
// warning beside their label, health does not.
void PlayScreen::DrawStats() {
    const Player& p = game.player;
    windowPlacer.Place("Stats", FrameLayout().stats);
    ImGui::Begin("Stats");
    // The day and the time of day, so the player can tell when night comes.
    const std::string clock = DayAndTimeText(game.world.clock.daysPassed, game.world.timeOfDay);
    ImGui::TextUnformatted(clock.c_str());
    ui::RecordLastItem(clock.c_str());
    // At the right end of the clock's line, clear of the windows that open over the map.
    const float restWidth = ImGui::CalcTextSize("Rest").x + ImGui::GetStyle().FramePadding.x * 2.0f;
    ImGui::SameLine();
    // Right-aligns the button but never moves it left over the clock text. With the content ending
    // at 300 and a button 40 wide it starts at 260; if the clock already reaches 280, it stays at
    // 280.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - restWidth));
    if (ui::Button("Rest")) restWindow.Toggle(game);
    ImGui::TextColored(ImVec4(0.85f, 0.15f, 0.15f, 1.0f), "Health");
    Bar(p.health / 100.0f, ImVec4(0.85f, 0.0f, 0.0f, 1.0f), ImVec4(0.5f, 0.0f, 0.0f, 1.0f));
    ImGui::TextColored(ImVec4(0.15f, 0.65f, 1.0f, 1.0f), "Thirst");
    LowGaugeWarning(p.thirst);
    Bar(p.thirst / 100.0f, ImVec4(0.0f, 0.5f, 1.0f, 1.0f), ImVec4(0.0f, 0.25f, 0.5f, 1.0f));
    ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.15f, 1.0f), "Hunger");
    LowGaugeWarning(p.hunger);
    Bar(p.hunger / 100.0f, ImVec4(0.8f, 0.5f, 0.0f, 1.0f), ImVec4(0.4f, 0.25f, 0.0f, 1.0f));

    switch (p.bleeding) {
    case 1: ImGui::TextColored(ImVec4(1.0f, 0.25f, 0.25f, 1.0f), "Minor Bleeding"); break;
    case 2: ImGui::TextColored(kRed, "! Moderate Bleeding !"); break;
    case 3: ImGui::TextColored(ImVec4(0.75f, 0.0f, 0.0f, 1.0f), "!! Severe Bleeding !!"); break;
    default:
        // The default also catches values above 3, which print no line at all; only 0 and below
        // count as not bleeding. The sickness switch follows the same pattern.
        if (p.bleeding < 1)
            ImGui::TextColored(ImVec4(0.8f, 1.0f, 0.8f, 1.0f), "No active bleeding");
        break;
    }
    switch (p.sickness) {
    case 1: ImGui::TextColored(ImVec4(0.75f, 1.0f, 0.75f, 1.0f), "Mild Sickness"); break;
    case 2: ImGui::TextColored(ImVec4(0.25f, 1.0f, 0.25f, 1.0f), "! Moderate Sickness !"); break;
    case 3: ImGui::TextColored(ImVec4(0.0f, 0.75f, 0.0f, 1.0f), "!! Severe Sickness !!"); break;
    default:
        if (p.sickness < 1) ImGui::TextColored(ImVec4(0.8f, 1.0f, 0.8f, 1.0f), "Feeling well");
        break;
    }
    if (game.inventory.OverEncumbered())
        ImGui::TextColored(kRed, "Overencumbered! Walking slower.");
    ImGui::TextUnformatted("Body Temperature :");
    ImGui::SameLine();
    // One decimal: printed with six, a rounded 99.7 would read 99.699997.
    ImGui::Text("%.1f", std::round(p.bodyTemperature * 10.0f) / 10.0f);
    // What the body is up against: the air here, and what the clothes and a roof add.
    const Warmth warmth = ReadWarmth(game.world, game.inventory, p);
    const std::string air = WarmthLines(warmth);
    ImGui::TextUnformatted(air.c_str());
    ui::RecordLastItem(air.c_str());
    ImGui::TextUnformatted("----------");
    if (p.coveredIn != LiquidKind::Nothing) {
        ImGui::TextColored(ToVec4(LiquidColor(p.coveredIn)), "Covered in: %s",
                           LiquidName(p.coveredIn).c_str());
        // The share of the cover time still to run: a duration of 200 with 50 elapsed gives 150 /
        // 200 = 0.75, so the bar empties as the cover wears off. A duration of 0 or less would
        // make the division meaningless and shows an empty bar.
        const float left = p.coverDuration > 0
                               ? static_cast<float>(p.coverDuration - p.coverElapsed) /
                                     static_cast<float>(p.coverDuration)
                               : 0.0f;
        ImGui::ProgressBar(left, ImVec2(-1.0f, 0.0f));
    }
    ImGui::End();
}

void PlayScreen::DrawHelp() {
    windowPlacer.Place("Help Menu", FrameLayout().help);
    ImGui::Begin("Help Menu");
    // One line per action with the key bound to it now.
    for (int action = 0; action < KeyAction::Count; ++action) {
        const std::string line = game.settings.keys.HelpLine(action);
        // An action with an empty help line is skipped instead of leaving a blank row. The text
        // goes through "%s" because a percent sign in it would otherwise be read as a format code.
        if (!line.empty()) ImGui::TextWrapped("%s", line.c_str());
    }
    ImGui::TextWrapped("\nTo attack an entity, walk into it: you strike with what you hold, or "
                       "punch with bare hands.");
    ImGui::End();
}

void PlayScreen::DrawSelectedBlock() {
    // A tile must be selected before this is called: the pointer is dereferenced without a check.
    Tile& tile = *selection.tile;
    windowPlacer.Place("Selected Block", FrameLayout().selectedBlock);
    ImGui::Begin("Selected Block");
    // Declared outside the branch because `entity` points into it and is used again for the big
    // glyph near the end. It stays null on a tile without a creature, which makes the glyph and
    // colour fall back to the tile itself.
    EntityLook look;
    const EntityLook* entity = nullptr;
    // A creature takes precedence over a container: while one stands on the tile, the container's
    // contents are not listed.
    if (tile.entity) {
        look = LookAt(*tile.entity);
        entity = &look;
        ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.5f, 1.0f), "-----ENTITY INFO-----");
        ImGui::TextColored(ImVec4(0.0f, 0.5f, 1.0f, 1.0f), "Name : %s", look.name.c_str());
        if (look.alive) ImGui::Text("Health : %.0f", static_cast<double>(look.health));
        // The two labels exclude each other, and a living creature that is no threat gets neither.
        if (look.threatening) {
            ImGui::TextColored(ImVec4(1.0f, 0.25f, 0.25f, 1.0f), "Hostile");
            ui::RecordLastItem("Hostile");
        } else if (!look.alive)
            ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "Dead");
        peoplePanel.DrawIdentity(game, *tile.entity, uiState);
        if (!look.alive) {
            if (std::vector<Item>* carried = CarriedItems(*tile.entity)) {
                DrawItemList("Corpse", *carried, nullptr);
                const Item* held = game.inventory.Equipped(EquipType::Weapon);
                // The order of the conditions matters: ui::Button both draws the button and
                // reports the click, so it comes last and appears only when the equipped weapon
                // has the butchering use and this corpse can be butchered.
                if (held && held->rules.Does(kButcheringUse) && Butcherable(*carried) &&
                    ui::Button("Butcher")) {
                    ButcherCorpse(game.inventory, *carried, game.actionLog);
                    // Butchering costs time: in a paused world this runs one tick, in a running
                    // world it does nothing.
                    worldPause.TookTime(game);
                }
            }
        } else {
            peoplePanel.DrawDialogue(game, *tile.entity, uiState);
        }
        ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.5f, 1.0f), "---------------------");
    } else if (tile.items) {
        DrawItemList("Container", tile.items->items, tile.items);
    }
    // The owning chunk is looked up only when shadows are shown.
    const Chunk* owner = showShadows ? ChunkOwning(tile) : nullptr;
    // With shadows switched off, or no owning chunk found, `owner` is null and the tile counts as
    // unshadowed.
    const bool shadowed = owner && owner->shadowed.count(tile.localPos) > 0;
    // Uses the same glyph and colour rules as the map, so the enlarged tile matches its cell
    // there, apart from effects, items and the vignette, which are not applied here.
    BigGlyph(TileGlyph(tile, entity, game.glyphCatalogue), GlyphSize(),
             ToVec4(TileDisplayColour(tile, entity, shadowed, game.world.clock.darkness)));
    if (tile.hasItem) {
        const std::string onTile = "Item on tile: " + game.itemRegistry.NameOf(tile.itemName);
        ImGui::TextUnformatted(onTile.c_str());
    }
    DrawTileItemActions(tile);
    ImGui::End();
}

void PlayScreen::DrawDebugWindow() {
    Engine& engine = Engine::Instance();
    World& world = game.world;
    const double fps = engine.fps;
    // Both extremes are members that last from frame to frame, and they are updated only here, so
    // they cover just the frames in which this window was drawn.
    fpsHigh = std::max(fpsHigh, fps);
    // A low of 0 means none recorded yet. Readings of 60, 45 and 50 give 60, 45 and 45; a reading
    // of 0 is ignored, since it would stick as the lowest for good.
    if (fps > 0.0 && (fpsLow <= 0.0 || fps < fpsLow)) fpsLow = fps;

    windowPlacer.Place("Debug Window", FrameLayout().debug);
    ImGui::Begin("Debug Window");
    ImGui::Text("Current World Time: %d", world.timeOfDay);
    ImGui::Text("Days Passed: %d", world.clock.daysPassed);
    ImGui::Text("High: %s", ui::Decimal(fpsHigh).c_str());
    ImGui::Text("Low: %s", ui::Decimal(fpsLow).c_str());
    ImGui::Text("Average: %s", ui::Decimal(fps).c_str());
    ImGui::TextUnformatted("Time until next update:");
    const float period = world.clock.tickLength;
    // The part of the tick still to wait: 250 ms left of a 1000 ms tick gives 0.25. A period of 0
    // shows an empty bar instead of dividing by it, and the clamp below keeps an overdue tick
    // within the bar.
    const float left =
        period > 0.0f ? static_cast<float>(world.clock.MsToNextTick()) / period : 0.0f;
    ImGui::ProgressBar(std::clamp(left, 0.0f, 1.0f), ImVec2(-1.0f, 0.0f));
    ImGui::TextWrapped("Light Calculation Time:\n%s",
                       ui::Decimal(world.clock.lightCalculationTime).c_str());
    ImGui::TextUnformatted("Weather : ");
    // A spacing of 0 sets the value directly behind the label, which already ends in a space.
    ImGui::SameLine(0.0f, 0.0f);
    const std::string weather = WeatherName(world.weather);
    ImGui::TextUnformatted(weather.empty() ? "NULL" : weather.c_str());
    ImGui::Text("Height: %d", world.level);
    ImGui::Text("Local X: %d", game.player.x_pos);
    ImGui::Text("Local Y: %d", game.player.y_pos);
    ImGui::Text("Global X: %d", world.currentChunk.first);
    ImGui::Text("Global Y: %d", world.currentChunk.second);
    // Holding the shared pointer keeps the chunk alive while its creatures are listed. It can be
    // null, and then the count reads 0 and the list is left out.
    const std::shared_ptr<Chunk> chunk = world.CurrentChunk();
    ImGui::Text("Entities: %d", chunk ? static_cast<int>(chunk->entities.size()) : 0);
    if (chunk) {
        for (const Entity* creature : chunk->entities) {
            const EntityLook seen = LookAt(*creature);
            ImGui::Text("--%s", seen.name.c_str());
            ImGui::SameLine();
            ImGui::Text("%d", seen.x);
            ImGui::SameLine();
            ImGui::Text("%d", seen.y);
        }
    }
    ImGui::End();
}

void PlayScreen::DrawOverworldMap() {
    overworldWindow.Draw(game, windowPlacer, FrameLayout().overworld);
}
