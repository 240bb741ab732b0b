"""A whole play session with real keys and clicks: a new save, a background, a walk
across a chunk edge, picking something up, saving from the settings window and
closing the window; then the program again: "Continue Game", the save, "Load Save",
and the player stands where they stood with what they carried. Screenshots of each
step stay in the output folder."""

import os
import random
import re
import subprocess
import time

from harness import (Game, args, centre, changed_pixels, check, find_buttons,
                     new_buttons)

binary, runtime, out = args()
SAVE = "e2e_walk"
WAIT = 0.6  # seconds for the UI to settle after an action


def read_save(workdir):
    """The STATS section of save.eid as {key: text}, and the items list."""
    with open(os.path.join(workdir, "dat", "saves", SAVE, "save.eid"), encoding="utf-8") as f:
        text = f.read()
    stats = text[text.index("STATS {"):]
    stats = stats[:stats.index("}")]
    values = dict(re.findall(r"^\s*(\w+)\s*:\s*(.*?);\s*$", stats, re.M))
    items = re.findall(r"[A-Z_0-9]+", values.get("items", ""))
    return values, items


def read_inventory(workdir):
    """(id, count) of every inventory entry in save.eid, in inventory order."""
    with open(os.path.join(workdir, "dat", "saves", SAVE, "save.eid"), encoding="utf-8") as f:
        text = f.read()
    sections = {name: body for name, body in
                re.findall(r"^(\w+) \{\n(.*?)^\}", text, re.M | re.S)}
    _, items = read_save(workdir)
    seen = {}
    entries = []
    for item in items:
        counts = re.findall(r"^\s*count\s*:\s*(-?\d+);", sections.get(item, ""), re.M)
        n = seen.get(item, 0)
        seen[item] = n + 1
        entries.append((item, int(counts[n]) if n < len(counts) else None))
    return entries


# Creatures live in the random world this session walks: a zombie strikes at every
# tick (two a second), faster than a busy machine takes screenshots. So the world
# waits with the console open (it ignores every other key then) while the test looks
# at the screen, and runs only for the keys of each step.
def console_key(game):
    game.press("grave", hold=0.25, after=0.1)


def world_waits(game):
    """True when the console is open: the game then ignores H (help)."""
    region = lambda image: (int(image.width * 0.74), int(image.height * 0.54),
                            image.width - 4, image.height - 4)
    before = game.window_image()
    game.press("h", hold=0.25, after=0.3)
    after = game.window_image()
    if changed_pixels(before, after, region(after)) < 2000:
        return True
    game.press("h", hold=0.25, after=0.3)  # the help window back as it was
    return False


def stop_world(game):
    for _ in range(3):
        console_key(game)
        if world_waits(game):
            return
        console_key(game)
    check(False, "the console does not stop the world")


def with_world_running(game, action):
    """Closes the console, runs the action (keys), and opens the console again."""
    console_key(game)
    action()
    console_key(game)


def save_from_settings(game, name):
    """Escape, "Save Game", Escape: returns when the save is written (the console is
    closed meanwhile: it holds back Escape)."""
    console_key(game)
    before = game.window_image()
    _, _, fresh = buttons_after(game, lambda: game.press("Escape"), name, before)
    check(len(fresh) == 2, "the settings window shows \"Save Game\" and \"Exit to Menu\": %s"
          % fresh)
    game.click(*centre(fresh[0]))
    time.sleep(WAIT)
    game.press("Escape")
    time.sleep(WAIT)
    console_key(game)


def chunk_files(workdir):
    folder = os.path.join(workdir, "dat", "saves", SAVE, "map")
    return sorted(f for f in os.listdir(folder) if f.endswith(".chunk"))


def buttons_after(game, action, name, before=None):
    """Runs an action, waits, shoots the window and returns (image, buttons, new ones)."""
    before_buttons = find_buttons(before) if before is not None else []
    action()
    time.sleep(WAIT)
    image = game.window_image(name)
    buttons = find_buttons(image)
    return image, buttons, new_buttons(before_buttons, buttons)


# The part of the window the "Map" window covers (the map opens large on the left).
def map_region(image):
    return (20, 60, int(image.width * 0.42), int(image.height * 0.72))


def try_step(game, key):
    """Presses a direction key; True when the player moved (the map scrolled: the
    view follows the player)."""
    before = game.window_image()
    with_world_running(game, lambda: game.press(key, hold=0.2, after=0.1))
    time.sleep(0.15)
    after = game.window_image()
    return changed_pixels(before, after, map_region(after)) > 6000


def collect_towards(game, key, name):
    """E and a direction select the neighbouring tile; presses "Collect" when the
    "Selected Block" offers it (beside "Drop Selected Item"). True when pressed."""
    base = game.window_image()
    with_world_running(game, lambda: (game.press("e", hold=0.2, after=0.1),
                                      game.press(key, hold=0.2, after=0.1)))
    time.sleep(WAIT)
    image = game.window_image(name)
    fresh = new_buttons(find_buttons(base), find_buttons(image))
    rows = {}
    for box in fresh:
        rows.setdefault(box[1] // 4, []).append(box)
    pair = next((sorted(r) for r in rows.values() if len(r) == 2), None)
    if not pair:
        return False
    game.click(*centre(pair[1]))
    time.sleep(WAIT)
    return True


def walk_east(game, steps, written):
    """Walks east until a chunk edge is crossed (the chunks left behind are written).
    What stands in the way is collected when it can be, else the walk turns aside:
    the other three directions in a shuffled order, so a pocket, a house or the attic
    a staircase leads to is left by some way out. Letters and arrows take turns."""
    made = 0
    moves = {"east": ("d", "Right"), "south": ("s", "Down"), "north": ("w", "Up"),
             "west": ("a", "Left")}
    shuffle = random.Random(made + len(written))
    for turn in range(steps):
        letter, arrow = moves["east"]
        key = letter if turn % 2 == 0 else arrow
        if try_step(game, key):
            made += 1
        elif not collect_towards(game, key, "06_clearing_the_way"):
            aside = ["south", "north", "west"]
            shuffle.shuffle(aside)
            for name in aside:
                letter, arrow = moves[name]
                if try_step(game, letter if turn % 2 == 0 else arrow):
                    made += 1
                    break
        if set(chunk_files(game.workdir)) - set(written):
            return made
    return made


def pick_up(game, tries=120):
    """Looks at the tile ahead with E and the walking direction and presses "Collect"
    when the "Selected Block" offers it (tall grass, a plant, a loose item); otherwise
    walks on in straight lines, turning when something stops a step. True when
    collected."""
    keys = ["d", "s", "a", "w"]
    turn = 0
    straight = 0
    for _ in range(tries):
        key = keys[turn % 4]
        if collect_towards(game, key, "08_selected"):
            game.window_image("09_collected")
            return True
        if try_step(game, key):
            straight += 1
            if straight >= 30:
                turn, straight = turn + 1, 0
            continue
        turn, straight = turn + 1, 0
    return False


game = Game(binary, runtime, os.path.join(out, "session"))
workdir = game.workdir
try:
    # --- first run: a new game ------------------------------------------------------
    game.start()
    game.find_window("Vellowmere")
    game.focus()
    game.pointer_away()
    time.sleep(1.5)
    menu = game.window_image("01_menu")
    menu_buttons = find_buttons(menu)
    check(len(menu_buttons) == 2, "the menu shows two buttons: %s" % menu_buttons)
    new_game, continue_game = menu_buttons

    image, _, fresh = buttons_after(game, lambda: game.click(*centre(new_game)),
                                    "02_new_game_menu", menu)
    check(len(fresh) == 1, "\"New Game\" opens a window with one button: %s" % fresh)
    create = fresh[0]
    # The "Save Name" field sits right above "Create New Save".
    game.click(create[0] + 40, create[1] - 15)
    game.type(SAVE)
    image, _, fresh = buttons_after(game, lambda: game.click(*centre(create)),
                                    "03_character_creation", image)
    check(os.path.isdir(os.path.join(workdir, "dat", "saves", SAVE, "entities", "leaders")),
          "the save folder was not created")

    # Pick a background with the keyboard (arrows and space), then press "Start".
    image, _, fresh = buttons_after(game, lambda: (game.press("Down"), game.press("space")),
                                    "04_background_chosen", image)
    check(len(fresh) == 1, "choosing a background shows \"Start\": %s" % fresh)
    image, buttons, _ = buttons_after(game, lambda: game.click(*centre(fresh[0])),
                                      "05_game_screen")
    check(not any(b == new_game for b in buttons), "the menu is still shown after Start")
    stop_world(game)

    # --- walk over the chunk edge --------------------------------------------------
    # Crossing a chunk edge writes the chunks left behind. (Building the shelter may
    # already have written a neighbour it reached into.)
    written = chunk_files(workdir)
    made = walk_east(game, 160, written)
    game.window_image("06_after_walk")
    check(set(chunk_files(workdir)) - set(written),
          "%d steps without crossing a chunk edge" % made)

    # --- pick something up: E, a direction, then "Collect" ------------------------------
    save_from_settings(game, "07_saved_before_collecting")
    carried = read_inventory(workdir)
    picked = pick_up(game)
    check(picked, "found nothing to collect around the player")

    # --- save from the settings window and close -------------------------------------
    save_from_settings(game, "10_settings")
    saved, saved_items = read_save(workdir)
    check(read_inventory(workdir) != carried,
          "collecting changed nothing: %s" % read_inventory(workdir))
    check((saved["global_x"], saved["global_y"]) != ("500", "500"),
          "the save still names the first chunk: %s" % saved)
    where = game.window_image("11_before_closing")
    code = game.close()
    check(code == 0, "exit status %s" % code)
    closed, closed_items = read_save(workdir)
    for key in ("x_pos", "y_pos", "global_x", "global_y"):
        check(closed[key] == saved[key], "closing moved %s: %s -> %s" % (key, saved[key], closed[key]))
    check(closed_items == saved_items, "closing changed the items")
    read_inventory_closed = read_inventory(workdir)
    log = game.log()
    check("] Done!" in log and "] Save complete in " in log, "log lacks the save lines")
    map_files = chunk_files(workdir)
    check(len(map_files) >= 12, "the chunks around the player were not all written: %s" % map_files)

    # --- second run: load the save ----------------------------------------------------
    game = Game(binary, runtime, os.path.join(out, "session"), workdir=workdir)
    game.start()
    game.find_window("Vellowmere")
    game.focus()
    game.pointer_away()
    time.sleep(1.5)
    menu = game.window_image("12_menu_again")
    menu_buttons = find_buttons(menu)
    check(len(menu_buttons) == 2, "the menu shows two buttons: %s" % menu_buttons)
    image, _, fresh = buttons_after(game, lambda: game.click(*centre(menu_buttons[1])),
                                    "13_load_game_menu", menu)
    check(len(fresh) == 1, "\"Continue Game\" opens a window with \"Load Save\": %s" % fresh)
    load = fresh[0]
    # The list "Saves" ends above the "Save Name" field, which sits on "Load Save";
    # its first (only) entry is at the list's top, 8 lines above its end.
    line = 20
    list_top = load[1] - 4 - 22 - 4 - (8 * line + 6)
    game.click(load[0] + 40, list_top + 3 + line // 2)
    game.window_image("14_save_chosen")
    # "Load Save" with the console key held: the loaded game's first frame opens the
    # console, so the world waits from the start and nothing changes the save.
    subprocess.run(["xdotool", "keydown", "grave"], check=True)
    try:
        image, buttons, _ = buttons_after(game, lambda: game.click(*centre(load)), "15_loaded")
    finally:
        subprocess.run(["xdotool", "keyup", "grave"], check=True)
    check(not any(b == menu_buttons[0] for b in buttons), "the game did not load")
    check(world_waits(game), "the world runs after loading with the console key held")

    # Saving at once writes what the loaded game holds.
    save_from_settings(game, "16_settings_again")
    loaded, loaded_items = read_save(workdir)
    for key in ("x_pos", "y_pos", "global_x", "global_y", "seed", "biomes", "moisture"):
        check(loaded[key] == saved[key], "%s came back as %s, saved %s" % (key, loaded[key], saved[key]))
    check(loaded_items == saved_items, "items came back as %s, saved %s" % (loaded_items, saved_items))
    for gauge in ("health", "thirst", "hunger"):
        check(abs(float(loaded[gauge]) - float(closed[gauge])) <= 2.0,
              "%s came back as %s, saved %s" % (gauge, loaded[gauge], closed[gauge]))
    check(read_inventory(workdir) == read_inventory_closed, "the inventory came back different")
    here = game.window_image("17_where_it_was_left")
    # The same place on the map: the view around the player looks as it did.
    region = map_region(here)
    area = (region[2] - region[0]) * (region[3] - region[1])
    check(changed_pixels(where, here, region) < area * 0.1,
          "the map around the player looks different after loading")
    code = game.close()
    check(code == 0, "exit status %s after loading" % code)
finally:
    game.cleanup()
print("ok")
