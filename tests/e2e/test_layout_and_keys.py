"""The layout follows the window's size: the menu and the game screen are resized to
800 x 500, 1900 x 1060 and back to 1344 x 723, and at each size every window lies
inside the application window and none covers another (read back from the arrangement
the game writes to its log, and kept as screenshots). On the way, quick BackSpace taps
in a text field all reach the text, and a held direction key walks. Played on a save
written by the prepared-save tool."""

import os
import subprocess
import time

from harness import (FrameWatch, Game, arrangement_logged, args, centre, check, find_buttons,
                     first_save_entry, load_first_save, open_menu, open_save_list, read_eid,
                     rewritten, save_stamps, settle_on, settled_picture, layouts, map_region,
                     overlap, wait_until)

binary, runtime, out = args()
SAVE = "known"
SIZES = [(800, 500), (1900, 1060), (1344, 723)]
# Windows that open over the map on purpose.
OVER_MAP = {"Crafting", "Overworld Map", "Dead"}
# The note drawn in front of everything while work is waited for ("Loading...", and
# "Saving..." while closing waits for its save): a cover, not a window of the layout.
COVERS = {"##loading"}


def resize(game, watch, width, height, name):
    """Resizes the window and waits until the game has logged its arrangement at the
    new size."""
    subprocess.run(["xdotool", "windowsize", str(game.window.id), str(width), str(height)],
                   check=True)

    def size():
        geometry = game.window.get_geometry()
        return geometry.width, geometry.height

    resized = wait_until(lambda: size() == (width, height), 10.0)
    check(resized, "the window is %dx%d, not %dx%d" % (size() + (width, height)))
    check(arrangement_logged(watch, time.monotonic()),
          "the game never drew the arrangement at %dx%d" % (width, height))
    return game.window_image(name)


def stats(workdir):
    return read_eid(workdir, SAVE, "save.eid").get("STATS", {})


game = Game(binary, runtime, os.path.join(out, "layout"))
try:
    game.prepare_save(SAVE)
    menu, menu_buttons = open_menu(game, "01_menu")
    watch = FrameWatch(game.window.id)
    geometry = game.window.get_geometry()
    start_size = (geometry.width, geometry.height)

    # --- the save name field: quick BackSpace taps all count --------------------------
    load = open_save_list(game, menu, menu_buttons, "02_load_menu")
    game.click(*first_save_entry(load))  # the save in the list
    game.click(load[0] + 40, load[1] - 15)  # the "Save Name" field above "Load Save"
    game.press("End")
    game.type("xyz")
    # Three taps well inside one frame of the game.
    subprocess.run(["xdotool", "key", "--delay", "1", "BackSpace", "BackSpace", "BackSpace"],
                   check=True)
    settled_picture(game)[0].save(os.path.join(game.out_dir, "03_name_typed.png"))

    # --- the menu at every size, with the load menu open beside it -----------------------
    for width, height in SIZES:
        resize(game, watch, width, height, "04_menu_%dx%d" % (width, height))
    check(start_size == (1344, 723), "the window started at %dx%d" % start_size)

    # Back at the start size the menu is where it was: "Load Save" loads only the
    # name "known", so it loads only if every BackSpace tap reached the field.
    game.pointer_away()
    game.click(*centre(load))
    image, loaded = settle_on(
        game, lambda im: not any(b == menu_buttons[0] for b in find_buttons(im)), 15.0)
    image.save(os.path.join(game.out_dir, "05_loaded.png"))
    check(loaded, "the save did not load: the name field did not read \"known\"")

    # --- the game screen at every size, with the windows that open on demand ----------
    for width, height in SIZES:
        resize(game, watch, width, height, "06_game_%dx%d" % (width, height))
        # Held long enough for a slow frame to see them.
        game.press("p", hold=0.4)  # the debug window
        game.press("e", hold=0.4)
        game.press("s", hold=0.4, after=0.0)  # select the tile below: "Selected Block"
        check(arrangement_logged(watch, time.monotonic()),
              "the game never drew the debug window and the selected tile")
        game.window_image("07_game_%dx%d_debug_selected" % (width, height))
        game.press("p", hold=0.4, after=0.0)
        check(arrangement_logged(watch, time.monotonic()),
              "the game never drew the debug window closed")

    watch.stop()
    code = game.close()
    check(code == 0, "exit status %s" % code)

    # --- the logged arrangements --------------------------------------------------------
    seen = layouts(game.log())
    check(seen, "no arrangement in the log")
    for want in SIZES:
        for screen in ("Menu", "Map"):
            check(any((w, h) == want and screen in windows for w, h, windows in seen),
                  "no arrangement of %s at %dx%d" % (screen, want[0], want[1]))
    check(any("Debug Window" in windows and "Selected Block" in windows and "Help Menu" in windows
              for _, _, windows in seen), "the debug window and the selected tile were not seen")
    for width, height, windows in seen:
        for name, (x, y, w, h) in windows.items():
            check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
                  "%s [%d,%d %dx%d] is not inside %dx%d" % (name, x, y, w, h, width, height))
        names = sorted(windows)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                if (a in OVER_MAP and b == "Map") or (b in OVER_MAP and a == "Map"):
                    continue
                if a in COVERS or b in COVERS:
                    continue
                check(not overlap(windows[a], windows[b]),
                      "%s and %s overlap at %dx%d" % (a, b, width, height))

    # --- a held direction key walks ----------------------------------------------------
    # In a fresh run from the save just written, so that a key a slow frame missed
    # above (a selection that moved the player instead) cannot change the count.
    before = stats(game.workdir)
    menu, menu_buttons = open_menu(game, "08_menu_again")
    load_first_save(game, menu, menu_buttons, "08_loaded_again")
    check(settled_picture(game, map_region)[1], "the map comes to rest after the load")
    subprocess.run(["xdotool", "keydown", "d"], check=True)
    time.sleep(1.5)  # the key held: part of the input
    subprocess.run(["xdotool", "keyup", "d"], check=True)
    settled_picture(game, map_region)[0].save(os.path.join(game.out_dir,
                                                           "08_after_holding_d.png"))

    before_closing = save_stamps(game.workdir)
    code = game.close()
    check(code == 0, "exit status %s" % code)
    check(rewritten(game.workdir, before_closing, SAVE), "closing the window did not save the game")
    after = stats(game.workdir)
    steps = int(after["y_pos"]) - int(before["y_pos"])
    check(after["x_pos"] == before["x_pos"] and after["global_y"] == before["global_y"],
          "holding d moved the player off the row: %s -> %s" % (before, after))
    # One step, the first repeat at 400 ms, then eight a second: about ten in 1.5 s,
    # fewer when frames are slow (at most one step a frame); one without the repeat.
    check(4 <= steps <= 14, "holding d for 1.5 s made %d steps" % steps)
finally:
    game.cleanup()
print("ok")
