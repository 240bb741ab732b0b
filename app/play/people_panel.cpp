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

void NameIfUnnamed(Entity& entity) {
    if (entity.isPerson && entity.name == "Human") entity.name = Names::PersonName();
}

} // namespace

void PeoplePanel::Selected(Game& game, Tile* tile) {
    if (!tile || !tile->entity) return;
    Entity& entity = *tile->entity;
    if (!entity.isPerson || !entity.Alive()) return;
    NameIfUnnamed(entity);
    RefreshLine(game, tile->localPos, draw);
}

void PeoplePanel::DrawIdentity(Game& game, Entity& entity, const UiState& ui) {
    (void)game;
    NameIfUnnamed(entity);
    if (!entity.isPerson || !ui.debugShown) return;
    ImGui::TextColored(ImVec4(0.0f, 0.5f, 0.0f, 1.0f), "Happiness : %f",
                       static_cast<double>(entity.happy));
    ImGui::TextColored(ImVec4(1.0f, 0.5f, 0.0f, 1.0f), "Trust : %f",
                       static_cast<double>(entity.trust));
    ImGui::TextColored(ImVec4(0.0f, 0.5f, 1.0f, 1.0f), "Fear : %f",
                       static_cast<double>(entity.fear));
}

void PeoplePanel::DrawDialogue(Game& game, Entity& entity, UiState& ui) {
    // Zombies and animals have nothing to say, trade or follow for: no empty section.
    if (!entity.isPerson) return;
    ImGui::TextUnformatted("---Dialogue---");
    ui::RecordLastItem("---Dialogue---");
    if (ui.tradeMode) {
        const TradeView view = ViewTrade(entity, game.inventory, game.itemRegistry);
        ImGui::TextWrapped("%s", view.text.c_str());
        if (view.canConfirm && ui::Button("Confirm Trade")) ConfirmTrade(game, entity);
    } else {
        ImGui::TextWrapped("\"%s\"", entity.line.c_str());
        ImGui::Text("%d", static_cast<int>(entity.tasks.size()));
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
        if (ui::Button("Stop following me.")) StopFollowing(entity, ui);
    } else if (entity.trust >= 1.0f && ui::Button("Follow me.")) {
        Follow(entity, ui);
    }
}

void PeoplePanel::Trade(Game& game, Entity& person, UiState& ui) {
    ui.tradeMode = true;
    StartTrade(person, game.inventory);
}

bool PeoplePanel::ConfirmTrade(Game& game, Entity& person) {
    // The offer is drawn afresh by the trade: its names are taken first.
    const std::string given = game.itemRegistry.Make(person.tradeWants).DisplayName();
    const std::string taken = game.itemRegistry.Make(person.tradeGives).DisplayName();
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

void PeoplePanel::Follow(Entity& person, UiState& ui) {
    ui.ShowPopup("Response", "Alright, I'll follow you.");
    person.behaviour = Behaviour::Follow;
}

void PeoplePanel::StopFollowing(Entity& person, UiState& ui) {
    ui.ShowPopup("Response", "Alright, we'll split up.");
    person.behaviour = Behaviour::Calm;
}

bool PeoplePanel::CompleteQuest(Game& game, Entity& person) {
    const std::string reward =
        ::CompleteQuest(person, game.inventory, game.itemRegistry, game.people, draw);
    if (reward.empty()) return false;
    game.inventory.Compact();
    lastHelpedUid = person.uid;
    lastReward = reward == "nothing" ? reward : game.itemRegistry.Make(reward).DisplayName();
    person.line = "Thank you, I won't forget this.";
    game.actionLog.Append(person.name + " gives you " + lastReward + ".", LogTone::Good);
    return true;
}
