"""A save written by the prepared-save tool loads in the real program: the player
stands where the tool put them, in a world the tool made from fixed seeds, and
closing the window saves that game again (the file read back is the one the program
wrote, not the one the tool left)."""

import os

from harness import (Game, args, check, load_first_save, open_menu, read_eid, rewritten,
                     save_stamps)

binary, runtime, out = args()
SAVE = "prepared"


def stats(workdir):
    return read_eid(workdir, SAVE, "save.eid").get("STATS", {})


game = Game(binary, runtime, os.path.join(out, "prepared"))
try:
    game.prepare_save(SAVE)
    written = stats(game.workdir)
    check((written["x_pos"], written["y_pos"], written["global_x"], written["global_y"])
          == ("15", "15", "500", "500"), "the tool placed the player elsewhere: %s" % written)
    prepared = save_stamps(game.workdir)
    menu, buttons = open_menu(game, "01_menu")
    load_first_save(game, menu, buttons, "02_loaded")
    code = game.close()
    check(code == 0, "exit status %s" % code)
    check(rewritten(game.workdir, prepared, SAVE), "closing the window did not save the game")
    closed = stats(game.workdir)
    for key in ("x_pos", "y_pos", "global_x", "global_y", "seed", "biomes", "moisture"):
        check(closed[key] == written[key], "%s: %s after playing, %s prepared"
              % (key, closed[key], written[key]))
finally:
    game.cleanup()
print("ok")
