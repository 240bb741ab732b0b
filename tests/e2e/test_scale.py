"""The "Scale" setting in the real program: a prepared save set to 125 % and then to
200 % loads with larger text and glyphs, and at 1024 x 600 and 1920 x 1080 every
window the game logs lies inside the application window and none covers another
(the windows that open over the map aside). Screenshots of each size stay in the
output folder."""

import os
import re
import subprocess
import time

from harness import (FrameWatch, Game, act_until, args, arrangement_logged, check, find_buttons,
                     layouts, load_first_save, open_menu, open_settings, overlap, wait_until)

binary, runtime, out = args()
SAVE = "scaled"
SIZES = [(1024, 600), (1920, 1080)]
OVER_MAP = {"Crafting", "Overworld Map", "Dead"}
# Windows that open in front of the whole game screen (they must only fit inside it).
IN_FRONT = {"Settings", "Controls"}


def size(game):
    geometry = game.window.get_geometry()
    return geometry.width, geometry.height


def set_scale(game, percent):
    """The save's settings copy at `percent`, and no player's settings file: loading the
    save hands its settings over (as a save from before the settings file does), so the
    menu opens at the normal scale and the game at `percent`."""
    try:
        os.remove(os.path.join(game.workdir, "dat", "settings.eid"))
    except FileNotFoundError:
        pass
    path = os.path.join(game.workdir, "dat", "saves", SAVE, "save.eid")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^scalePercent : \d+;\n", "", text, flags=re.M)
    text = text.replace("SETTINGS {\n", "SETTINGS {\nscalePercent : %d;\n" % percent, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


game = Game(binary, runtime, os.path.join(out, "run"))
try:
    game.prepare_save(SAVE, "--no-creatures")
    for percent in (125, 200):
        set_scale(game, percent)
        menu, buttons = open_menu(game, "%d_01_menu" % percent)
        watch = FrameWatch(game.window.id)
        load_first_save(game, menu, buttons, "%d_02_loaded" % percent)
        for width, height in SIZES:
            subprocess.run(["xdotool", "windowsize", str(game.window.id), str(width), str(height)],
                           check=True)
            check(wait_until(lambda: size(game) == (width, height), 10.0),
                  "the window is %dx%d, not %dx%d" % (size(game) + (width, height)))
            check(arrangement_logged(watch, time.monotonic()),
                  "the game never drew the arrangement at %dx%d" % (width, height))
            game.window_image("%d_03_game_%dx%d" % (percent, width, height))
            game.press("p", hold=0.4, after=0.0)  # the debug window shares the help's place
            check(arrangement_logged(watch, time.monotonic()),
                  "the game never drew the debug window at %dx%d" % (width, height))
            game.window_image("%d_04_debug_%dx%d" % (percent, width, height))
            game.press("p", hold=0.4, after=0.0)
            check(arrangement_logged(watch, time.monotonic()),
                  "the game never drew the debug window closed at %dx%d" % (width, height))
        settings = open_settings(game, "%d_05_settings" % percent)
        check(arrangement_logged(watch, time.monotonic()), "the settings window was not drawn")
        act_until(game, lambda: game.press("Escape", hold=0.15),
                  lambda im: not any(box in find_buttons(im) for box in settings))
        watch.stop()
        code = game.close()
        check(code == 0, "exit status %s" % code)

        seen = [s for s in layouts(game.log()) if "Map" in s[2]]
        for want in SIZES:
            check(any((w, h) == want for w, h, _ in seen),
                  "no arrangement of the game screen at %dx%d" % want)
        for width, height, windows in seen:
            for name, (x, y, w, h) in windows.items():
                check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
                      "%d %%: %s [%d,%d %dx%d] is not inside %dx%d"
                      % (percent, name, x, y, w, h, width, height))
            names = sorted(windows)
            for i, a in enumerate(names):
                for b in names[i + 1:]:
                    if ({a, b} & OVER_MAP and "Map" in (a, b)) or {a, b} & IN_FRONT:
                        continue
                    check(not overlap(windows[a], windows[b]),
                          "%d %%: %s and %s overlap at %dx%d" % (percent, a, b, width, height))
        with open(os.path.join(game.workdir, "output_log.txt"), "w"):
            pass  # the next run's arrangements only
finally:
    game.cleanup()
print("ok")
