"""Danger and travel on prepared saves.

Danger: a zombie stands seven tiles east of the player, just outside a view of five
tiles to each side, and sees the player. With "Pause when danger appears" on, the
world runs until the zombie walks into view, then pauses by itself: "Paused: Zombie
comes into view" shows over the map and the clock stands still.

Travel: on open grass, a click on a map cell four cells right of and three below
the player walks the player there, step by step; the saved position is that cell.
Screenshots of each step stay in the output folder."""

import os
import time

from harness import (FrameWatch, Game, args, at_rest, changed_pixels, check, load_first_save,
                     open_menu, read_eid, save_from_settings_and_wait, wait_until)

binary, runtime, out = args()


def stats(game, save):
    return read_eid(game.workdir, save, "save.eid")["STATS"]


def yellow_pixels(image, region):
    """Pixels of the pause note's yellow text inside `region` (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = region
    pixels = image.load()
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if pixels[x, y][0] > 220 and 190 < pixels[x, y][1] < 250 and pixels[x, y][2] < 130)


def green_pixels(image, region):
    """Pixels of the zombie's pure green glyph inside `region`."""
    x0, y0, x1, y1 = region
    pixels = image.load()
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if pixels[x, y][1] > 200 and pixels[x, y][0] < 60 and pixels[x, y][2] < 60)


def map_region(image):
    """The upper left of the window, where the map is and the log is not."""
    return (0, 0, int(image.width * 0.45), int(image.height * 0.62))


def player_centre(image):
    """The centre of the player's white glyph on the map, or None."""
    x0, y0, x1, y1 = map_region(image)
    y0 = int(image.height * 0.08)  # below the window's title text
    pixels = image.load()
    cells = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
             if min(pixels[x, y]) > 200]
    if len(cells) < 5:
        return None
    return (sum(c[0] for c in cells) / len(cells), sum(c[1] for c in cells) / len(cells))


# --- a zombie walks into view and the world pauses -------------------------------------
game = Game(binary, runtime, os.path.join(out, "danger"))
try:
    game.prepare_save("danger", "--zombie-approaching", "--pause-on-danger", "--time", "1200")
    menu, buttons = open_menu(game, "01_menu")
    watch = FrameWatch(game.window.id)
    loaded = load_first_save(game, menu, buttons, "02_loaded")
    shown = wait_until(lambda: yellow_pixels(game.window_image(), map_region(loaded)) > 30, 30.0)
    image = game.window_image("03_paused_for_the_zombie")
    check(shown, "the pause note shows over the map")
    check(green_pixels(image, map_region(image)) >= 5, "the zombie is in view")
    save_from_settings_and_wait(game, "04_settings")
    first = int(stats(game, "danger")["time"])
    check(first > 1200, "the world ran until the zombie came: time %d" % first)
    # A running world draws a frame at each tick: paused, the game comes to rest (four
    # ticks' time without a frame), and the clock must not have moved meanwhile.
    check(at_rest(watch, quiet=2.0), "the paused game never comes to rest")
    save_from_settings_and_wait(game, "05_settings")
    later = int(stats(game, "danger")["time"])
    check(later == first, "the clock stands still while paused: %d, then %d" % (first, later))
    watch.stop()
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()

# --- a click on a map cell travels there ------------------------------------------------
game = Game(binary, runtime, os.path.join(out, "travel"))
try:
    game.prepare_save("travel", "--clear-block", "--time", "1200")
    menu, buttons = open_menu(game, "11_menu")
    loaded = load_first_save(game, menu, buttons, "12_loaded")
    player = player_centre(loaded)
    check(player is not None, "the player is drawn on the map")
    # Cells are the glyph size (16) plus the column spacing (4) wide and 16.5 high.
    game.click(player[0] + 4 * 20, player[1] + 3 * 16.5)
    # The view follows the player: it scrolls at each step of the way and stands
    # still once the player has arrived (a key, Escape included, would end the walk).
    region = map_region(loaded)
    last = {"image": loaded, "since": time.time(), "moved": False}

    def settled():
        image = game.window_image()
        if changed_pixels(last["image"], image, region) > 50:
            last.update(image=image, since=time.time(), moved=True)
            return False
        return last["moved"] and time.time() - last["since"] > 3.0

    check(wait_until(settled, 40.0, step=0.1), "the view scrolled and came to rest")
    game.window_image("13_travelled")
    save_from_settings_and_wait(game, "14_settings")
    s = stats(game, "travel")
    check((s.get("x_pos"), s.get("y_pos")) == ("18", "19"),
          "the player walked to the clicked cell (18, 19): at (%s, %s)" %
          (s.get("x_pos"), s.get("y_pos")))
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
