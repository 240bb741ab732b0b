/*
 * Runs the talking side of a selected person: naming, the spoken line, trading, quests and
 * following. Selected prepares the person, then DrawDialogue shows the buttons and calls the
 * matching action at once when one is pressed. The trade mode flag in UiState chooses between the
 * offer and the ordinary talk, while the last helped person and reward are kept here for the note
 * under the line.
 */
#include "people_panel.h"

#include <imgui.h>

#include "entities/entity.h"
#include "game.h"
#include "people/lines.h"
#include "people/names.h"
#include "people/quests.h"
#include "people/trade.h"
#include "ui_state.h"
#include "ui_widgets.h"

namespace {

// "Human" serves as the mark of a person not yet named; any other name is left alone, so calling
// this again does not rename someone.
void NameIfUnnamed(Entity& entity) {
    if (entity.isPerson && entity.name == "Human") entity.name = Names::PersonName();
}

} // namespace

void PeoplePanel::Selected(Game& game, Tile* tile) {
    // An empty cell, an animal or a corpse is passed over without touching the line.
    if (!tile || !tile->entity) return;
    Entity& entity = *tile->entity;
    if (!entity.isPerson || !entity.Alive()) return;
    NameIfUnnamed(entity);
    RefreshLine(game, tile->localPos, draw);
}

void PeoplePanel::DrawIdentity(Game& game, Entity& entity, const UiState& ui) {
    (void)game;
    // Drawing changes nothing: a person is named when selected or first bumped into.
    if (!entity.isPerson || !ui.debugShown) return;
    ImGui::TextColored(ImVec4(0.0f, 0.5f, 0.0f, 1.0f), "Happiness : %f",
                       static_cast<double>(entity.happy));
    ImGui::TextColored(ImVec4(1.0f, 0.5f, 0.0f, 1.0f), "Trust : %f",
                       static_cast<double>(entity.trust));
    ImGui::TextColored(ImVec4(0.0f, 0.5f, 1.0f, 1.0f), "Fear : %f",
                       static_cast<double>(entity.fear));
    ImGui::TextColored(ImVec4(0.7f, 0.7f, 0.7f, 1.0f), "Tasks : %d",
                       static_cast<int>(entity.tasks.size()));
}

void PeoplePanel::DrawDialogue(Game& game, Entity& entity, UiState& ui) {
    // Zombies and animals have nothing to say, trade or follow for: no empty section.
    if (!entity.isPerson) return;
    ImGui::TextUnformatted("---Dialogue---");
    ui::RecordLastItem("---Dialogue---");
    if (ui.tradeMode) {
        const TradeView view = ViewTrade(entity, game.inventory, game.itemRegistry);
        ImGui::TextWrapped("%s", view.text.c_str());
        // The button is drawn only when the trade can be confirmed. The view was built before the
        // press, so a changed offer shows from the next draw.
        if (view.canConfirm && ui::Button("Confirm Trade")) ConfirmTrade(game, entity);
        if (view.canConfirm) ImGui::SameLine();
        if (ui::Button("Back")) EndTrade(ui);
    } else {
        ImGui::TextWrapped("\"%s\"", entity.line.c_str());
        // Matching the uid keeps the note with the person who gave the reward; talking to someone
        // else hides it.
        if (lastHelpedUid == entity.uid && !lastReward.empty())
            ImGui::TextWrapped("(You received: %s)", lastReward.c_str());
        if (ui::Button("Trade?")) Trade(game, entity, ui);
        if (entity.fear + entity.trust + entity.happy != 0.0f && ui::Button("Remember me?"))
            RememberMe(entity);
        if (!entity.Threatening() && QuestReady(entity, game.inventory, game.people) &&
            ui::Button("Complete Quest"))
            CompleteQuest(game, entity);
    }
    // A follower can always be sent away, whatever its trust has fallen to since.
    if (entity.behaviour == Behaviour::Follow) {
        // Follow buttons stand outside the trade branch and so appear in both modes.
        if (ui::Button("Stop following me.")) StopFollowing(game, entity);
    } else if (entity.trust >= 1.0f && ui::Button("Follow me.")) {
        Follow(game, entity);
    }
}

void PeoplePanel::Trade(Game& game, Entity& person, UiState& ui) {
    ui.tradeMode = true;
    StartTrade(person, game.inventory);
}

void PeoplePanel::EndTrade(UiState& ui) {
    // Only the mode changes; the person's offer is left as it is.
    ui.tradeMode = false;
}

bool PeoplePanel::ConfirmTrade(Game& game, Entity& person) {
    // The offer is drawn afresh by the trade: its names are taken first.
    const std::string given = game.itemRegistry.Make(person.tradeWants).DisplayName();
    const std::string taken = game.itemRegistry.Make(person.tradeGives).DisplayName();
    // The leading :: picks the free function; the bare name would find this method instead. A
    // refused trade returns before the inventory is compacted or anything is logged.
    const bool traded = ::ConfirmTrade(person, game.inventory, game.itemRegistry, draw);
    if (!traded) return false;
    game.inventory.Compact();
    game.actionLog.Append("You trade your " + given + " to " + person.name + " for a " + taken +
                          ".");
    return true;
}

void PeoplePanel::RememberMe(Entity& person) {
    person.line = RememberMeLine(person);
}

void PeoplePanel::Follow(Game& game, Entity& person) {
    game.actionLog.Append(person.name + ": \"Alright, I'll follow you.\"");
    person.behaviour = Behaviour::Follow;
}

void PeoplePanel::StopFollowing(Game& game, Entity& person) {
    game.actionLog.Append(person.name + ": \"Alright, we'll split up.\"");
    // Whatever the behaviour was before following, it becomes Calm; the earlier one is not
    // remembered.
    person.behaviour = Behaviour::Calm;
}

bool PeoplePanel::CompleteQuest(Game& game, Entity& person) {
    const std::string reward =
        ::CompleteQuest(person, game.inventory, game.itemRegistry, game.people, draw);
    // Two results look alike but differ: an empty string means the quest was not completed, while
    // "nothing" means it was, without an item. The latter is no item name, so it skips the
    // registry and the log reads "gives you nothing."
    if (reward.empty()) return false;
    game.inventory.Compact();
    lastHelpedUid = person.uid;
    lastReward = reward == "nothing" ? reward : game.itemRegistry.Make(reward).DisplayName();
    person.line = "Thank you, I won't forget this.";
    game.actionLog.Append(person.name + " gives you " + lastReward + ".", LogTone::Good);
    return true;
}
