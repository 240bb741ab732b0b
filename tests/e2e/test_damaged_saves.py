"""A damaged save in the real window. A prepared save is played and closed (so its
first save.eid becomes a backup); then its save.eid is lost and one chunk file around
the player is torn. The load menu lists it as "disk (damaged)", loading it offers its
backup, and the game it restores tells the player in the action log that the torn
chunk was made anew."""

import os
import time

from harness import (Game, args, centre, check, find_buttons, load_first_save, new_buttons,
                     open_menu, settle_on)

binary, runtime, out = args()
SAVE = "disk"

game = Game(binary, runtime, os.path.join(out, "damaged"))
try:
    folder = game.prepare_save(SAVE, "--no-creatures")
    menu, buttons = open_menu(game, "01_menu")
    load_first_save(game, menu, buttons, "02_loaded")
    check(game.close() == 0, "the program did not close cleanly")
    check(os.path.exists(os.path.join(folder, "save.eid.1")), "closing kept a backup")
    os.remove(os.path.join(folder, "save.eid"))
    with open(os.path.join(folder, "map", "500501.chunk"), "wb") as f:
        f.write(b"torn")

    menu, buttons = open_menu(game, "03_menu")
    # The list shows the save, marked; its first entry is picked as a player would.
    game.click(*centre(buttons[1]))
    time.sleep(0.6)
    listed = game.window_image("04_listed_damaged")
    fresh = new_buttons(find_buttons(menu), find_buttons(listed))
    check(len(fresh) == 1, "\"Continue Game\" opens a window with \"Load Save\": %s" % fresh)
    load = fresh[0]
    line = 20
    list_top = load[1] - 4 - 22 - 4 - (8 * line + 6)
    game.click(load[0] + 40, list_top + 3 + line // 2)
    before = game.window_image()
    game.click(*centre(load))
    offered, shown = settle_on(game, lambda im: len(new_buttons(find_buttons(before),
                                                                find_buttons(im))) >= 1, 8.0)
    offered.save(os.path.join(game.out_dir, "05_backups_offered.png"))
    check(shown, "loading the damaged save offers its backups")
    backup = new_buttons(find_buttons(before), find_buttons(offered))[0]
    game.click(*centre(backup))
    image, loaded = settle_on(
        game, lambda im: not any(b == buttons[0] for b in find_buttons(im)), 15.0)
    time.sleep(0.5)
    game.window_image("06_restored_with_notice")
    check(loaded, "the restored save did not load")
    check(game.close() == 0, "the program did not close cleanly")
    log = game.log()
    check("500501.chunk is damaged" in log, "the torn chunk was not noticed: see the log")
    check(os.path.exists(os.path.join(folder, "save.eid")), "the restored save.eid is there")
finally:
    game.cleanup()
print("ok")
