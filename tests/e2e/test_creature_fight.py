"""A fight with a zombie in a prepared save: the zombie stands two tiles east of the
player, who holds a spear. It walks up to the player and its blows land once its
swing is done; the player strikes back until it dies, takes its items from the corpse
in "Selected Block", saves and closes; after loading again the corpse lies where it fell.

A zombie strikes every third tick (every 1.5 s), still faster than a busy machine
takes screenshots, so the test stops the world with the console (the world waits while it
is open), looks at the screen, and lets the world run in short stretches; "buddha on"
keeps the player alive however long a stretch lasts.
Screenshots of each step stay in the output folder."""

import os

from harness import (Game, args, centre, changed_pixels, check, eid_list, find_buttons,
                     run_world_for, toggle_console_seen,
                     first_save_entry, load_first_save, new_buttons, open_menu,
                     open_save_list, read_eid, rewritten, save_from_settings_and_wait,
                     save_stamps, settle_on, wait_for_game_screen)

binary, runtime, out = args()
SAVE = "fight"
CREATURES = "entities/500500.eid"  # inside the save folder


def zombies(workdir):
    """The zombies of the start chunk's creature file: [(health, x, y, items)], read
    with the game's own EID reader."""
    found = []
    for keys in read_eid(workdir, SAVE, CREATURES).values():
        if keys.get("kind") == "1":
            found.append((float(keys["health"]), int(keys["x"]), int(keys["y"]),
                          eid_list(keys.get("items"))))
    return found


def stats(workdir):
    keys = read_eid(workdir, SAVE, "save.eid")["STATS"]
    return keys, eid_list(keys.get("items"))


def map_region(image):
    """The map below the console, which ends above the player's row; the console's
    white lines would count as the player."""
    return (20, int(image.height * 0.36), int(image.width * 0.42), int(image.height * 0.72))


def help_region(image):
    return (int(image.width * 0.74), int(image.height * 0.54), image.width - 4, image.height - 4)


def mean_x(image, wanted):
    x0, y0, x1, y1 = map_region(image)
    pixels = image.load()
    xs = [x for y in range(y0, y1, 2) for x in range(x0, x1) if wanted(pixels[x, y])]
    return sum(xs) / len(xs) if len(xs) >= 3 else None


def zombie_x(image):
    """The mean x of the living, clean zombie's pure green glyph on the map, or None."""
    return mean_x(image, lambda p: p[1] > 200 and p[0] < 60 and p[2] < 60)


def player_x(image):
    """The mean x of the player's glyph (white, or pink when bloody) on the map."""
    return mean_x(image, lambda p: p[0] > 150 and p[1] > 90 and p[2] > 90)


def paused(game):
    """True when the world waits: with the console open the game ignores H, so the
    help window neither shows nor hides."""
    before = game.window_image()
    game.press("h", hold=0.3, after=0.3)
    after = game.window_image()
    if changed_pixels(before, after, help_region(after)) < 2000:
        return True
    game.press("h", hold=0.3, after=0.3)  # put the help window back
    return False


def load_paused(game, menu, menu_buttons, name):
    """From the menu: "Continue Game", the first save, "Load Save", then the console
    key as soon as the game shows: the world takes at most a few steps before it
    waits. (The key cannot be held through the load: on the menu it opens the "Debug
    Menu", and a key held from there is not seen again until it is released.)"""
    load = open_save_list(game, menu, menu_buttons, name)
    loaded = False
    for _ in range(3):
        game.click(*first_save_entry(load), settle=0.1)
        game.click(*centre(load), settle=0.1)
        # On the menu the key opens the "Debug Menu": it is pressed once the game shows.
        _, loaded = wait_for_game_screen(game, menu_buttons)
        if loaded:
            break
    check(loaded, "the game did not load")
    toggle_console_seen(game)
    # Blows still land, but health stays at 1 or more: on a busy machine the world may
    # run for seconds between two looks at the screen, long enough for the zombie to
    # kill the player.
    game.type("buddha on")
    game.press("Return", hold=0.2, after=0.5)


def save_from_settings(game, name):
    """Escape, "Save Game", Escape: returns once the save was written."""
    save_from_settings_and_wait(game, name)


game = Game(binary, runtime, os.path.join(out, "fight"))
workdir = game.workdir
try:
    game.prepare_save(SAVE, "--zombie-nearby")
    check(zombies(workdir) == [(15.0, 15, 17, ["OLD_CLOTH", "GUTS"])],
          "the prepared zombie: %s" % zombies(workdir))
    menu, buttons = open_menu(game, "01_menu")
    load_paused(game, menu, buttons, "02_load_list")
    check(paused(game), "the world runs with the console opened after loading")
    image = game.window_image("03_paused")
    player = player_x(image)
    check(player is not None, "the player is not drawn on the map")

    # The zombie walks up to the player at its first action (three ticks in ten).
    for _ in range(120):
        near = zombie_x(image)
        check(near is not None, "no living zombie is drawn on the map")
        if near - player < 30:  # one cell (20 pixels) east of the player, not two
            break
        run_world_for(game, 0.5)
        image = game.window_image()
    check(zombie_x(image) - player < 30, "the zombie never came next to the player")
    # A few ticks beside the player: its blows land in the action log.
    run_world_for(game, 1.2)
    game.window_image("04_zombie_strikes")

    # Two spear blows (8 each) kill the zombie (15 health).
    toggle_console_seen(game)
    game.press("d", hold=0.2, after=0.2)
    game.press("d", hold=0.2, after=0.2)
    toggle_console_seen(game)
    image = game.window_image("05_zombie_killed")
    check(zombie_x(image) is None, "the zombie is still drawn alive and clean after two blows")
    toggle_console_seen(game)

    # The corpse's items: E, then east, shows it in "Selected Block" with "Take Item",
    # the first button of the panel; it is pressed once per item.
    before = game.window_image()
    for _ in range(3):  # the keys again when a slow frame missed one
        game.press("e")
        game.press("d")
        image, shown = settle_on(game, lambda im: new_buttons(find_buttons(before),
                                                              find_buttons(im)))
        if shown:
            break
    image.save(os.path.join(game.out_dir, "06_corpse_selected.png"))
    fresh = sorted(new_buttons(find_buttons(before), find_buttons(image)), key=lambda b: b[1])
    check(fresh, "selecting the corpse shows no buttons")
    take = fresh[0]
    # The corpse's list beside the button shrinks with each item taken.
    panel = (max(0, take[0] - 10), max(0, take[1] - 160), min(image.width, take[2] + 260),
             min(image.height, take[3] + 160))
    for item in range(2):
        for _ in range(3):
            shown = game.window_image()
            game.click(*centre(take), settle=0.1)
            _, taken = settle_on(game, lambda im: changed_pixels(shown, im, panel) > 40)
            if taken:
                break
        check(taken, "\"Take Item\" changed nothing in the panel (item %d)" % (item + 1))
    game.window_image("07_items_taken")

    save_from_settings(game, "08_saved")
    saved, items = stats(workdir)
    check(float(saved["health"]) < 100.0, "the zombie never hit the player: %s" % saved["health"])
    check(float(saved["health"]) > 0.0, "the player died: %s" % saved["health"])
    dead = zombies(workdir)
    check(len(dead) == 1 and dead[0][0] <= 0.0, "the zombie is not dead: %s" % dead)
    check(dead[0][3] == [], "the corpse still holds %s" % dead[0][3])
    check("OLD_CLOTH" in items and "GUTS" in items, "the corpse's items were not taken: %s" % items)
    corpse = dead[0][1:3]
    code = game.close()
    check(code == 0, "exit status %s" % code)

    # --- again: the corpse is still there ---------------------------------------------
    game = Game(binary, runtime, os.path.join(out, "fight"), workdir=workdir)
    menu, buttons = open_menu(game, "09_menu_again")
    load_first_save(game, menu, buttons, "10_loaded_again")
    game.window_image("11_corpse_after_reload")
    before_closing = save_stamps(workdir)
    creatures_before = os.stat(os.path.join(workdir, "dat", "saves", SAVE, CREATURES))
    code = game.close()
    check(code == 0, "exit status %s" % code)
    # The corpse read back below is what this run wrote when it closed, not the file
    # the first run left.
    check(rewritten(workdir, before_closing, SAVE), "closing the window did not save the game")
    creatures_after = os.stat(os.path.join(workdir, "dat", "saves", SAVE, CREATURES))
    check((creatures_after.st_ino, creatures_after.st_mtime_ns)
          != (creatures_before.st_ino, creatures_before.st_mtime_ns),
          "closing the window did not write the chunk's creatures")
    again = zombies(workdir)
    check(len(again) == 1 and again[0][0] <= 0.0 and again[0][1:3] == corpse,
          "after loading again the corpse is %s, it lay dead at %s" % (again, corpse))
finally:
    game.cleanup()
print("ok")
