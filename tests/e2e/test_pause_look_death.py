"""Pause, look and death on a prepared save where a zombie stands two tiles east of
the player: Space stops the clock (the saved time of day does not move in five
seconds), the period key lets exactly one tick pass, L puts the look cursor on the
map and Escape leaves it without opening the settings; unpaused, the zombie kills
the player, the death screen shows and a memorial file names the zombie.
Screenshots of each step stay in the output folder."""

import glob
import os
import re
import time

from harness import (FrameWatch, Game, args, at_rest, check, find_buttons, load_first_save, new_buttons,
                     open_menu, press_read, save_from_settings_and_wait, settled_picture)

binary, runtime, out = args()
SAVE = "doomed"


def saved_time(game):
    with open(os.path.join(game.workdir, "dat", "saves", SAVE, "save.eid"), encoding="utf-8") as f:
        return int(re.search(r"^\s*time\s*:\s*(-?\d+);", f.read(), re.M).group(1))


def save_now(game, name):
    """Saves through the settings window (the world waits while it is open) and closes
    it again; returns the time of day written."""
    save_from_settings_and_wait(game, name)
    return saved_time(game)


game = Game(binary, runtime, os.path.join(out, "run"))
try:
    game.prepare_save(SAVE, "--zombie-nearby", "--time", "1200")
    menu, buttons = open_menu(game, "01_menu")
    watch = FrameWatch(game.window.id)
    load_first_save(game, menu, buttons, "02_loaded")

    press_read(game, watch, "space")
    game.window_image("03_paused")
    first = save_now(game, "04_settings")
    # A running world draws a frame at each tick; paused, it comes to rest, and the
    # clock must not have moved meanwhile.
    check(at_rest(watch, quiet=2.0), "the paused game never comes to rest")
    game.window_image("05_paused_after_5s")
    later = save_now(game, "06_settings")
    check(later == first, "the clock stood still while paused: %d, then %d" % (first, later))

    # The tick waited for while paused draws no frame (the picture stays as it was), so
    # nothing on screen can be awaited; the save read next is the check.
    game.press("period", hold=0.15)
    time.sleep(0.3)
    waited = save_now(game, "07_settings")
    check(waited == first + 1, "the wait key let one tick pass: %d, then %d" % (first, waited))

    # Look at the zombie: the cursor starts on the player.
    before = find_buttons(game.window_image())
    game.press("l", hold=0.15)
    game.press("Right", hold=0.15)
    press_read(game, watch, "Right")
    game.window_image("08_look")
    press_read(game, watch, "Escape")
    image = game.window_image("09_look_left")
    check(not new_buttons(before, find_buttons(image)),
          "Escape leaves the look without opening the settings")

    # The overworld map with the player's chunk and its legend (a look, no check).
    press_read(game, watch, "m")
    game.window_image("09b_overworld")
    press_read(game, watch, "m")

    # Unpaused, the zombie walks up and strikes until the player dies.
    game.press("space", hold=0.15)
    memorials = os.path.join(game.workdir, "dat", "memorial")
    deadline = time.time() + 90
    while not glob.glob(os.path.join(memorials, "*.txt")) and time.time() < deadline:
        time.sleep(0.5)
    written = glob.glob(os.path.join(memorials, "*.txt"))
    check(len(written) == 1, "one memorial was written: %s" % written)
    settled_picture(game, timeout=5.0)[0].save(os.path.join(game.out_dir, "10_dead.png"))
    with open(written[0], encoding="utf-8") as f:
        text = f.read()
    check("Cause of death: Killed by a Zombie" in text, "the memorial names the zombie:\n" + text)
    check("In memory of %s" % SAVE in text, "the memorial names the save:\n" + text)
    check("hits you for" in text, "the memorial keeps the last lines of the log:\n" + text)
    check(saved_time(game) == waited, "the save of the dead player is kept as it was")
    watch.stop()
    code = game.close()
    check(code == 0, "exit status %s" % code)
    check(saved_time(game) == waited, "closing while dead does not save")
finally:
    game.cleanup()
print("ok")
