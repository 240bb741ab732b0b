"""A save written by the prepared-save tool loads in the real program: the player
stands where the tool put them, in a world the tool made from fixed seeds."""

import os
import re
import time

from harness import Game, args, check, load_first_save, open_menu

binary, runtime, out = args()
SAVE = "prepared"


def stats(workdir):
    with open(os.path.join(workdir, "dat", "saves", SAVE, "save.eid"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("STATS {"):]
    return dict(re.findall(r"^\s*(\w+)\s*:\s*(.*?);\s*$", body[:body.index("}")], re.M))


game = Game(binary, runtime, os.path.join(out, "prepared"))
try:
    game.prepare_save(SAVE)
    written = stats(game.workdir)
    check((written["x_pos"], written["y_pos"], written["global_x"], written["global_y"])
          == ("15", "15", "500", "500"), "the tool placed the player elsewhere: %s" % written)
    menu, buttons = open_menu(game, "01_menu")
    load_first_save(game, menu, buttons, "02_loaded")
    time.sleep(0.5)
    code = game.close()
    check(code == 0, "exit status %s" % code)
    closed = stats(game.workdir)
    for key in ("x_pos", "y_pos", "global_x", "global_y", "seed", "biomes", "moisture"):
        check(closed[key] == written[key], "%s: %s after playing, %s prepared"
              % (key, closed[key], written[key]))
finally:
    game.cleanup()
print("ok")
