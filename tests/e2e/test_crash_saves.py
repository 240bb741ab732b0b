"""Saves survive crashes. The real program plays a prepared save (plain grass around,
the player three steps from a chunk edge, carrying clay and a stone axe) with an
autosave every quarter second (VELLOWMERE_AUTOSAVE_SECONDS), walks back and forth
over the chunk edge (each crossing saves too) and drops clay, and is killed with
SIGKILL at a moment drawn from a fixed seed. After every kill the prepared-save tool
reads the save as the game loads it: it must load, the player must stand on a chunk
whose file is whole, and every unit of clay and the axe must be either carried or on
the ground, exactly once. The next round starts the program on what the kill left,
so every round also shows that the real program loads it and shows the game screen.

A failure prints the round and the kill moment; VELLOWMERE_CRASH_ROUNDS=N runs only
the first N rounds (the moments stay the same)."""

import json
import os
import random
import re
import signal
import subprocess
import threading
import time

from Xlib import X

from harness import Game, args, centre, check, find_buttons, new_buttons, settle_on

binary, runtime, out = args()
SAVE = "crash"
ROUNDS = int(os.environ.get("VELLOWMERE_CRASH_ROUNDS", "50"))
SEED = 20261215
CARRIED = {"CLAY": 6, "STONE_AXE": 1}
AUTOSAVE_SECONDS = "0.25"


def checked(tool, workdir):
    result = subprocess.run([tool, workdir, SAVE, "--check", ",".join(CARRIED)],
                            capture_output=True, text=True)
    check(result.returncode == 0, "the checker failed: %s" % result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


def is_button(pixel):
    r, g, b = pixel
    return 95 <= b <= 135 and b - r >= 55 and 0.5 * b <= g <= 0.75 * b


class Grab:
    """The window's pixels straight from the X server: much quicker than a screenshot
    file, which on a busy machine takes a second and would make each round slow."""

    def __init__(self, game):
        geometry = game.window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        reply = game.window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF)
        self.data = reply.data
        self.stride = len(self.data) // self.height

    def getpixel(self, point):
        x, y = point
        i = y * self.stride + x * 4
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return (r, g, b)


def dark(image):
    """True while the "Loading..." cover is over the whole window."""
    samples = [image.getpixel((x, y)) for x in range(5, image.width, 37)
               for y in range(5, image.height, 29)]
    return sum(1 for p in samples if max(p) < 40) >= 0.97 * len(samples)


def wait_for(game, done, timeout, step=0.03):
    deadline = time.time() + timeout
    while True:
        try:
            image = Grab(game)
            if done(image):
                return image
        except Exception:
            pass  # the window is not mapped yet
        if time.time() > deadline:
            return None
        time.sleep(step)


def edge(box):
    """A point inside a button left of its label, where the button's colour shows."""
    return (box[0] + 3, (box[1] + box[3]) // 2)


class Places:
    """Where the menu's buttons and the "Drop Selected Item" button are; found in the
    first round and reused, since every round opens the same window."""
    continue_game = None
    inventory_entry = None
    list_entry = None
    load_save = None
    drop = None


def click(game, x, y):
    """A click the game sees: the UI reads the button once a frame, so it stays down
    for longer than a slow frame (a quicker click can fall between two frames)."""
    wid = str(game.window.id)
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(int(x)), str(int(y))], check=True)
    time.sleep(0.08)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    time.sleep(0.12)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)
    time.sleep(0.05)


def start_and_load(game, env, places, name):
    """Starts the program, loads the save and returns the image of the game screen."""
    game.start(env)
    game.find_window("Vellowmere")
    game.focus()
    game.pointer_away()
    if places.continue_game is None:
        menu, shown = settle_on(game, lambda im: len(find_buttons(im)) == 2, 15.0)
        check(shown, "the menu shows two buttons")
        places.continue_game = edge(find_buttons(menu)[1])
        click(game, *places.continue_game)
        game.pointer_away()
        time.sleep(0.5)
        listed = game.window_image(name + "_list")
        fresh = new_buttons(find_buttons(menu), find_buttons(listed))
        check(len(fresh) == 1, "\"Continue Game\" opens a window with \"Load Save\": %s" % fresh)
        load = fresh[0]
        # The list's first entry sits 8 lines of 20 pixels above "Save Name" and its
        # button (see harness.load_first_save).
        places.list_entry = (load[0] + 40, load[1] - 4 - 22 - 4 - (8 * 20 + 6) + 13)
        places.load_save = edge(load)
    else:
        menu = wait_for(game, lambda im: is_button(im.getpixel(places.continue_game)), 15.0)
        check(menu is not None, "%s: the menu did not show" % name)
        click(game, *places.continue_game)
        listed = wait_for(game, lambda im: is_button(im.getpixel(places.load_save)), 5.0)
        check(listed is not None, "%s: \"Continue Game\" did not open the save list" % name)
    click(game, *places.list_entry)
    click(game, *places.load_save)
    game.pointer_away()
    # The menu gives way to the "Loading..." cover, then to the game screen.
    image = wait_for(game, lambda im: not is_button(im.getpixel(places.continue_game))
                     and not is_button(im.getpixel(places.load_save)) and not dark(im), 20.0)
    if image is None:
        game.window_image(name + "_not_loaded")
    check(image is not None, "%s: the game screen did not show" % name)
    return image


def find_drop(game, name):
    """Selects the tile right of the player and finds "Drop Selected Item" among the
    buttons that appear in "Selected Block" (a key pressed while the first frames of
    the game are drawn can be missed: tried a few times)."""
    for attempt in range(4):
        time.sleep(0.5)
        before = game.window_image()
        game.press("e", hold=0.15, after=0.15)
        game.press("Right", hold=0.15, after=0.5)
        after = game.window_image(name)
        fresh = new_buttons(find_buttons(before), find_buttons(after))
        if fresh:
            return centre(fresh[0])
        game.press("Escape", hold=0.15, after=0.15)  # whatever the keys opened
        game.press("Escape", hold=0.15, after=0.15)
    check(False, "selecting a tile shows the buttons of \"Selected Block\"")


def play(game, rng, places, stop):
    """Walks over the chunk edge and back and drops clay now and then, until killed."""
    try:
        while not stop.is_set():
            for key in ("Right", "Left"):
                subprocess.run(["xdotool", "keydown", key], check=True)
                time.sleep(rng.uniform(0.4, 0.9))
                subprocess.run(["xdotool", "keyup", key], check=True)
                if places.drop and rng.random() < 0.4 and not stop.is_set():
                    click(game, *places.inventory_entry)
                    # A tile that already holds an item refuses the drop: any side.
                    game.press("e", hold=0.1, after=0.03)
                    game.press(rng.choice(("Up", "Down", "Right", "Left")), hold=0.1, after=0.05)
                    click(game, *places.drop)
    except Exception:
        pass  # the window went away under the keys: the kill came


tool = os.environ.get("VELLOWMERE_MAKE_TEST_SAVE")
check(tool, "VELLOWMERE_MAKE_TEST_SAVE is not set")
game = Game(binary, runtime, os.path.join(out, "crash"))
env = os.environ.copy()
env["VELLOWMERE_AUTOSAVE_SECONDS"] = AUTOSAVE_SECONDS
rng = random.Random(SEED)
places = Places()
chunks_seen = set()
started = time.time()
try:
    game.prepare_save(SAVE, "--clear-block", "--at", "15,27",
                      *sum((["--carry", "%s,%d" % item] for item in CARRIED.items()), []))
    first = checked(tool, game.workdir)
    check(first["carried"] == CARRIED, "the prepared player carries %s" % first["carried"])
    # A first, ordinary visit: the engine log then tells where the game screen's
    # windows are, and the inventory's first entry (the clay) can be clicked.
    start_and_load(game, env, places, "visit")
    time.sleep(1.0)
    check(game.close() == 0, "the program did not close cleanly")
    layout = re.findall(r"Inventory \[(\d+),(\d+) (\d+)x(\d+)\]", game.log())
    check(layout, "the engine log holds the game screen's layout")
    x, y, _, _ = map(int, layout[-1])
    places.inventory_entry = (x + 40, y + 40)
    for round_number in range(ROUNDS):
        moment = rng.uniform(0.3, 2.5)
        actions = random.Random(rng.random())
        name = "round%02d" % round_number
        began = time.time()
        start_and_load(game, env, places, name)
        loaded_after = time.time() - began
        if places.drop is None:
            click(game, *places.inventory_entry)
            places.drop = find_drop(game, name + "_selected")
            click(game, *places.drop)
            game.pointer_away()
            game.window_image(name + "_dropped")
        killer = threading.Timer(moment, lambda: game.proc.send_signal(signal.SIGKILL))
        killer.start()
        stop = threading.Event()
        play_thread = threading.Thread(target=play, args=(game, actions, places, stop),
                                       daemon=True)
        play_thread.start()
        game.proc.wait()
        stop.set()
        killer.cancel()
        play_thread.join(3.0)
        for key in ("Right", "Left", "e"):
            subprocess.run(["xdotool", "keyup", key])
        game.stdout_file.close()
        code = game.proc.returncode
        where = "round %d, killed %.2f s into play (seed %d)" % (round_number, moment, SEED)
        check(code == -signal.SIGKILL, "%s: the program ended by itself (%s)" % (where, code))

        state = checked(tool, game.workdir)
        check(state["found"] and not state["refusal"], "%s: the save does not load: %s"
              % (where, state))
        check(state["chunk_file_exists"] and state["chunk_file_whole"],
              "%s: the player stands on chunk %s without a whole chunk file: %s"
              % (where, state["chunk"], state))
        for item, count in CARRIED.items():
            held = state["carried"].get(item, 0)
            lying = state["ground"].get(item, 0)
            check(held + lying == count, "%s: %d %s carried and %d on the ground, not %d: %s"
                  % (where, held, item, lying, count, state))
        chunks_seen.add(tuple(state["chunk"]))
        print("%s: loaded in %.1f s, round %.1f s; chunk %s, %s carried, %s on the ground" % (
            where, loaded_after, time.time() - began, state["chunk"], state["carried"],
            state["ground"]), flush=True)

    # The program loads the last state once more and leaves it the ordinary way.
    start_and_load(game, env, places, "final")
    game.window_image("final_game")
    check(game.close() == 0, "the program did not close cleanly")
    final = checked(tool, game.workdir)
    for item, count in CARRIED.items():
        check(final["carried"].get(item, 0) + final["ground"].get(item, 0) == count,
              "after closing: %s" % final)
    check(len(chunks_seen) >= 2, "the kills all left the player on one chunk: %s" % chunks_seen)
    print("%d rounds in %.0f s; the saves stood on chunks %s" % (
        ROUNDS, time.time() - started, sorted(chunks_seen)))
finally:
    game.cleanup()
print("ok")
