"""Down into a cave and back up, on a prepared save: a cave entrance lies one step
right of the player, who holds a lantern, and the world moves a tick a step (turn by
turn), so the creatures below cannot wander into the way. A step onto the entrance takes the player
below, onto the way back up, in the dark but for the lantern's circle of light; a
step off the exit and back onto it climbs back into the daylight. The level and the
place are read from the save the game writes after each part, which holds the cave's
own chunk file once the player has been below; the screenshots of
each part stay in the output folder."""

import os

from harness import (Game, args, check, load_first_save, map_region, open_menu, read_eid,
                     save_from_settings_and_wait, settle_on)

binary, runtime, out = args()
SAVE = "caves"


def stats(game):
    return read_eid(game.workdir, SAVE, "save.eid")["STATS"]


def lit_share(image, box):
    """The share of the pixels in `box` (x0, y0, x1, y1) that show something: a glyph
    drawn brighter than the darkness (any channel above 60 of 255)."""
    x0, y0, x1, y1 = (int(v) for v in box)
    pixels = image.load()
    shown = sum(1 for y in range(y0, y1) for x in range(x0, x1) if max(pixels[x, y][:3]) > 60)
    return shown / max(1, (x1 - x0) * (y1 - y0))


def around_player_and_far(image):
    """What shows in boxes of about three cells left and right of the middle of the
    map (where the view keeps the player, whose own cell is left out) and in the
    map's outer bands."""
    x0, y0, x1, y1 = map_region(image)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    near = (lit_share(image, (cx - 70, cy - 55, cx - 15, cy + 55)) +
            lit_share(image, (cx + 15, cy - 55, cx + 70, cy + 55))) / 2
    far = (lit_share(image, (x0, y0 + 20, x0 + 80, y1)) +
           lit_share(image, (x1 - 80, y0 + 20, x1, y1))) / 2
    return near, far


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


game = Game(binary, runtime, os.path.join(out, "caves"))
try:
    game.prepare_save(SAVE, "--no-creatures", "--start-paused", "--time", "1200",
                      "--tile", "15,16,TILE_CAVE_ENTRANCE", "--hold", "LANTERN")
    menu, buttons = open_menu(game, "01_menu")
    loaded = load_first_save(game, menu, buttons, "02_loaded")
    day_near, day_far = around_player_and_far(loaded)

    # Down: the far cells go dark, the lantern's circle stays lit.
    below = step_until(game, "d", "03_below",
                       lambda im: around_player_and_far(im)[1] < day_far / 3)
    near, far = around_player_and_far(below)
    print("shown below: %.4f around the player, %.4f far off (by day above: %.4f, %.4f)"
          % (near, far, day_near, day_far))
    check(near > 3 * far, "the lantern lights a circle: %.4f near, %.4f far" % (near, far))
    spot = where(game, "04_settings")
    check(spot == ("-1", "15", "16"), "the player stands below on the way back up: %s" % (spot,))

    # Off the exit and back onto it: up in the daylight again.
    game.press("d", hold=0.15, after=0.2)
    spot = where(game, "05_off_the_exit")
    check(spot == ("-1", "15", "17"), "the player stepped off the exit below: %s" % (spot,))
    # The cave the player walked is written with the save, beside the ground's chunks.
    below_file = os.path.join(game.saves, SAVE, "map", "underground", "500500.chunk")
    check(os.path.isfile(below_file), "the cave below is saved in %s" % below_file)
    check(read_eid(game.workdir, SAVE, "entities/underground_500500.eid") != {},
          "the creature file of the cave below is saved")
    step_until(game, "a", "06_back_up", lambda im: around_player_and_far(im)[1] > day_far / 2)
    spot = where(game, "07_settings")
    check(spot == ("0", "15", "16"), "the player is back on the cave entrance: %s" % (spot,))
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
