"""Key bindings in the real program on a prepared save: "Controls..." in the settings
opens the "Controls" window, walking up is bound to K there, K then walks up and W
does not; after closing and starting the program again and loading the save, K still
walks up; and a second new game, in another run, keeps the binding too: the keys are
the player's, kept in their settings file, not the save's. Screenshots of each step
stay in the output folder."""

import os
import re

from harness import (FrameWatch, Game, act_until, args, centre, changed_pixels, check,
                     find_buttons, load_first_save, new_buttons, open_menu, open_settings,
                     press_read, save_from_settings_and_wait, settle_on, start_new_game)

binary, runtime, out = args()
SAVE = "keys"
SECOND = "second"
SEED = "keys second game"


def stats(game, save=SAVE):
    with open(os.path.join(game.workdir, "dat", "saves", save, "save.eid"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("STATS {"):]
    return dict(re.findall(r"^\s*(\w+)\s*:\s*(.*?);\s*$", body[:body.index("}")], re.M))


def grey_button(image, below):
    """The grey "Controls..." button of the settings window: the first block of its
    colour under y = `below`."""
    pixels = image.load()

    def grey(x, y):
        r, g, b = pixels[x, y]
        return abs(r - 76) <= 6 and abs(g - 76) <= 6 and abs(b - 84) <= 6

    for y in range(below, image.height):
        run = 0
        for x in range(image.width):
            run = run + 1 if grey(x, y) else 0
            if run >= 30:
                return x - 10, y + 6
    return None


def open_controls(game, settings_name, name):
    """Escape and "Controls...": the "Controls" window's key buttons, one per action
    (its picture kept as <name>.png)."""
    settings = open_settings(game, settings_name)
    image = game.window_image()
    at = grey_button(image, settings[0][3])
    check(at is not None, "the settings window shows \"Controls...\"")
    before = find_buttons(image)
    game.click(*at)
    image, shown = settle_on(game, lambda im: len(new_buttons(before, find_buttons(im))) >= 10)
    image.save(os.path.join(game.out_dir, name + ".png"))
    check(shown, "\"Controls...\" opens the \"Controls\" window with a key button per action")
    return new_buttons(before, find_buttons(image))


def row_after_save(game, name, save=SAVE):
    """"Save Game" in the settings, then Escape; the player's row in the save."""
    save_from_settings_and_wait(game, name)
    return int(stats(game, save)["x_pos"])


game = Game(binary, runtime, os.path.join(out, "run"))
try:
    game.prepare_save(SAVE, "--clear-block")
    menu, buttons = open_menu(game, "01_menu")
    watch = FrameWatch(game.window.id)
    load_first_save(game, menu, buttons, "02_loaded")
    start = row_after_save(game, "03_settings")

    keys = open_controls(game, "04_settings", "05_controls")
    # "Walk up": its button then asks for a key, and shows K once it is pressed.
    walk_up = keys[0]
    listed = game.window_image()
    waiting = act_until(game, lambda: game.click(*centre(walk_up)),
                        lambda im: changed_pixels(listed, im, walk_up) > 0, "06_waiting")
    act_until(game, lambda: game.press("k", hold=0.15),
              lambda im: changed_pixels(waiting, im, walk_up) > 0, "07_bound")
    act_until(game, lambda: game.press("Escape", hold=0.15),
              lambda im: not any(box in find_buttons(im) for box in keys), "07b_closed")

    press_read(game, watch, "k")
    moved = row_after_save(game, "08_settings")
    check(moved == start - 1, "K walks up: row %d, then %d" % (start, moved))
    press_read(game, watch, "w")
    stayed = row_after_save(game, "09_settings")
    check(stayed == moved, "W no longer walks: row %d, then %d" % (moved, stayed))
    watch.stop()
    code = game.close()
    check(code == 0, "exit status %s" % code)

    # A new run of the program: the binding comes back with the save.
    menu, buttons = open_menu(game, "10_menu")
    load_first_save(game, menu, buttons, "11_loaded")
    watch = FrameWatch(game.window.id)
    press_read(game, watch, "k")
    watch.stop()
    again = row_after_save(game, "12_settings")
    check(again == stayed - 1, "K still walks up after a restart: row %d, then %d"
          % (stayed, again))
    code = game.close()
    check(code == 0, "exit status %s" % code)
    settings_file = os.path.join(game.workdir, "dat", "settings.eid")
    check(os.path.isfile(settings_file), "the player's settings file was written")
    with open(settings_file, encoding="utf-8") as f:
        check("key_" in f.read(), "the settings file holds the rebound key")

    # Another run and a second new game, on a known world: W does not walk, K does.
    menu, buttons = open_menu(game, "13_menu")
    start_new_game(game, menu, buttons, SECOND, "14_second_game", SEED)
    watch = FrameWatch(game.window.id)
    first = row_after_save(game, "15_settings", SECOND)
    press_read(game, watch, "w")
    unmoved = row_after_save(game, "16_settings", SECOND)
    check(unmoved == first, "W does not walk in the second game: row %d, then %d"
          % (first, unmoved))
    press_read(game, watch, "k")
    watch.stop()
    up = row_after_save(game, "17_settings", SECOND)
    check(up == unmoved - 1, "K walks up in the second game: row %d, then %d" % (unmoved, up))
    # The "Controls" window of the second game, for the eye: "Walk up" shows K.
    open_controls(game, None, "18_controls_second_game")
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
