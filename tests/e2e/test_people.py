"""A person to talk to, end to end in the real window. The prepared save has a calm
person, Mara, right of the player, who wants the can of beans the player carries for
a torch. Select her with E and a direction, trade, ask her to follow, walk west over
the chunk edge and see her come along, save, close; then the program again: load the
save, select her where she stands beside the player, "Remember me?", and she names
the trade. What she said and did is read back from the files the game wrote."""

import os
import time

from harness import (Game, act_until, args, centre, changed_pixels, check, eid_list,
                     find_buttons, load_first_save, new_buttons, open_menu, read_eid,
                     rewritten, save_from_settings_and_wait, save_stamps)

binary, runtime, out = args()
SAVE = "people"


def person_in(workdir, chunk_stem, name="Mara"):
    """{key: value text} of the named person's section in a chunk's creature file, read
    with the game's own EID reader, or None."""
    for values in read_eid(workdir, SAVE, "entities/%s.eid" % chunk_stem).values():
        if values.get("entDisplayName") == name:
            return values
    return None


def save_stats(workdir):
    return read_eid(workdir, SAVE, "save.eid").get("STATS", {})


def inventory_ids(workdir):
    return eid_list(save_stats(workdir).get("items"))


def select_right(game, name):
    """E and Right: the person right of the player shows in "Selected Block". Returns
    the buttons that appeared, top to bottom."""
    before = game.window_image()
    after = act_until(game, lambda: (game.press("e"), game.press("Right")),
                      lambda im: len(new_buttons(find_buttons(before), find_buttons(im))) >= 2,
                      name)
    return after, new_buttons(find_buttons(before), find_buttons(after))


def click_and_shoot(game, box, name):
    """Clicks a button and waits until the buttons on screen change (the click was
    taken); returns the image and the buttons that appeared."""
    before = game.window_image()
    known = find_buttons(before)
    panel = (max(0, box[0] - 10), max(0, box[1] - 200), min(before.width, box[0] + 400),
             min(before.height, box[3] + 200))
    after = act_until(game, lambda: game.click(*centre(box)),
                      lambda im: find_buttons(im) != known
                      or changed_pixels(before, im, panel) > 200, name)
    return after, new_buttons(known, find_buttons(after))


def help_region(image):
    return (int(image.width * 0.74), int(image.height * 0.45), image.width - 4, image.height - 4)


def save_from_settings(game, name):
    """Escape, "Save Game", Escape: returns once the save was written."""
    save_from_settings_and_wait(game, name)


game = Game(binary, runtime, os.path.join(out, "people"))
try:
    game.prepare_save(SAVE, "--person")
    check(person_in(game.workdir, "500500") is not None, "the tool placed Mara in (500, 500)")

    menu, buttons = open_menu(game, "01_menu")
    loaded = load_first_save(game, menu, buttons, "02_loaded")
    # The help text shares its slot with "Selected Block": hidden, it leaves the panel
    # room for all her buttons under a long line.
    act_until(game, lambda: game.press("h", hold=0.15),
              lambda im: changed_pixels(loaded, im, help_region(im)) > 2000)

    # Selected: her line, "Trade?", "Remember me?" (she trusts the player a little) and
    # "Follow me.", top to bottom.
    image, fresh = select_right(game, "03_selected")
    check(len(fresh) >= 3, "Selected Block shows her buttons: %s" % fresh)
    trade, follow = fresh[0], fresh[2]

    # "Trade?" then "Confirm Trade" (the first button of the trade section).
    image, fresh = click_and_shoot(game, trade, "04_trade_offer")
    check(len(fresh) >= 1, "the trade offer has \"Confirm Trade\": %s" % fresh)
    confirm = min(fresh, key=lambda b: (b[1], b[0]))
    click_and_shoot(game, confirm, "05_traded")

    # "Follow me." stays below the trade section: the last button of the panel above
    # "Drop Selected Item".
    image = game.window_image("06_after_trade")
    panel = [b for b in find_buttons(image) if abs(b[0] - trade[0]) <= 4]
    check(len(panel) >= 2, "Selected Block still shows \"Follow me.\": %s" % panel)
    fresh = [None, None, panel[-2]]
    # Her answer goes to the log: no notice opens to take the keys.
    click_and_shoot(game, fresh[2], "07_follow_me")

    # West over the chunk edge (the player stands in column 15), a step at a walking
    # pace she keeps up with, until the game shows the crossing: the chunks left behind
    # are saved with the player at once, so "save.eid" is rewritten with the player in
    # chunk (500, 499). Then two steps on, off the edge.
    before_walk = save_stamps(game.workdir)
    crossed_after = None
    for step in range(40):
        game.press("Left")
        time.sleep(0.45)
        if (rewritten(game.workdir, before_walk, SAVE)
                and save_stats(game.workdir).get("global_y") == "499"):
            crossed_after = step + 1
            break
    check(crossed_after, "walking west never crossed into chunk (500, 499)")
    for step in range(2):
        game.press("Left")
        time.sleep(0.45)
    game.window_image("09_over_the_edge")
    # Saved until the save shows her beside the player: she catches up in her own time.
    deadline = time.time() + 60.0
    while True:
        save_from_settings(game, "10_settings")
        mara = person_in(game.workdir, "500499")
        player_y = int(save_stats(game.workdir)["y_pos"])
        if (mara is not None and int(mara["x"]) == 15 and int(mara["y"]) == player_y + 1) \
                or time.time() > deadline:
            break
    code = game.close()
    check(code == 0, "exit status %s" % code)

    ids = inventory_ids(game.workdir)
    check("TORCH" in ids and "CANNED_BEANS" not in ids,
          "the beans went for a torch: %s" % ids)
    stats = save_stats(game.workdir)
    check(stats.get("global_y") == "499", "the player crossed into chunk (500, 499)")
    mara = person_in(game.workdir, "500499")
    check(mara is not None, "Mara followed into chunk (500, 499)")
    check(mara["behaviour"] == "5", "Mara still follows: %s" % mara)
    check("Canned_Beans" in mara.get("memoryDetails", ""),
          "Mara remembers the trade: %s" % mara.get("memoryDetails"))
    check(person_in(game.workdir, "500500") is None, "Mara left chunk (500, 500)")
    player_y = int(stats["y_pos"])
    check(int(mara["x"]) == 15 and int(mara["y"]) == player_y + 1,
          "Mara stands right of the player: (%s, %s), player column %d"
          % (mara["x"], mara["y"], player_y))

    # The program again: load, select her, "Remember me?".
    menu, buttons = open_menu(game, "11_menu_again")
    loaded = load_first_save(game, menu, buttons, "12_reloaded")
    act_until(game, lambda: game.press("h", hold=0.15),
              lambda im: changed_pixels(loaded, im, help_region(im)) > 2000)
    image, fresh = select_right(game, "13_selected_after_reload")
    # "Trade?" and "Remember me?" come first; "Stop following me." may lie below.
    check(len(fresh) >= 2, "her buttons after the reload: %s" % fresh)
    click_and_shoot(game, fresh[1], "14_remember_me")
    save_from_settings(game, "15_settings")
    code = game.close()
    check(code == 0, "exit status %s" % code)
    mara = person_in(game.workdir, "500499")
    check(mara is not None, "Mara is still there after the reload")
    check(mara["line"] == "Yeah, I remember you. I traded with you for a Canned Beans.",
          "her answer names the trade: %s" % mara["line"])
    names = eid_list(read_eid(game.workdir, SAVE, "entities/names.eid").get("NAMES", {})
                     .get("names"))
    check(names and names[0].isdigit(), "names.eid lists her: %s" % names)
finally:
    game.cleanup()
print("ok")
