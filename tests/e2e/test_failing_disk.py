"""A save folder on a failing disk, as a player's machine meets it. The saves of this
run live on a small tmpfs mounted by the test in its own folder. The real program
plays a prepared save (plain grass around, six clay carried, an autosave every
second); while it runs, the disk is made read-only, then (in a second run) filled to
the last byte. Each time the player drops a clay and walks two chunks away, so the
chunk with the clay leaves the 3 x 3 block while no save can be made. The player must
be told (a note that stays until dismissed; closing the window asks first), the
previous save must still load, and once space is freed the next save must hold
everything, the dropped clay included.

Needs to mount a file system (root, as in CI); where that is impossible the test is
skipped with a message (exit status 77)."""

import json
import os
import subprocess
import time

from harness import (Game, act_until, args, centre, changed_pixels, check, drop_beside,
                     find_buttons, inventory_first_entry, map_region, new_buttons, open_menu,
                     load_first_save, rewritten, save_stamps, saves_on_tmpfs, settle_on,
                     settled_picture, toggle_console_seen, console_command, wait_until)

binary, runtime, out = args()
SAVE = "disk"
CLAY = 6
START = [15, 27]  # three steps from the chunk's east edge


def checked(workdir):
    tool = os.environ["VELLOWMERE_MAKE_TEST_SAVE"]
    result = subprocess.run([tool, workdir, SAVE, "--check", "CLAY"], capture_output=True,
                            text=True)
    check(result.returncode == 0, "the checker failed: %s" % result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True)


def lower_right(image):
    return (int(image.width * 0.55), int(image.height * 0.75), image.width, image.height)


def calm_world(game):
    """With the console: a world tick every five seconds (a tenth of the usual pace;
    the game still draws, and so autosaves, at least once a tick) and the player
    immortal, so the creatures of the generated chunks beyond the plain block neither
    block the walk nor end it, however slowly a busy machine lets the player walk."""
    toggle_console_seen(game)
    console_command(game, "set tickrate 5")
    console_command(game, "god on")
    toggle_console_seen(game)


def walk_two_chunks(game, name):
    """Walks east into the second chunk from the start, seen on the "Overworld Map":
    it changes only when the player enters another chunk (the plain grass of the map
    below it looks the same after every step, and no save can tell where the player
    is on a failing disk). The right arrow is held until the map has changed twice."""
    closed = game.window_image()
    shown = act_until(game, lambda: game.press("m", hold=0.15, after=0.0),
                      lambda im: changed_pixels(closed, im, map_region(im)) > 2000,
                      name + "_overworld")
    crossings = 0
    last = shown
    subprocess.run(["xdotool", "keydown", "Right"], check=True)
    try:
        deadline = time.time() + 60.0
        while crossings < 2 and time.time() < deadline:
            image = game.window_image()
            if changed_pixels(last, image, map_region(image)) > 0:
                crossings += 1
                image.save(os.path.join(game.out_dir, "%s_crossing_%d.png" % (name, crossings)))
            last = image
            time.sleep(0.02)
    finally:
        subprocess.run(["xdotool", "keyup", "Right"], check=True)
    check(crossings == 2, "%s: the player entered %d chunks, not 2" % (name, crossings))
    # The last steps of the held key are taken, then the overworld map is closed.
    settled, _ = settled_picture(game, map_region, timeout=10.0)
    act_until(game, lambda: game.press("m", hold=0.15, after=0.0),
              lambda im: changed_pixels(settled, im, map_region(im)) > 2000, name)


def failure_note(game, before, name, timeout=20.0):
    """Waits for the note in the lower right corner with its "Dismiss" button."""
    image, shown = settle_on(
        game, lambda im: new_buttons(find_buttons(before, lower_right(before)),
                                     find_buttons(im, lower_right(im))), timeout)
    image.save(os.path.join(game.out_dir, name + ".png"))
    return shown


game = Game(binary, runtime, os.path.join(out, "disk"))
saves = os.path.join(game.workdir, "dat", "saves")
mounted = False
try:
    saves = saves_on_tmpfs(game)
    mounted = True
    game.prepare_save(SAVE, "--clear-block", "--at", "%d,%d" % tuple(START),
                      "--carry", "CLAY,%d" % CLAY)
    env = os.environ.copy()
    env["VELLOWMERE_AUTOSAVE_SECONDS"] = "1"

    # An ordinary visit: the engine log then tells where the inventory is.
    menu, buttons = open_menu(game, "00_menu", env=env)
    load_first_save(game, menu, buttons, "01_loaded")
    check(game.close() == 0, "the program did not close cleanly")
    inventory_entry = inventory_first_entry(game.log())
    first = checked(game.workdir)
    check(first["carried"].get("CLAY") == CLAY and first["position"] == START,
          "the prepared save: %s" % first)

    # --- a read-only disk: told, asked on closing, the previous save stays ---------------
    menu, buttons = open_menu(game, "10_menu", env=env)
    load_first_save(game, menu, buttons, "11_loaded")
    calm_world(game)
    loaded = save_stamps(game.workdir)
    # The game plays on: an autosave was made since the load.
    check(wait_until(lambda: rewritten(game.workdir, loaded, SAVE), 20.0),
          "no autosave after the load")
    check(run("mount", "-o", "remount,ro", saves).returncode == 0, "remounting read-only")
    before = game.window_image()
    drop_beside(game, inventory_entry, "Right", "12_readonly")
    walk_two_chunks(game, "12_readonly_walked")
    check(failure_note(game, before, "13_readonly_note"),
          "a failed autosave on a read-only disk shows a note with \"Dismiss\"")
    before = game.window_image()
    game.close_request()
    image, asked = settle_on(game, lambda im: len(new_buttons(find_buttons(before),
                                                              find_buttons(im))) >= 2, 20.0)
    image.save(os.path.join(game.out_dir, "14_readonly_close_asks.png"))
    check(asked, "closing the window after a failed save asks first")
    check(game.proc.poll() is None, "the program did not wait for the answer")
    quit_without, try_again = sorted(new_buttons(find_buttons(before), find_buttons(image)),
                                     key=lambda b: b[0])[:2]
    # The program ends at this click: the pointer is not moved away after it.
    subprocess.run(["xdotool", "mousemove", "--window", str(game.window.id),
                    str(centre(quit_without)[0]), str(centre(quit_without)[1])], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    time.sleep(0.15)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)
    check(game.wait(10.0) == 0, "\"Quit without saving\" ends the program with status 0")
    log = game.log()
    check("the disk is read-only" in log, "the engine log holds the reason")
    check(run("mount", "-o", "remount,rw", saves).returncode == 0, "remounting writable")
    kept = checked(game.workdir)
    check(kept["found"] and not kept["refusal"] and kept["position"] == START
          and kept["carried"].get("CLAY") == CLAY and kept["ground"].get("CLAY", 0) == 0,
          "the previous save is kept as it was: %s" % kept)

    # --- a full disk: told; once space is freed the next save holds everything -----------
    menu, buttons = open_menu(game, "20_menu", env=env)
    load_first_save(game, menu, buttons, "21_previous_save_loads")
    calm_world(game)
    loaded = save_stamps(game.workdir)
    check(wait_until(lambda: rewritten(game.workdir, loaded, SAVE), 20.0),
          "no autosave after the load")
    filler = os.path.join(saves, "filler")
    run("dd", "if=/dev/zero", "of=" + filler, "bs=64k")
    run("dd", "if=/dev/zero", "of=" + filler + "2", "bs=4k")
    free = os.statvfs(saves)
    check(free.f_bavail == 0, "the disk is full (%d blocks free)" % free.f_bavail)
    before = game.window_image()
    drop_beside(game, inventory_entry, "Right", "22_full")
    walk_two_chunks(game, "22_full_walked")
    check(failure_note(game, before, "23_full_note"),
          "a failed autosave on a full disk shows a note with \"Dismiss\"")
    os.remove(filler)
    os.remove(filler + "2")
    # The next autosave is made: the note goes.
    image, gone = settle_on(game, lambda im: not new_buttons(find_buttons(before, lower_right(before)),
                                                             find_buttons(im, lower_right(im))), 20.0)
    image.save(os.path.join(game.out_dir, "24_space_freed.png"))
    check(gone, "the note goes once a save is made")
    saved = checked(game.workdir)
    check(saved["carried"].get("CLAY") == CLAY - 1 and saved["ground"].get("CLAY") == 1,
          "the save holds the dropped clay and the rest carried: %s" % saved)
    check(saved["chunk"][1] >= 502, "the save has the player two chunks on: %s" % saved)
    check(game.close() == 0, "the program did not close cleanly")
    log = game.log()
    check("the disk is full" in log, "the engine log holds the reason")
    final = checked(game.workdir)
    check(final["carried"].get("CLAY") == CLAY - 1 and final["ground"].get("CLAY") == 1,
          "after closing: %s" % final)
    print("read-only and full disk: told, kept, and saved whole once space was freed: %s"
          % final)
finally:
    game.kill()
    if mounted:
        run("umount", "-l", saves)
    game.cleanup()
print("ok")
