"""A damaged save in the real window. A prepared save is played and closed (so its
first save.eid becomes a backup); then its save.eid is lost and one chunk file around
the player is torn. The load menu lists it as "disk (damaged)", loading it offers its
backup, and the game it restores tells the player in the action log that the torn
chunk was made anew."""

import os

from harness import (Game, args, centre, check, find_buttons, first_save_entry,
                     load_first_save, new_buttons, open_menu, open_save_list, settle_on,
                     settled_picture)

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
    load = open_save_list(game, menu, buttons, "04_damaged")
    game.click(*first_save_entry(load))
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
    settled_picture(game)[0].save(os.path.join(game.out_dir, "06_restored_with_notice.png"))
    check(loaded, "the restored save did not load")
    check(game.close() == 0, "the program did not close cleanly")
    log = game.log()
    check("500501.chunk is damaged" in log, "the torn chunk was not noticed: see the log")
    check(os.path.exists(os.path.join(folder, "save.eid")), "the restored save.eid is there")
finally:
    game.cleanup()
print("ok")
