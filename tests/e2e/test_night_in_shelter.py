"""A night in a shelter, on a prepared save: at 20:00 of the first day the player stands
in a closed room of stone walls, holding a stone axe and carrying a door, beside a
chest of known things, and the world moves turn by turn. The player takes the wall
east of them down with the axe ("E", "D", "Additional Options", "Take Down Wall"), sets
the door into the gap ("Place Door"), opens and closes it, then rests ("R", "Sleep")
until the rest ends by itself. The save the game writes then says it is dawn of the
second day, the door stands closed where the wall was, the other walls stand, the chest
holds exactly what it held and the wall's rock went to the player; on the screen the
shelter, barely seen in the night, shows in the daylight. Screenshots of each step
stay in the output folder."""

import json
import os
import subprocess

from harness import (Game, act_until, args, centre, check, find_buttons, load_first_save,
                     map_region, new_buttons, open_menu, read_eid, save_from_settings_and_wait,
                     settle_on, tool_path)

binary, runtime, out = args()
SAVE = "shelter"
EVENING = 3000  # 20:00, an hour into the night
DAWN = 900
# The chest's things, unit by unit in the order the chest holds them.
CHEST = [("CANNED_BEANS", 2), ("BANDAGE", 3), ("LEATHER", 1)]
CHEST_UNITS = [id for id, count in CHEST for _ in range(count)]
PLAYER = (15, 15)
DOORWAY = (15, 16)  # the wall east of the player
CHEST_CELL = (15, 14)


def cell(game, at):
    """What the save's chunk file holds for a cell of the player's chunk."""
    result = subprocess.run([tool_path(), game.workdir, SAVE, "--cell", "%d,%d" % at],
                            capture_output=True, text=True)
    check(result.returncode == 0, "the cell report failed: %s" % result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


def stats(game):
    return read_eid(game.workdir, SAVE, "save.eid")["STATS"]


def saved(game, name):
    save_from_settings_and_wait(game, name)
    return stats(game)


def shelter_brightness(image):
    """How bright the shelter shows around the player: the mean of the brightest
    channel over the cells of the shelter (two cells left of the player, one right, one
    above and below; the player's own cell left out). The player is the white glyph of
    the map, which the view keeps in its middle; cells are 20 x 16.5 pixels."""
    x0, y0, x1, y1 = map_region(image)
    pixels = image.load()
    white = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if min(pixels[x, y][:3]) > 200]
    check(len(white) >= 5, "the player is drawn on the map")
    cx = sum(p[0] for p in white) / len(white)
    cy = sum(p[1] for p in white) / len(white)
    values = [max(pixels[x, y][:3])
              for y in range(int(cy - 25), int(cy + 25)) for x in range(int(cx - 50), int(cx + 30))
              if abs(x - cx) >= 10 or abs(y - cy) >= 9]
    return sum(values) / len(values)


def click_until_changed(game, box, name):
    """Clicks a button and waits until the buttons shown are no longer those of the
    picture before (the button went, another came, or one changed its label and so
    its width); clicks again when a slow frame missed the click."""
    before = find_buttons(game.window_image())
    return act_until(game, lambda: game.click(*centre(box), settle=0.1),
                     lambda im: find_buttons(im) != before, name)


def only_new(before, image, what):
    fresh = new_buttons(before, find_buttons(image))
    check(len(fresh) == 1, "%s: one new button, not %s" % (what, fresh))
    return fresh[0]


game = Game(binary, runtime, os.path.join(out, "night_in_shelter"))
try:
    # Turn by turn: the world moves only with the player's actions and the rest, so the
    # clock read from the save is the one the rest left.
    options = ["--shelter", "--start-paused", "--time", EVENING, "--carry", "DOOR,1",
               "--hold", "STONE_AXE"]
    for id, count in CHEST:
        options += ["--in-chest", "%s,%d" % (id, count)]
    game.prepare_save(SAVE, *options)
    check(cell(game, DOORWAY)["tile"] == "TILE_STONE", "the prepared shelter has its east wall")
    menu, buttons = open_menu(game, "01_menu")
    loaded = load_first_save(game, menu, buttons, "02_loaded")
    before = find_buttons(loaded)

    # "E" and "D" select the wall east of the player: "Selected Block" shows its
    # buttons ("Drop Selected Item", "Collect") with "Additional Options" under them.
    selected = act_until(game, lambda: (game.press("e"), game.press("d", hold=0.15)),
                         lambda im: len(new_buttons(before, find_buttons(im))) == 2,
                         "03_wall_selected")
    row = sorted(new_buttons(before, find_buttons(selected)))
    header = (row[0][0] + 40, row[0][3] + 15)
    opened = act_until(game, lambda: game.click(*header, settle=0.1),
                       lambda im: len(new_buttons(find_buttons(selected), find_buttons(im))) == 1,
                       "04_additional_options")
    take_down = only_new(find_buttons(selected), opened, "\"Take Down Wall\"")

    # Down with the axe: bare ground is left, and the rock goes to the pack.
    click_until_changed(game, take_down, "05_wall_taken_down")
    saved(game, "06_settings")
    check(cell(game, DOORWAY)["tile"] == "TILE_DIRT", "the wall came down to bare ground: %s"
          % cell(game, DOORWAY))
    # The rock just kept offers "Place Wall" and "Place Floor" above "Place Door".
    gap = sorted(new_buttons(find_buttons(selected), find_buttons(game.window_image())),
                 key=lambda b: b[1])
    check(len(gap) == 3, "the gap offers wall, floor and door: %s" % gap)
    place = gap[-1]

    # The door set in place stands closed; "Open Door", then "Close Door".
    click_until_changed(game, place, "07_door_placed")
    toggle = only_new(find_buttons(selected), game.window_image(), "\"Open Door\"")
    click_until_changed(game, toggle, "08_door_opened")
    toggle = only_new(find_buttons(selected), game.window_image(), "\"Close Door\"")
    closed = click_until_changed(game, toggle, "09_door_closed")
    s = saved(game, "10_settings")
    check(cell(game, DOORWAY)["tile"] == "TILE_DOOR_CLOSED", "the door stands closed: %s"
          % cell(game, DOORWAY))
    check(int(s["time"]) >= EVENING and int(s["daysPassed"]) == 0,
          "still the first evening before the rest: time %s, days passed %s"
          % (s["time"], s["daysPassed"]))

    # "R" opens the "Rest" window; "Sleep" is its first button. The sleep runs until
    # dawn and ends by itself: its window, with its "Stop", goes away.
    resting = find_buttons(game.window_image())
    choices = act_until(game, lambda: game.press("r", hold=0.15),
                        lambda im: len(new_buttons(resting, find_buttons(im))) >= 5,
                        "11_rest_window")
    sleep = sorted(new_buttons(resting, find_buttons(choices)), key=lambda b: (b[1], b[0]))[0]
    # Eight hours pass in a moment: the rest may be over before a picture shows its
    # "Stop". "Sleep" is clicked again only while the choices still show.
    act_until(game, lambda: game.click(*centre(sleep), settle=0.1),
              lambda im: sleep not in find_buttons(im), "12_asleep_or_awake")
    dawn, woke = settle_on(game, lambda im: not new_buttons(resting, find_buttons(im)), 60.0)
    dawn.save(os.path.join(game.out_dir, "13_dawn.png"))
    check(woke, "the sleep ended by itself")

    s = saved(game, "14_settings")
    print("after the night: time %s, days passed %s, health %s, thirst %s, hunger %s" % (
        s["time"], s["daysPassed"], s["health"], s["thirst"], s["hunger"]))
    check((int(s["time"]), int(s["daysPassed"])) == (DAWN, 1),
          "woke at dawn of the second day: time %s, days passed %s" % (s["time"], s["daysPassed"]))
    check((s["x_pos"], s["y_pos"]) == tuple(str(v) for v in PLAYER),
          "the player slept where they stood: (%s, %s)" % (s["x_pos"], s["y_pos"]))
    door = cell(game, DOORWAY)
    check(door["tile"] == "TILE_DOOR_CLOSED", "the door still stands closed: %s" % door)
    chest = cell(game, CHEST_CELL)
    check(chest["item"] == "CHEST" and chest["has_container"] and
          chest["container"] == CHEST_UNITS,
          "the chest holds exactly %s: %s" % (CHEST_UNITS, chest))
    for wall in [(14, c) for c in range(13, 17)] + [(16, c) for c in range(13, 17)] + [(15, 13)]:
        check(cell(game, wall)["tile"] == "TILE_STONE", "the wall at %s stands: %s"
              % (wall, cell(game, wall)))
    items = [i for i in s.get("items", "").split(",") if i]
    check("ROCK" in items and "DOOR" not in items,
          "the wall's rock was kept and the door was used: %s" % items)
    # On the screen: the shelter, barely seen in the night, shows in the daylight.
    night, day = shelter_brightness(closed), shelter_brightness(dawn)
    print("the shelter's brightness: %.1f at night, %.1f at dawn" % (night, day))
    check(day > 3 * night, "the shelter shows in the daylight: %.1f at night, %.1f at dawn"
          % (night, day))
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
