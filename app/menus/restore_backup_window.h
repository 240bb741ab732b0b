#pragma once
// The "Restore Backup" window of the load menu. It opens when a save's "save.eid"
// cannot be read and lists the backups kept beside it, newest first, with the time
// each was written; the player picks one to put back and load.

#include <string>
#include <vector>

#include "save/backups.h"

class RestoreBackupWindow {
  public:
    // Opens the window for a save; false (nothing opens) when it has no backups.
    // `refusal` says why the save was refused when it could be read but not played.
    bool Open(const std::string& saveName, const std::string& refusal = "");
    bool IsOpen() const { return open; }
    // Draws the window while open. Returns the save's name in the frame a backup was
    // put back, so the caller loads it; otherwise the empty text.
    std::string Draw(float width);
    // Restores backup `number` of the open save and closes the window; false (with
    // the window left open) when it could not be restored.
    bool Restore(int number);

  private:
    bool open = false;
    std::string saveName;
    std::vector<Backups::Backup> backups;
    std::string problem; // shown when a restore failed
    std::string refusal; // why the save could not be loaded, when it was read
};
