"""Down into a cave and back up, on a prepared save: plain grass around, a cave
entrance one step right of the player, two steps from the chunk's east edge; the
player holds a lantern and carries a stick, and the world moves a tick a step (turn
by turn), so the creatures below cannot wander into the way. A step onto the entrance
takes the player below, onto the way back up, in the dark but for the lantern's circle
of light. The stick is dropped beside the exit, and a step off the exit and back onto
it climbs back into the daylight. Then a walk east over the chunk edge and back, a
save, the window closed; the program again, the save loaded, down again: the stick
lies where it was dropped, in the cave's saved chunk file and on screen. The level and
the place are read from the save the game writes after each part; the screenshots of
each part stay in the output folder."""

import os

from harness import (Game, args, check, check_save, drop_beside, inventory_first_entry,
                     load_first_save, map_region, open_menu, read_eid,
                     save_from_settings_and_wait, settle_on)

binary, runtime, out = args()
SAVE = "caves"
ENTRANCE = ("15", "28")  # the cave entrance, and the way back up below it
DROPPED = "underground/500500 15,27"  # where the stick is dropped: left of the exit below


def stats(game):
    return read_eid(game.workdir, SAVE, "save.eid")["STATS"]


def lit_share(image, box):
    """The share of the pixels in `box` (x0, y0, x1, y1) that show something: a glyph
    drawn brighter than the darkness (any channel above 60 of 255)."""
    x0, y0, x1, y1 = (int(v) for v in box)
    pixels = image.load()
    shown = sum(1 for y in range(y0, y1) for x in range(x0, x1) if max(pixels[x, y][:3]) > 60)
    return shown / max(1, (x1 - x0) * (y1 - y0))


# A cell of the map on the window's first size, in pixels: the view's columns are
# CELL_W apart, its rows about CELL_H.
CELL_W, CELL_H = 20, 17


def find_player(image):
    """The centre of the player's glyph, the white figure the view keeps near the
    middle of the map: found on the ground by day, where nothing else near it is
    white, and kept for the rest of the run (the window keeps its arrangement)."""
    x0, y0, x1, y1 = map_region(image)
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    pixels = image.load()
    white = [(x, y) for x in range(cx - 40, cx + 40) for y in range(cy - 40, cy + 40)
             if min(pixels[x, y][:3]) > 200]
    check(white, "the player shows in the middle of the map")
    xs, ys = [p[0] for p in white], [p[1] for p in white]
    return (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2


PLAYER = None  # find_player's answer for this run


def glyph_colour(image, box):
    """The mean colour of what shows in `box` (the pixels lit_share counts)."""
    x0, y0, x1, y1 = (int(v) for v in box)
    pixels = image.load()
    shown = [pixels[x, y][:3] for y in range(y0, y1) for x in range(x0, x1)
             if max(pixels[x, y][:3]) > 60]
    return tuple(sum(p[i] for p in shown) / max(1, len(shown)) for i in range(3))


def around_player_and_far(image):
    """What shows in the cells beside the player (two columns on each side, five rows
    high; the player's own column is left out) and in the darkest of the map's four
    outer bands (one of them may hold a lit cave room)."""
    px, py = PLAYER
    x0, y0, x1, y1 = map_region(image)
    near = (lit_share(image, (px - 2.5 * CELL_W, py - 2.5 * CELL_H, px - 0.5 * CELL_W,
                              py + 2.5 * CELL_H)) +
            lit_share(image, (px + 0.5 * CELL_W, py - 2.5 * CELL_H, px + 2.5 * CELL_W,
                              py + 2.5 * CELL_H))) / 2
    far = min(lit_share(image, band) for band in ((x0, y0 + 20, x0 + 80, y1),
                                                  (x1 - 80, y0 + 20, x1, y1),
                                                  (x0, y0 + 20, x1, y0 + 100),
                                                  (x0, y1 - 80, x1, y1)))
    return near, far


def left_cell(image):
    """The box of the cell left of the player's, a pixel inside its edges."""
    px, py = PLAYER
    return (px - 1.5 * CELL_W + 1, py - 0.5 * CELL_H + 1, px - 0.5 * CELL_W - 1,
            py + 0.5 * CELL_H - 1)


def step_until(game, key, name, done):
    """Presses `key` once and shoots the window until `done(image)` holds (the view
    below flickers with its glowing things, so it never comes to rest)."""
    game.press(key, hold=0.15, after=0.2)
    image, held = settle_on(game, done, timeout=20.0)
    game.window_image(name)
    check(held, "the view changed as the step should make it (%s)" % name)
    return image


def where(game, name):
    save_from_settings_and_wait(game, name)
    s = stats(game)
    return s.get("level"), s.get("x_pos"), s.get("y_pos")


def stick_where(game):
    """The --check report's places of loose sticks, and the sticks carried."""
    report = check_save(game.workdir, SAVE, ["STICK"])
    return report["lying"]["STICK"], report["carried"].get("STICK", 0)


def go_down(game, key, name, day_far):
    """A step onto the entrance (`key`): the far cells go dark, the lantern's circle
    stays lit. Returns the picture below."""
    below = step_until(game, key, name, lambda im: around_player_and_far(im)[1] < day_far / 3)
    near, far = around_player_and_far(below)
    print("shown below: %.4f around the player, %.4f far off" % (near, far))
    check(near > 3 * far, "the lantern lights a circle: %.4f near, %.4f far" % (near, far))
    return below


game = Game(binary, runtime, os.path.join(out, "caves"))
try:
    game.prepare_save(SAVE, "--clear-block", "--start-paused", "--time", "1200",
                      "--at", "15,27", "--tile", "15,28,TILE_CAVE_ENTRANCE",
                      "--carry", "STICK,1", "--hold", "LANTERN")
    # A first visit, closed at once: the engine log then tells where the inventory is.
    menu, buttons = open_menu(game, "00_menu")
    load_first_save(game, menu, buttons, "00_loaded")
    check(game.close() == 0, "the program did not close cleanly")
    entry = inventory_first_entry(game.log())

    menu, buttons = open_menu(game, "01_menu")
    loaded = load_first_save(game, menu, buttons, "02_loaded")
    PLAYER = find_player(loaded)
    day_near, day_far = around_player_and_far(loaded)
    print("shown by day: %.4f around the player, %.4f far off" % (day_near, day_far))

    # Down: dark but for the lantern's circle, on the way back up.
    below = go_down(game, "d", "03_below", day_far)
    spot = where(game, "04_settings")
    check(spot == ("-1",) + ENTRANCE, "the player stands below on the way back up: %s" % (spot,))
    # The cave the player walked is written with the save, beside the ground's chunks.
    below_file = os.path.join(game.saves, SAVE, "map", "underground", "500500.chunk")
    check(os.path.isfile(below_file), "the cave below is saved in %s" % below_file)
    check(read_eid(game.workdir, SAVE, "entities/underground_500500.eid") != {},
          "the creature file of the cave below is saved")

    # The stick dropped left of the exit: it shows there, and the next save holds it.
    floor_share = lit_share(game.window_image("05_before_drop"), left_cell(below))
    drop_beside(game, entry, "Left", "06_drop")
    shown, held = settle_on(game, lambda im: lit_share(im, left_cell(im)) > floor_share + 0.03,
                            10.0)
    shown.save(os.path.join(game.out_dir, "07_stick_shown.png"))
    stick_share, stick_colour = lit_share(shown, left_cell(shown)), glyph_colour(shown,
                                                                                left_cell(shown))
    print("the cell left of the exit: %.4f lit before the drop, %.4f after, in %s"
          % (floor_share, stick_share, tuple(round(c) for c in stick_colour)))
    check(held, "the dropped stick shows left of the player")
    where(game, "08_settings")
    check(stick_where(game) == ([DROPPED], 0), "the stick lies left of the exit below: %s"
          % (stick_where(game),))

    # Off the exit, which then shows left of the player, and back onto it: up in the
    # daylight again.
    step_until(game, "d", "09_off_the_exit",
               lambda im: lit_share(im, left_cell(im)) > floor_share + 0.1)
    spot = where(game, "09_settings")
    check(spot == ("-1", "15", "29"), "the player stepped off the exit below: %s" % (spot,))
    step_until(game, "a", "10_back_up", lambda im: around_player_and_far(im)[1] > day_far / 2)
    spot = where(game, "11_settings")
    check(spot == ("0",) + ENTRANCE, "the player is back on the cave entrance: %s" % (spot,))

    # East over the chunk edge and back on the ground, then saved and closed.
    game.press("d", hold=0.15, after=0.2)
    game.press("d", hold=0.15, after=0.2)
    save_from_settings_and_wait(game, "12_over_the_edge")
    s = stats(game)
    check((s.get("level"), s.get("global_y"), s.get("y_pos")) == ("0", "501", "0"),
          "the player crossed east into chunk (500, 501): %s" % s)
    game.press("a", hold=0.15, after=0.2)
    spot = where(game, "13_back_over_the_edge")
    s = stats(game)
    check(spot == ("0", "15", "29") and s.get("global_y") == "500",
          "the player walked back into chunk (500, 500): %s, %s" % (spot, s.get("global_y")))
    check(stick_where(game) == ([DROPPED], 0), "the save still holds the stick below: %s"
          % (stick_where(game),))
    code = game.close()
    check(code == 0, "exit status %s" % code)

    # The program again: loaded, down again, and the stick is where it was dropped.
    menu, buttons = open_menu(game, "14_menu")
    loaded = load_first_save(game, menu, buttons, "15_loaded")
    # West onto the entrance: down again.
    below = go_down(game, "a", "16_below_again", day_far)
    spot = where(game, "17_settings")
    check(spot == ("-1",) + ENTRANCE, "the player is below again: %s" % (spot,))
    # The stick shows left of the exit as it did when it was dropped.
    def stick_again(im):
        colour = glyph_colour(im, left_cell(im))
        return (abs(lit_share(im, left_cell(im)) - stick_share) < 0.02
                and all(abs(a - b) < 20 for a, b in zip(colour, stick_colour)))
    found, again = settle_on(game, stick_again, 10.0)
    found.save(os.path.join(game.out_dir, "18_stick_found.png"))
    print("the cell left of the exit after the load: %.4f lit, in %s"
          % (lit_share(found, left_cell(found)),
             tuple(round(c) for c in glyph_colour(found, left_cell(found)))))
    check(again, "the stick shows left of the exit again")
    check(stick_where(game) == ([DROPPED], 0), "the stick still lies left of the exit: %s"
          % (stick_where(game),))
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
