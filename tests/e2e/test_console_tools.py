"""The console and the developer tools in the real window. On a prepared save: the
grave accent opens the console, "give STICK 3" and "set weather rain" are typed and
run with Enter, the reply shows, rain falls once the console is closed, and the save
written at the window's close holds the sticks and the rain. Then on the menu: the
grave accent opens the "Debug Menu", its viewers open, and the structure editor
paints a few cells with the held Space key and goes back to the menu. (What an export
refuses and writes is proven by the headless UI tests.) Screenshots of every window
stay in the output folder."""

import os
import re
import subprocess
import time

from harness import (Game, act_until, args, centre, changed_pixels, check, eid_list,
                     find_buttons, load_first_save, new_buttons, open_menu, read_eid,
                     rewritten, save_stamps, settle_on, settled_picture)

binary, runtime, out = args()
SAVE = "console"


def map_below_console(image):
    """The lower half of the map: the console covers only the part above the player."""
    return (20, int(image.height * 0.45), int(image.width * 0.40), int(image.height * 0.72))


def console_area(image):
    return (10, 30, int(image.width * 0.40), int(image.height * 0.30))


def run_command(game, text, name):
    before = game.window_image()
    game.type(text)
    game.press("Return")
    _, shown = settle_on(game, lambda im: changed_pixels(before, im, console_area(im)) > 200)
    game.window_image(name)
    check(shown, "the console shows the reply to %r" % text)


# --- the console during play ----------------------------------------------------------
game = Game(binary, runtime, os.path.join(out, "console"))
try:
    game.prepare_save(SAVE)
    menu, buttons = open_menu(game, "01_menu")
    load_first_save(game, menu, buttons, "02_loaded")

    # Clear weather on plain grass at day: once the map has faded in after the load,
    # the map below the player does not change.
    a, settled = settled_picture(game, map_below_console)
    check(settled, "the map comes to rest after the load")
    time.sleep(0.5)  # a pair of pictures as far apart as the pairs compared below
    b = game.window_image("03_clear")
    still = changed_pixels(a, b, map_below_console(b))

    closed = game.window_image()
    # The grave accent opens the console over the top of the map.
    act_until(game, lambda: game.press("grave", hold=0.3),
              lambda im: changed_pixels(closed, im, console_area(im)) > 2000, "04_console_open")

    run_command(game, "give STICK 3", "05_console_give")
    run_command(game, "set weather rain", "06_console_weather")
    # Typed fast, the next command straight after Enter: each Enter runs its whole line.
    before = game.window_image()
    for step in (["type", "--delay", "15", "give STICK 2"], ["key", "Return"],
                 ["type", "--delay", "15", "set day 3"], ["key", "Return"]):
        subprocess.run(["xdotool"] + step, check=True)
    settle_on(game, lambda im: changed_pixels(before, im, console_area(im)) > 400)
    game.window_image("06b_console_typed_fast")
    # The world waits while the console is open, rain included.
    a = game.window_image()
    time.sleep(0.5)
    b = game.window_image()
    check(changed_pixels(a, b, map_below_console(b)) <= still + 50,
          "nothing moves on the map while the console is open")

    shown = game.window_image()
    act_until(game, lambda: game.press("grave", hold=0.3),
              lambda im: changed_pixels(shown, im, console_area(im)) > 2000)
    # Drops are drawn at random places, and a busy machine draws fewer frames: the
    # changes of pairs of pictures are summed until they are well beyond what as many
    # pairs without rain would show (at least three pairs, however fast the machine
    # draws; more while a slow one has drawn too few drops).
    raining = pairs = 0
    b = game.window_image()
    deadline = time.time() + 30.0
    while pairs < 3 or (raining <= pairs * still + 300 and time.time() < deadline):
        a = b
        time.sleep(0.5)
        b = game.window_image()
        raining += changed_pixels(a, b, map_below_console(b))
        pairs += 1
    b.save(os.path.join(game.out_dir, "07_rain.png"))
    check(raining > pairs * still + 300, "rain falls once the console is closed (%d changed pixels "
          "in %d pairs, %d in one pair without rain)" % (raining, pairs, still))
    print("rain: %d changed pixels in %d pairs; %d in one pair without rain"
          % (raining, pairs, still), flush=True)

    before_closing = save_stamps(game.workdir)
    code = game.close()
    check(code == 0, "exit status %s" % code)
    check(rewritten(game.workdir, before_closing, SAVE), "closing the window did not save the game")
    saved = read_eid(game.workdir, SAVE, "save.eid")
    stats = saved.get("STATS", {})
    check(stats.get("weather") == "1", "the save holds the rain: %s" % stats.get("weather"))
    check("STICK" in eid_list(stats.get("items")), "the sticks are carried: %s"
          % stats.get("items"))
    check(saved.get("STICK", {}).get("count") == "5", "five sticks: %s" % saved.get("STICK"))
    log = game.log()
    for command in ("give STICK 3", "set weather rain", "give STICK 2", "set day 3"):
        check(re.search(r"\] %s$" % command, log, re.M), "%r is in the log as typed" % command)
finally:
    game.cleanup()

# --- the developer tools of the menu -------------------------------------------------
game = Game(binary, runtime, os.path.join(out, "tools"))
try:
    menu, buttons = open_menu(game, "10_menu")
    image = act_until(game, lambda: game.press("grave", hold=0.3),
                      lambda im: new_buttons(buttons, find_buttons(im)), "11_debug_menu")
    tools = new_buttons(buttons, find_buttons(image))
    check(len(tools) == 3, "the debug menu shows three buttons: %s" % tools)
    editor_button, glyph_button, item_button = tools

    whole = (0, 0, image.width, image.height)
    # The glyph viewer opens; the item viewer replaces it; its button closes it again.
    glyphs = act_until(game, lambda: game.click(*centre(glyph_button)),
                       lambda im: changed_pixels(image, im, whole) > 5000, "12_glyph_viewer")
    items = act_until(game, lambda: game.click(*centre(item_button)),
                      lambda im: changed_pixels(glyphs, im, whole) > 5000, "13_item_viewer")
    act_until(game, lambda: game.click(*centre(item_button)),
              lambda im: changed_pixels(items, im, whole) > 5000)

    editor = act_until(game, lambda: game.click(*centre(editor_button)),
                       lambda im: len(find_buttons(im)) == 3
                       and not any(box == buttons[0] for box in find_buttons(im)), "14_editor")
    editor_buttons = find_buttons(editor)
    # "Export Custom Structure" in the middle, "Generate" and "Back to Menu" on the right.
    check(len(editor_buttons) == 3, "the editor shows three buttons: %s" % editor_buttons)
    export = min(editor_buttons, key=lambda box: box[0])

    # Paint stone (the editor's first tile) on three cells of the middle row.
    for step in ("", "Right", "Right"):
        if step:
            game.press(step)
        game.press("space", hold=0.2)
    canvas = (export[0] - 10, 0, editor.width * 3 // 4, export[1])
    painted, shown = settle_on(game, lambda im: changed_pixels(editor, im, canvas) > 100)
    painted.save(os.path.join(game.out_dir, "15_painted.png"))
    check(shown, "the canvas shows the paint")

    # "Back to Menu" is the lower of the two buttons right of the canvas.
    back = max((b for b in editor_buttons if b[0] > export[2]), key=lambda box: box[1])
    again = act_until(game, lambda: game.click(*centre(back)),
                      lambda im: not new_buttons(find_buttons(im), buttons), "18_back_to_menu")
    check(not new_buttons(find_buttons(again), buttons),
          "\"Back to Menu\" shows the menu's buttons again")
    code = game.close()
    check(code == 0, "exit status %s" % code)
    saves = os.path.join(game.workdir, "dat", "saves")
    written = sorted(os.path.relpath(os.path.join(folder, name), saves)
                     for folder, _, names in os.walk(saves) for name in names)
    check(written == [], "the editor's world is not written anywhere: %s" % written[:10])
finally:
    game.cleanup()
print("ok")
