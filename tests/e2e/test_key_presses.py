"""Short presses of a direction key move exactly one tile each in the real window: the
first repeat of a held key waits 400 ms from the key's own down time, so presses
shorter than that never step twice, however slow the frames are. Three presses of
about 280 ms (real key down and up events) must move the player three tiles, as read
back from the save written when the window is closed. Played on a save written by the
prepared-save tool."""

import os
import re
import subprocess
import time

from harness import Game, args, check, load_first_save, open_menu

binary, runtime, out = args()
SAVE = "known"


def stats(workdir):
    with open(os.path.join(workdir, "dat", "saves", SAVE, "save.eid"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("STATS {"):]
    return dict(re.findall(r"^\s*(\w+)\s*:\s*(.*?);\s*$", body[:body.index("}")], re.M))


game = Game(binary, runtime, os.path.join(out, "key_presses"))
try:
    game.prepare_save(SAVE)
    before = stats(game.workdir)
    menu, menu_buttons = open_menu(game, "01_menu")
    load_first_save(game, menu, menu_buttons, "02_loaded")
    time.sleep(0.5)
    for press in range(3):
        subprocess.run(["xdotool", "keydown", "d"], check=True)
        time.sleep(0.28)
        subprocess.run(["xdotool", "keyup", "d"], check=True)
        time.sleep(0.4)
    time.sleep(0.5)
    game.window_image("03_after_three_presses")

    code = game.close()
    check(code == 0, "exit status %s" % code)
    after = stats(game.workdir)
    check(after["x_pos"] == before["x_pos"] and after["global_y"] == before["global_y"],
          "the presses moved the player off the row: %s -> %s" % (before, after))
    steps = int(after["y_pos"]) - int(before["y_pos"])
    check(steps == 3, "three short presses of d made %d steps" % steps)
finally:
    game.cleanup()
print("ok")
