// The "Glyph Viewer" and the "Item Data Viewer": every glyph of the catalogue and
// every item definition, each picked from a list and shown in full.

#include <imgui.h>

#include <algorithm>

#include "dev_tools.h"
#include "game.h"
#include "glyph_catalogue.h"
#include "items/item_registry.h"
#include "tembrix/core/engine.h"
#include "ui_state.h"
#include "ui_widgets.h"

namespace {

const char* YesNo(bool value) {
    return value ? "Yes" : "No";
}

// A list box of `names`, `lines` high and as wide as the window; picking a line sets
// `index` and returns true.
bool NameList(const char* label, const std::vector<std::string>& names, int lines, int& index) {
    // Stays false in frames without a click, so callers copy the chosen name only when a line is
    // picked; picking the selected line again also counts.
    bool picked = false;
    // The height is `lines` text rows plus the frame padding above and below; the negative width
    // stretches the box to the window's right edge.
    const ImVec2 size(-1.0f, ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(lines) +
                                 ImGui::GetStyle().FramePadding.y * 2.0f);
    if (ImGui::BeginListBox(label, size)) {
        for (size_t i = 0; i < names.size(); ++i) {
            // An index of -1 matches no line, so nothing is highlighted before the first pick.
            const bool selected = index == static_cast<int>(i);
            // ImGui hides what follows "##" but uses it for the widget's identity, so the position
            // keeps equal names apart.
            const std::string id = names[i] + "##" + label + std::to_string(i);
            if (ui::Selectable(id.c_str(), selected)) {
                index = static_cast<int>(i);
                picked = true;
            }
        }
        // ImGui wants this call only when BeginListBox returned true, hence its place inside the
        // branch.
        ImGui::EndListBox();
    }
    return picked;
}

} // namespace

void DevTools::DrawGlyphViewer(const PanelRect& place, GlyphCatalogue& glyphs) {
    // The names are collected once and kept, so a glyph added to the catalogue after the first
    // drawing does not join the list.
    if (!glyphNamesBuilt) {
        // The catalogue is an ordered map: its names come in name order.
        for (const auto& entry : glyphs.glyphs) glyphNames.push_back(entry.first);
        glyphNamesBuilt = true;
    }
    placer.Place("Glyph Viewer", place);
    ImGui::Begin("Glyph Viewer");
    ImGui::TextUnformatted("Select a glyph to preview:");
    // A true result means listIndex was just set from a position in this list, so indexing with it
    // is in range. Without a pick the index is not used for lookup.
    if (NameList("Glyphs", glyphNames, 12, listIndex))
        chosenGlyph = glyphNames[static_cast<size_t>(listIndex)];
    ImGui::Separator();
    ImGui::Text("Name: %s", chosenGlyph.c_str());
    ImGui::TextUnformatted("Glyph:");
    if (!chosenGlyph.empty()) {
        ImGui::SameLine();
        ImFont* font = Engine::Instance().GetFont("main");
        // Push and pop hang on the same pointer, which keeps ImGui's font stack balanced; with no
        // "main" font the glyph is drawn in the current one.
        if (font) ImGui::PushFont(font);
        ImGui::TextUnformatted(glyphs.Get(chosenGlyph).c_str());
        if (font) ImGui::PopFont();
    }
    ImGui::End();
}

void DevTools::DrawItemViewer(const PanelRect& place, const ItemRegistry& items) {
    if (!itemIdsBuilt) {
        for (const auto& entry : items.items) itemIds.push_back(entry.first);
        itemIdsBuilt = true;
    }
    placer.Place("Item Data Viewer", place);
    ImGui::Begin("Item Data Viewer");
    ImGui::TextUnformatted("Select an item to view:");
    if (NameList("Items", itemIds, 12, listIndex)) {
        chosenItem = itemIds[static_cast<size_t>(listIndex)];
        // The old position refers to the previous item's attributes, so the highlight is dropped
        // with the new pick.
        attributeIndex = -1;
    }
    // The item is looked up by id in every frame instead of keeping a pointer to it. An id that is
    // not found, such as before the first pick, leaves out the details.
    const auto found = items.items.find(chosenItem);
    if (found != items.items.end()) {
        const Item& item = found->second;
        ImGui::Separator();
        ImGui::Text("Display Name: %s", item.name.c_str());
        ImGui::Text("ID: %s", item.id.c_str());
        ImGui::TextWrapped("Description: %s", item.description.c_str());
        ImGui::Text("Stackable: %s", YesNo(item.stackable));
        ImGui::Text("Holds Liquid: %s", YesNo(item.holdsLiquid));
        ImGui::Text("Consumable: %s", YesNo(item.consumable));
        ImGui::TextWrapped("Consume Text: %s", item.consumeTxt.c_str());
        ImGui::TextWrapped("Use Text: %s", item.useTxt.c_str());
        ImGui::Text("Weight: %.2f", static_cast<double>(item.weight));
        ImGui::Text("Max Durability: %.2f", static_cast<double>(item.maxDurability));
        ImGui::Text("Durability: %.2f", static_cast<double>(item.durability));
        ImGui::Text("Initial Tick Time: %d", item.initialTickTime);
        if (!item.attributes.empty()) {
            std::vector<std::string> names;
            for (const auto& entry : item.attributes) names.push_back(entry.first);
            // The names are rebuilt in each frame, and sorting gives them a fixed order, so
            // attributeIndex keeps pointing at the same name while the item's attributes stay the
            // same.
            std::sort(names.begin(), names.end());
            if (NameList("Attributes", names, 3, attributeIndex))
                chosenAttribute = names[static_cast<size_t>(attributeIndex)];
            // chosenAttribute outlives a change of item, so it may name something this item lacks;
            // the null test then skips the detail lines.
            const ItemAttribute* attribute = item.GetAttribute(chosenAttribute);
            if (attribute) {
                ImGui::TextUnformatted("Attribute Tag:");
                ImGui::SameLine();
                ImGui::TextUnformatted(chosenAttribute.c_str());
                ImGui::Text("Active: %s", YesNo(attribute->active));
                ImGui::Text("Amount: %d", attribute->amount);
                ImGui::TextUnformatted("Extra Info:");
                ImGui::SameLine();
                ImGui::TextUnformatted(attribute->extraInfo.c_str());
            }
        }
    }
    ImGui::End();
}

void DevTools::DrawViewers(const PanelRect& place, UiState& ui, Game& game) {
    // This runs before either window is drawn, so at most one appears per frame, and the cleared
    // flag stays cleared for later frames.
    if (ui.glyphViewerShown && ui.itemViewerShown) ui.glyphViewerShown = false;
    if (ui.glyphViewerShown) DrawGlyphViewer(place, game.glyphCatalogue);
    if (ui.itemViewerShown) DrawItemViewer(place, game.itemRegistry);
}
