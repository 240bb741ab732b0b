"""Fair fights on a prepared save: a zombie hidden behind a wall two steps left of the
player, a calm stranger one step right, and a spear in the player's hand.

A first step into the calm stranger does not strike: the log asks to step again, the
stranger keeps full health and gets a name. The zombie, calmed while it saw nobody,
hunts again once it sees the player, and its blows land once it stands beside them.

The world waits while the console is open, so the test looks at the screen between
short stretches of play; "buddha on" keeps the player alive however long a stretch
lasts. Screenshots of each step stay in the output folder."""

import os
import re

from harness import (Game, args, check, health_fill, load_save_paused, run_world_for,
                     save_from_settings_and_wait, toggle_console_seen)

binary, runtime, out = args()
SAVE = "fair"
CREATURES = os.path.join("dat", "saves", SAVE, "entities", "500500.eid")


def sections(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return {name: dict(re.findall(r"^\s*(\w+)\s*:\s*(.*?);\s*$", body, re.M))
            for name, body in re.findall(r"^(\w+) \{\n(.*?)^\}", text, re.M | re.S)}


def creatures(workdir):
    """{kind: (health, x, y, name, hostile)} of the start chunk's creature file."""
    found = {}
    for keys in sections(os.path.join(workdir, CREATURES)).values():
        if "kind" in keys:
            found[int(keys["kind"])] = (float(keys["health"]), int(keys["x"]), int(keys["y"]),
                                        keys["entDisplayName"].strip('"'), keys["hostile"] == "1")
    return found


def player_health(workdir):
    keys = sections(os.path.join(workdir, "dat", "saves", SAVE, "save.eid"))["STATS"]
    return float(keys["health"])


game = Game(binary, runtime, os.path.join(out, "fair"))
workdir = game.workdir
try:
    game.prepare_save(SAVE, "--fair-fight")
    placed = creatures(workdir)
    check(placed.get(1) == (15.0, 15, 13, "Zombie", True), "the prepared zombie: %s" % placed)
    check(placed.get(3) == (35.0, 15, 16, "Human", False), "the prepared stranger: %s" % placed)

    from harness import open_menu
    menu, buttons = open_menu(game, "01_menu")
    load_save_paused(game, menu, buttons, "02_load_list")
    image = game.window_image("03_zombie_behind_the_wall")
    full = health_fill(image)
    check(full > 50, "no health bar found (%d pixels)" % full)

    # One step right, into the calm stranger: asked, not struck.
    toggle_console_seen(game)
    game.press("d", hold=0.15, after=0.1)
    toggle_console_seen(game)
    game.window_image("04_first_step_into_the_stranger")

    # The zombie wanders until it sees the player round the wall, then walks up and
    # strikes: the health bar shrinks.
    hurt = None
    for stretch in range(80):
        run_world_for(game, 1.0)
        image = game.window_image()
        if health_fill(image) < full - 5:
            hurt = image
            break
    check(hurt is not None, "the zombie never struck the player (health bar unchanged)")
    hurt.save(os.path.join(game.out_dir, "05_zombie_strikes.png"))
    run_world_for(game, 1.0)
    game.window_image("06_still_striking")

    toggle_console_seen(game)
    # "Save Game", awaited until "save.eid" (written after the creature files) is new.
    save_from_settings_and_wait(game, "07_settings")
    after = creatures(workdir)
    stranger = after.get(3)
    check(stranger is not None and stranger[0] == 35.0 and not stranger[4],
          "the stranger was struck by the first step: %s" % (stranger,))
    check(stranger[3] != "Human", "the step into the stranger was not seen: still unnamed")
    check(player_health(workdir) < 100.0, "the saved player was never hurt")
    zombie = after.get(1)
    check(zombie is not None and zombie[0] > 0, "the zombie died: %s" % (zombie,))
    code = game.close()
    check(code == 0, "exit status %s" % code)
finally:
    game.cleanup()
print("ok")
