"""No frame holds the window up: the program logs its longest main-thread work of a
frame (in wall time, so waiting for the save writer, a thread or the disk counts; the
waits between frames for input and for presenting the picture do not) when a game is
left and when it ends. This test loads a prepared save, catching the
"Loading..." frame in a screenshot before the game screen (VELLOWMERE_LOADING_HOLD_MS
keeps the note up for 2 s, as quick work would hardly show in a screenshot), walks
over chunk edges with an autosave every second, leaves for the menu, starts a new
game from a fixed world seed and closes the window. Both logged reports (leaving the
game, closing) must cover loading, crossings, autosaves, leaving, creating and
starting a game, and every frame in them must be at most 100 ms (the work after the
last frame, when closing waits for the last save, is printed but not bounded)."""

import os
import re
import subprocess
import time


from harness import (Game, args, centre, check, find_buttons, load_first_save, new_buttons,
                     open_menu, open_settings, save_name_field, settle_on, world_seed_field)

binary, runtime, out = args()
SAVE = "frames"
LIMIT_MS = 100.0


def loading_cover(image):
    """The "Loading..." frame: a dark cover over the whole window with light text in
    its middle and nothing else."""
    w, h = image.size
    small = image.resize((w // 8, h // 8))
    pixels = list(small.getdata())
    dark = sum(1 for p in pixels if max(p) < 40)
    middle = image.crop((w // 2 - 80, h // 2 - 20, w // 2 + 80, h // 2 + 20))
    lit = sum(1 for p in middle.getdata() if min(p) > 150)
    return dark >= 0.97 * len(pixels) and lit > 20


def hold(key, seconds):
    subprocess.run(["xdotool", "keydown", key], check=True)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", key], check=True)


def figures(log):
    return [(float(ms), detail) for ms, detail in
            re.findall(r"Longest main-thread frame: ([\d.]+) ms \((.*)\)\.", log)]


game = Game(binary, runtime, os.path.join(out, "frames"))
# The harness starts the program with this process's environment.
os.environ["VELLOWMERE_AUTOSAVE_SECONDS"] = "1"
os.environ["VELLOWMERE_LOADING_HOLD_MS"] = "2000"
try:
    game.prepare_save(SAVE, "--clear-block", "--at", "15,27")
    menu, buttons = open_menu(game, "01_menu")

    # --- Load Save: the "Loading..." frame, then the game screen -----------------------
    # The menu's buttons fade under the note, so the harness returns early; shots
    # follow until the game screen shows, and one of them must show the note.
    shots = [load_first_save(game, menu, buttons, "02_load")]
    deadline = time.time() + 20.0
    while time.time() < deadline and (len(shots) < 2 or loading_cover(shots[-1])):
        shots.append(game.window_image())
    covered = [shot for shot in shots if loading_cover(shot)]
    check(covered, "no shot after \"Load Save\" shows the \"Loading...\" frame")
    covered[0].save(os.path.join(game.out_dir, "02_loading.png"))
    image, shown = settle_on(game, lambda im: not loading_cover(im), 15.0)
    image.save(os.path.join(game.out_dir, "03_game.png"))
    check(shown, "the game screen did not follow the loading frame")

    # --- chunk crossings with autosaves ------------------------------------------------
    time.sleep(0.5)
    for _ in range(3):
        hold("Right", 1.2)
        hold("Left", 1.2)
    time.sleep(1.5)
    game.window_image("04_walked")

    # --- leaving the game: Escape, "Exit to Menu" --------------------------------------
    fresh = open_settings(game)
    game.click(*centre(fresh[1]))
    image, back = settle_on(game, lambda im: buttons[0] in find_buttons(im), 20.0)
    image.save(os.path.join(game.out_dir, "05_menu_again.png"))
    check(back, "\"Exit to Menu\" did not return to the menu")

    # --- a new game from a fixed seed: "Create New Save", then "Start" ----------------
    game.click(*centre(buttons[0]))
    opened = game.window_image("06_new_game")
    fresh = new_buttons(find_buttons(image), find_buttons(opened))
    check(len(fresh) == 1, "\"New Game\" opens a window with one button: %s" % fresh)
    create = fresh[0]
    # "Save Name" sits right above "Create New Save" and still holds the name loaded
    # last; the seed field is above it, with its hint between them. A typed seed makes
    # the hint longer, so the button is found again afterwards.
    game.click(*save_name_field(create))
    subprocess.run(["xdotool", "key", "--delay", "40", "End"] + ["BackSpace"] * 12, check=True)
    game.type("seeded")
    game.click(*world_seed_field(create))
    game.type("frames")
    named = game.window_image("07_named")
    fresh = new_buttons(find_buttons(image), find_buttons(named))
    check(len(fresh) == 1, "the New Game menu keeps one button: %s" % fresh)
    game.click(*centre(fresh[0]))
    chosen, _ = settle_on(game, lambda im: not loading_cover(im)
                          and fresh[0] not in find_buttons(im), 20.0)
    for _ in range(4):
        game.press("Down", hold=0.2)
        game.press("space", hold=0.2)
        image, shown = settle_on(game, lambda im: len(new_buttons(find_buttons(chosen),
                                                                  find_buttons(im))) == 1)
        if shown:
            break
    check(shown, "choosing a background shows \"Start\"")
    game.click(*centre(new_buttons(find_buttons(chosen), find_buttons(image))[0]))
    shots = [game.window_image()]
    while time.time() < deadline + 60 and loading_cover(shots[-1]):
        shots.append(game.window_image())
    image, started = settle_on(game, lambda im: not loading_cover(im) and
                               buttons[0] not in find_buttons(im), 20.0)
    image.save(os.path.join(game.out_dir, "08_new_game_screen.png"))
    check(started, "the menu is still shown after Start")
    time.sleep(1.0)
    check(game.close() == 0, "the program did not close cleanly")

    log = game.log()
    with open(os.path.join(game.out_dir, "output_log.txt"), "w") as f:
        f.write(log)
    found = figures(log)
    for ms, detail in found:
        print("longest main-thread frame %.1f ms (%s)" % (ms, detail))
    check(len(found) == 2, "two frame reports (leaving the game, closing): %s" % found)
    for wanted in ("Load Save", "chunk crossing", "autosave", "leaving a game"):
        check(wanted in found[0][1], "the first report covers %s: %s" % (wanted, found[0][1]))
    for wanted in ("Create New Save", "Start", "closing"):
        check(wanted in found[1][1], "the second report covers %s: %s" % (wanted, found[1][1]))
    # "closing" is the work after the last frame: quitting waits for the last save to
    # reach the disk on purpose, while the window is already going. Every frame the
    # player sees is held to the limit.
    for ms, detail in found:
        frames = {label.strip(): float(value) for label, value in
                  re.findall(r"([^,]+?) ([0-9.]+)(?:,|$)", detail)}
        check(frames, "the report names its frames: %s" % detail)
        seen = {label: value for label, value in frames.items() if label != "closing"}
        worst = max(seen.values())
        check(worst <= LIMIT_MS, "a frame took %.1f ms of main-thread work: %s" % (worst, detail))
finally:
    game.cleanup()
print("ok")
