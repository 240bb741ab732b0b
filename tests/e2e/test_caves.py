"""Down into a cave and back up, on a prepared save: a cave entrance lies one step
right of the player, who holds a lantern. A step onto the entrance takes the player
below, onto the way back up, in the dark but for the lantern's circle of light; a
step off the exit and back onto it climbs back into the daylight. The level and the
place are read from the save the game writes after each part; the screenshots of
each part stay in the output folder."""

import os

from harness import (Game, args, check, load_first_save, map_region, open_menu, read_eid,
                     save_from_settings_and_wait, settled_picture)

binary, runtime, out = args()
SAVE = "caves"


def stats(game):
    return read_eid(game.workdir, SAVE, "save.eid")["STATS"]


def brightness(image, box):
    """The mean brightness (0..255) of the pixels in `box` (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = (int(v) for v in box)
    pixels = image.load()
    total = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = pixels[x, y][:3]
            total += (r + g + b) / 3
    return total / max(1, (x1 - x0) * (y1 - y0))


def around_player_and_far(image):
    """Brightness of a box of about three cells around the middle of the map (where
    the view keeps the player) and of the map's outer band, without the player's own
    cell in the middle."""
    x0, y0, x1, y1 = map_region(image)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    near = (brightness(image, (cx - 70, cy - 55, cx - 15, cy + 55)) +
            brightness(image, (cx + 15, cy - 55, cx + 70, cy + 55))) / 2
    far = (brightness(image, (x0, y0 + 20, x0 + 80, y1)) +
           brightness(image, (x1 - 80, y0 + 20, x1, y1))) / 2
    return near, far


def after_step(game, key, name):
    game.press(key, hold=0.15, after=0.2)
    image, settled = settled_picture(game, map_region)
    check(settled, "the picture settles after the step (%s)" % name)
    game.window_image(name)
    return image


game = Game(binary, runtime, os.path.join(out, "caves"))
try:
    game.prepare_save(SAVE, "--clear-block", "--no-creatures", "--time", "1200",
                      "--tile", "15,16,TILE_CAVE_ENTRANCE", "--hold", "LANTERN")
    menu, buttons = open_menu(game, "01_menu")
    loaded = load_first_save(game, menu, buttons, "02_loaded")
    day_near, day_far = around_player_and_far(loaded)

    below = after_step(game, "d", "03_below")
    near, far = around_player_and_far(below)
    print("below: %.1f around the player, %.1f far off (by day above: %.1f, %.1f)"
          % (near, far, day_near, day_far))
    check(far < day_far / 2, "below it is dark away from the light: %.1f, by day %.1f"
          % (far, day_far))
    check(near > 2 * far, "the lantern lights a circle: %.1f near, %.1f far" % (near, far))
    save_from_settings_and_wait(game, "04_settings")
    s = stats(game)
    check(s.get("level") == "-1", "the player is below: level %s" % s.get("level"))
    check((s.get("x_pos"), s.get("y_pos")) == ("15", "16"),
          "the player stands on the way back up at (15, 16): (%s, %s)"
          % (s.get("x_pos"), s.get("y_pos")))

    after_step(game, "d", "05_off_the_exit")
    up = after_step(game, "a", "06_back_up")
    up_near, up_far = around_player_and_far(up)
    check(up_far > 2 * far, "back up it is day again: %.1f far off, %.1f below" % (up_far, far))
    save_from_settings_and_wait(game, "07_settings")
    s = stats(game)
    check(s.get("level") == "0", "the player is back on the ground: level %s" % s.get("level"))
    check((s.get("x_pos"), s.get("y_pos")) == ("15", "16"),
          "the player stands on the cave entrance at (15, 16): (%s, %s)"
          % (s.get("x_pos"), s.get("y_pos")))
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
