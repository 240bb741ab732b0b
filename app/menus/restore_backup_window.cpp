/*
 * Offers the backups of a save and puts the chosen one back. Open fills the list and texts, Draw
 * shows them and calls Restore for a pressed button, and the save's name goes back to the caller,
 * which does the loading. Open has to come first, since Draw and Restore depend on the state it
 * leaves.
 */
#include "restore_backup_window.h"

#include <imgui.h>

#include "file_date.h"
#include "save/save_folder.h"
#include "ui_widgets.h"

bool RestoreBackupWindow::Open(const std::string& name, const std::string& why) {
    // A refused name returns before any member changes, so a window already open for another save
    // stays as it was.
    if (!Saves::IsValidSaveName(name)) return false;
    refusal = why;
    backups = Backups::List(Saves::SaveFolderPath(name));
    open = !backups.empty();
    saveName = name;
    problem.clear();
    return open;
}

bool RestoreBackupWindow::Restore(int number) {
    // The open test comes first, so a call on a closed window touches no folder but still sets the
    // problem text.
    if (!open || !Backups::Restore(Saves::SaveFolderPath(saveName), number)) {
        problem = "That backup could not be restored.";
        return false;
    }
    open = false;
    return true;
}

std::string RestoreBackupWindow::Draw(float width) {
    if (!open) return "";
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(1.0f);
    ImGui::Begin("Restore Backup", &open,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    if (ImGui::IsWindowAppearing()) ImGui::SetWindowFocus();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    if (refusal.empty())
        ImGui::TextWrapped("The save \"%s\" cannot be read. Put back one of its backups? The "
                           "map stays as it is now.",
                           saveName.c_str());
    else
        ImGui::TextWrapped("%s Put back one of its backups? The map stays as it is now.",
                           refusal.c_str());
    ImGui::PopTextWrapPos();
    std::string restored;
    for (const Backups::Backup& backup : backups) {
        const std::string label = "Backup " + std::to_string(backup.number) + " from " +
                                  FileDate(backup.written) + "##backup" +
                                  std::to_string(backup.number);
        // Restore runs only on a press. Success clears open but leaves saveName and the list
        // alone, so the loop and the window can still finish this frame.
        if (ui::Button(label.c_str(), ImVec2(width, 0.0f)) && Restore(backup.number))
            restored = saveName;
    }
    if (!problem.empty()) ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", problem.c_str());
    ImGui::End();
    return restored;
}
