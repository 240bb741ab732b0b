"""A whole play session with real keys and clicks. First a new game: a new save, a
background, "Start", saving from the settings window and closing the window. Then a
known world written by the prepared-save tool (tall grass beside the player on open
ground, no creatures around): "Continue Game", "Load Save", picking the grass, a walk across a chunk edge,
saving and closing; then the program again, and the player stands where they stood
with what they carried. Screenshots of each step stay in the output folder."""

import os

from harness import (Game, args, centre, changed_pixels, check, eid_list,
                     find_buttons, load_first_save, new_buttons, open_menu, read_eid, rewritten,
                     save_from_settings_and_wait, save_stamps, settle_on, start_new_game)

binary, runtime, out = args()
SAVE = "a_known_world"  # prepared; sorts first in the save list
NEW_SAVE = "e2e_new"


def read_save(workdir, save=SAVE):
    """The STATS section of save.eid as {key: text}, and the items list, read with the
    game's own EID reader."""
    stats = read_eid(workdir, save, "save.eid").get("STATS", {})
    return stats, eid_list(stats.get("items"))


def read_inventory(workdir):
    """(id, count) of every inventory entry in save.eid, in inventory order."""
    sections = read_eid(workdir, SAVE, "save.eid")
    items = eid_list(sections.get("STATS", {}).get("items"))
    return [(item, sections.get(item, {}).get("count")) for item in items]


def save_from_settings(game, name):
    """Escape, "Save Game", Escape: returns once the save was written."""
    save_from_settings_and_wait(game, name)


def chunk_files(workdir):
    folder = os.path.join(workdir, "dat", "saves", SAVE, "map")
    return sorted(f for f in os.listdir(folder) if f.endswith(".chunk"))


# The part of the window the "Map" window covers (the map opens large on the left).
def map_region(image):
    return (20, 60, int(image.width * 0.42), int(image.height * 0.72))


def button_pair(before, image):
    """The two new buttons side by side ("Drop Selected Item", "Collect"), or None."""
    rows = {}
    for box in new_buttons(find_buttons(before), find_buttons(image)):
        rows.setdefault(box[1] // 4, []).append(box)
    return next((sorted(r) for r in rows.values() if len(r) == 2), None)


def collect_towards(game, key, name):
    """E and a direction select the neighbouring tile; presses "Collect" when the
    "Selected Block" offers it (beside "Drop Selected Item"). True when pressed and
    the selection closed after it."""
    base = game.window_image()
    for _ in range(3):  # the keys again when a slow frame missed one
        game.press("e")
        game.press(key, hold=0.15)
        image, shown = settle_on(game, lambda im: button_pair(base, im) is not None)
        if shown:
            break
    image.save(os.path.join(game.out_dir, name + ".png"))
    pair = button_pair(base, image)
    if not pair:
        return False
    for _ in range(3):
        game.click(*centre(pair[1]), settle=0.1)
        _, closed = settle_on(game, lambda im: button_pair(base, im) is None)
        if closed:
            return True
    return False


def walk_east_over_edge(game, rounds=4):
    """Walks east until the save names the next chunk east: 16 presses of the key
    (letters and arrows take turns) from the middle of the chunk, then a save to read
    the position back. A creature in the way or a press that a slow frame missed
    leaves the player short: then a step aside and another round."""
    aside = ["s", "w"]
    for turn in range(rounds):
        for step in range(16):
            game.press("d" if step % 2 == 0 else "Right", hold=0.15, after=0.15)
        save_from_settings(game, "06_walking")
        if read_save(game.workdir)[0]["global_y"] == "501":
            return True
        game.press(aside[turn % 2], hold=0.15, after=0.15)
    return False


game = Game(binary, runtime, os.path.join(out, "session"))
workdir = game.workdir
try:
    # --- a new game: create, choose a background, start, save, close -------------------
    menu, menu_buttons = open_menu(game, "01_menu")
    # Nothing is written before "Start": a player leaving there leaves no half-made save.
    start_new_game(game, menu, menu_buttons, NEW_SAVE, "02_new_game", "play session",
                   before_start=lambda: check(
        not os.path.exists(os.path.join(workdir, "dat", "saves", NEW_SAVE)),
        "the save folder was written before \"Start\""))
    # "Start" writes the new save (its file and chunks) before the game screen shows.
    check(os.path.isdir(os.path.join(workdir, "dat", "saves", NEW_SAVE, "entities", "leaders")),
          "the save folder was not created by \"Start\"")
    save_from_settings(game, "05_new_game_saved")
    started, _ = read_save(workdir, NEW_SAVE)
    check((started["global_x"], started["global_y"]) == ("500", "500"),
          "a new game starts in chunk (500, 500): %s" % started)
    code = game.close()
    check(code == 0, "exit status %s" % code)
    check("] Done!" in game.log() and "] Save complete in " in game.log(),
          "log lacks the save lines")

    # --- a known world: load it, pick the grass beside the player, walk over the edge ----
    game = Game(binary, runtime, os.path.join(out, "session"), workdir=workdir)
    game.prepare_save(SAVE, "--no-creatures", "--tile", "15,16,TILE_TALLGRASS")
    menu, menu_buttons = open_menu(game, "06_menu")
    load_first_save(game, menu, menu_buttons, "06_known_world")
    save_from_settings(game, "07_saved_before_collecting")
    carried = read_inventory(workdir)
    check(collect_towards(game, "d", "08_selected"), "the tall grass offers no \"Collect\"")
    game.window_image("09_collected")
    check(walk_east_over_edge(game), "four rounds of steps east without crossing the chunk edge")

    save_from_settings(game, "10_settings")
    saved, saved_items = read_save(workdir)
    check(read_inventory(workdir) != carried,
          "collecting changed nothing: %s" % read_inventory(workdir))
    check("PLANT_FIBER" in saved_items, "the grass gave no fibre: %s" % saved_items)
    where = game.window_image("11_before_closing")
    before_closing = save_stamps(workdir)
    code = game.close()
    check(code == 0, "exit status %s" % code)
    # What the next run loads is what closing wrote, not the save made just before.
    check(rewritten(workdir, before_closing, SAVE), "closing the window did not save the game")
    closed, closed_items = read_save(workdir)
    for key in ("x_pos", "y_pos", "global_x", "global_y"):
        check(closed[key] == saved[key], "closing moved %s: %s -> %s" % (key, saved[key], closed[key]))
    check(closed_items == saved_items, "closing changed the items")
    read_inventory_closed = read_inventory(workdir)
    map_files = chunk_files(workdir)
    check(len(map_files) >= 12, "the chunks around the player were not all written: %s" % map_files)

    # --- the program again: load the save ---------------------------------------------
    game = Game(binary, runtime, os.path.join(out, "session"), workdir=workdir)
    menu, menu_buttons = open_menu(game, "12_menu_again")
    load_first_save(game, menu, menu_buttons, "15_loaded")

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
