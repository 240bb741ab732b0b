"""Saves survive crashes. The real program plays a prepared save (plain grass around,
the player three steps from a chunk edge, carrying plant fibre and a stone axe) with
an autosave every quarter second (VELLOWMERE_AUTOSAVE_SECONDS). Each round loads the
save through the menu, drops one unit of fibre beside the player and sees it land (the
inventory changes; a tile that already holds an item would refuse it, which "Selected
Block" shows, so that side is passed over and the other sides and then up to four
rows above or below are tried), then walks back and forth over the chunk edge (each crossing
saves too) and is killed with SIGKILL a given number of the game's own saves after
the drop (each save rewrites "save.eid") and a few milliseconds more. After every
kill the prepared-save tool reads the save as the game loads it: it must load, the
player must stand on a chunk whose file is whole, and every unit of fibre and the axe
must be either carried or on the ground, exactly once. The next round starts the program on what the kill
left, so every round also shows that the real program loads it and shows the game
screen. Most rounds must see their drop land, and drops that stop landing (a few
rounds in a row without one) fail the test at once; an error in a round fails it too.

A failure prints the round and its plan (saves and milliseconds after the drop, from
a fixed seed); VELLOWMERE_CRASH_ROUNDS=N runs only the first N rounds (the plans stay
the same). The plan repeats; the exact point of the game's work that the kill
interrupts depends on the machine's timing (and so do where each walk ends and which
tiles hold the earlier drops), so a failure may need a few runs to show again. Each
round prints how long its load, drop and walk took."""

import os
import random
import re
import signal
import subprocess
import threading
import time

from harness import (FrameWatch, Game, args, arrangement_logged, centre, check, check_save,
                     find_buttons, first_save_entry, new_buttons, settle_on)

binary, runtime, out = args()
SAVE = "crash"
ROUNDS = int(os.environ.get("VELLOWMERE_CRASH_ROUNDS", "50"))
SEED = 20261215
DROPPED = "PLANT_FIBER"  # the inventory's first entry, one unit dropped each round
CARRIED = {DROPPED: 60, "STONE_AXE": 1}
# Most rounds must test a drop: at most this share may find every side refused.
LEAST_DROP_SHARE = 0.75
# Rows tried for a drop: the player's and as many more up or down. A side whose tile is
# taken costs only a look at "Selected Block", so crowded places are left behind.
DROP_ROWS = 5
# Drops that stop landing fail the test at once rather than by running out of time: a
# round gives up after this many tries that showed nothing (a selection that did not
# show, a drop that left the inventory as it was), and the test fails when this many
# rounds in a row saw such tries and no drop land.
MISSED_TRIES = 4
ROUNDS_WITHOUT_DROP = 3
AUTOSAVE_SECONDS = "0.25"
EDGE_COLUMN = 501 * 30  # the first global column of chunk (500, 501)


def checked(tool, workdir):
    return check_save(workdir, SAVE, CARRIED)


def is_button(pixel):
    r, g, b = pixel
    return 95 <= b <= 135 and b - r >= 55 and 0.5 * b <= g <= 0.75 * b


def dark(image):
    """True while the "Loading..." cover is over the whole window."""
    samples = [image.getpixel((x, y)) for x in range(5, image.width, 37)
               for y in range(5, image.height, 29)]
    return sum(1 for p in samples if max(p) < 40) >= 0.97 * len(samples)


def wait_for(game, done, timeout, step=0.03):
    deadline = time.time() + timeout
    while True:
        try:
            image = game.window_image()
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
    inventory = None  # the Inventory window's content (x0, y0, x1, y1)
    action_log = None  # the Action Log window's content
    list_entry = None
    load_save = None
    drop = None  # the centre of "Drop Selected Item"
    drop_edge = None  # a point of it left of its label
    selected = None  # the part of "Selected Block" around it


# A click the game sees: the UI reads the pointer once a frame, so the pointer rests on
# the spot before the button goes down, the button stays down, and the pointer stays
# after the release until a frame has read it (a release read together with the move
# away misses the button). Every click the rounds depend on is checked on the screen
# and made again when the game did not take it.
CLICK_HOVER_S, CLICK_HOLD_S, CLICK_AFTER_S = 0.04, 0.06, 0.04
# A key tap: the game keeps every press in order, however short.
TAP_S = 0.02


def click(game, x, y, away=True):
    """Clicks at (x, y) in the window in one xdotool run; `away`: then moves the pointer
    off the window, so nothing is left highlighted under it."""
    command = ["xdotool", "mousemove", "--window", str(game.window.id), str(int(x)), str(int(y)),
               "sleep", str(CLICK_HOVER_S), "mousedown", "1", "sleep", str(CLICK_HOLD_S),
               "mouseup", "1", "sleep", str(CLICK_AFTER_S)]
    if away:
        command += ["mousemove"] + [str(v) for v in game.away_point()]
    subprocess.run(command, check=True)


def tap(*keys):
    """Taps the keys one after another in one xdotool run."""
    command = ["xdotool"]
    for key in keys:
        command += ["keydown", key, "sleep", str(TAP_S), "keyup", key]
    subprocess.run(command, check=True)


def start_and_load(game, env, places, name):
    """Starts the program, loads the save through the menu ("Continue Game", the save,
    "Load Save") and returns the image of the game screen."""
    game.start(env)
    game.find_window("Vellowmere", step=0.02)
    game.focus()
    game.pointer_away(settle=0.02)
    if places.continue_game is None:
        menu, shown = settle_on(game, lambda im: len(find_buttons(im)) == 2, 15.0)
        check(shown, "the menu shows two buttons")
        places.continue_game = edge(find_buttons(menu)[1])
        click(game, *places.continue_game)
        listed, _ = settle_on(game, lambda im: len(new_buttons(find_buttons(menu),
                                                               find_buttons(im))) == 1, 5.0)
        listed.save(os.path.join(game.out_dir, name + "_list.png"))
        fresh = new_buttons(find_buttons(menu), find_buttons(listed))
        check(len(fresh) == 1, "\"Continue Game\" opens a window with \"Load Save\": %s" % fresh)
        load = fresh[0]
        places.list_entry = first_save_entry(load)
        places.load_save = edge(load)
    else:
        menu = wait_for(game, lambda im: is_button(im.getpixel(places.continue_game)), 15.0,
                        step=0.01)
        check(menu is not None, "%s: the menu did not show" % name)
        listed = None
        for _ in range(3):
            click(game, *places.continue_game)
            listed = wait_for(game, lambda im: is_button(im.getpixel(places.load_save)), 2.0,
                              step=0.01)
            if listed is not None:
                break
        check(listed is not None, "%s: \"Continue Game\" did not open the save list" % name)

    def game_screen(im):
        # The menu gave way to the "Loading..." cover, then to the game screen.
        return (not is_button(im.getpixel(places.continue_game))
                and not is_button(im.getpixel(places.load_save)) and not dark(im))

    deadline = time.time() + 20.0
    image = None
    for attempt in range(3):
        click(game, *places.list_entry, away=False)
        click(game, *places.load_save)
        image = wait_for(game, game_screen, 2.0, step=0.01)
        if image is not None or time.time() > deadline:
            break
        # Still the save list after two seconds: a click was not taken, made again.
        # Anything else is the load under way, which a busy machine makes slow.
        listed = wait_for(game, lambda im: is_button(im.getpixel(places.load_save)), 0.0)
        if listed is None:
            image = wait_for(game, game_screen, max(deadline - time.time(), 0.0), step=0.01)
            break
    if image is None:
        game.window_image(name + "_not_loaded")
    check(image is not None, "%s: the game screen did not show" % name)
    return image


def find_drop(game, name):
    """Selects the tile right of the player and finds "Drop Selected Item" among the
    buttons that appear in "Selected Block" (a key pressed while the first frames of
    the game are drawn can be missed: tried a few times). Returns its box."""
    for attempt in range(4):
        time.sleep(0.5)
        before = game.window_image()
        game.press("e", hold=0.15, after=0.15)
        game.press("Right", hold=0.15, after=0.5)
        after = game.window_image(name)
        fresh = new_buttons(find_buttons(before), find_buttons(after))
        if fresh:
            return fresh[0]
        game.press("Escape", hold=0.15, after=0.15)  # whatever the keys opened
        game.press("Escape", hold=0.15, after=0.15)
    check(False, "selecting a tile shows the buttons of \"Selected Block\"")


def inventory_changed(before, after, region, least=12):
    """True when at least `least` sampled pixels of the region differ between grabs."""
    x0, y0, x1, y1 = region
    changed = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if before.getpixel((x, y)) != after.getpixel((x, y)):
                changed += 1
                if changed >= least:
                    return True
    return False


def settled_grab(game, regions, timeout=1.5, step=0.03):
    """A grab of the window once the regions look the same in two grabs `step` seconds
    apart, so a frame still catching up with the last input is not taken for the state
    before."""
    last = game.window_image()
    deadline = time.time() + timeout
    while time.time() < deadline:
        time.sleep(step)
        now = game.window_image()
        if not any(inventory_changed(last, now, region, least=1) for region in regions):
            return now
        last = now
    return last


def selected_tile(image, places):
    """What "Selected Block" shows of the selected tile: "free" when "Drop Selected
    Item" is where it is for an empty tile, "taken" when the line "Item on tile" above
    it pushed it a line down (the tile already holds an item, which refuses a drop),
    None while neither shows."""
    x, y = places.drop_edge
    if is_button(image.getpixel((x, y))):
        return "free"
    if sum(1 for d in range(8, 40) if is_button(image.getpixel((x, y + d)))) >= 6:
        return "taken"
    return None


class DropTries:
    """What one round's drop cost: sides passed over as taken, clicks not taken."""

    def __init__(self):
        self.taken = 0
        self.missed = 0


def drop_one(game, places, rng, name, tries, rows=DROP_ROWS):
    """Drops one unit of the first inventory entry beside the player and waits until
    the inventory shows it gone. A side whose tile holds an item ("Selected Block" says
    so) is passed over; a side whose selection does not show, or a drop that leaves
    the inventory as it was (a refusal, a missed click), is given up too, and the next
    side is tried. When no side takes it, the player steps up or down a row and tries
    there. True when a drop landed."""
    away = rng.choice(("Up", "Down"))
    entry_clicked = False
    for row in range(rows):
        if row:
            game.press(away, hold=0.1, after=0.2)
        sides = ["Right", "Left", "Up", "Down"]
        rng.shuffle(sides)
        for side in sides:
            if not entry_clicked:
                click(game, *places.inventory_entry)
                entry_clicked = True
            if places.drop is None:
                box = find_drop(game, name + "_selected")  # selects the right side
                places.drop, places.drop_edge = centre(box), edge(box)
                places.selected = (box[0] - 3, box[1] - 30, box[2], box[3] + 30)
            else:
                keys_before = game.window_image()
                tap("e", side)
                # The game takes one press a frame: the log asks for a direction once
                # "e" is taken (unless it is full of that question already), and the
                # new selection shows in a frame after; until then "Selected Block"
                # may still show the side tried before.
                wait_for(game, lambda im: inventory_changed(keys_before, im, places.action_log,
                                                            least=1), 0.5, step=0.01)
                settled_grab(game, (places.selected,), timeout=1.0, step=0.05)
            shown = wait_for(game, lambda im: selected_tile(im, places) is not None, 1.0,
                             step=0.01)
            state = selected_tile(shown, places) if shown else None
            if state != "free":
                tries.taken += state == "taken"
                tries.missed += state is None
                if tries.missed >= MISSED_TRIES:
                    return False
                continue
            before = settled_grab(game, (places.inventory, places.action_log))
            click(game, *places.drop)
            # Landed: the inventory changes. Refused: the action log says so at once.
            after = wait_for(game, lambda im: inventory_changed(before, im, places.inventory)
                             or inventory_changed(before, im, places.action_log), 2.0,
                             step=0.01)
            if after and inventory_changed(before, after, places.inventory):
                return True
            tries.missed += 1
            if tries.missed >= MISSED_TRIES:
                return False
            entry_clicked = False  # the click may have gone elsewhere: the entry again
    return False


class Player(threading.Thread):
    """Walks over the chunk edge and back until stopped. An error while the program
    still runs is kept for the round to report (errors once it was killed are the
    kill's: the window went away under the keys)."""

    def __init__(self, game, rng, first):
        super().__init__(daemon=True)
        self.game, self.rng = game, rng
        self.legs = (first, "Left" if first == "Right" else "Right")
        self.stop = threading.Event()
        self.error = None

    def run(self):
        # Towards the edge first and as long back (the kill mostly comes in the first
        # legs), so the player keeps crossing the edge and stays inside the plain
        # block; now and then a step up or down, so the drops find free tiles.
        try:
            while not self.stop.is_set():
                leg = self.rng.uniform(0.4, 0.9)
                for key in self.legs:
                    subprocess.run(["xdotool", "keydown", key], check=True)
                    self.stop.wait(leg)
                    subprocess.run(["xdotool", "keyup", key], check=True)
                if self.rng.random() < 0.5 and not self.stop.is_set():
                    key = self.rng.choice(("Up", "Down"))
                    subprocess.run(["xdotool", "keydown", key], check=True)
                    self.stop.wait(0.1)
                    subprocess.run(["xdotool", "keyup", key], check=True)
        except Exception as error:  # noqa: BLE001 - judged below
            # A key sent as the program dies fails because it died; give its end a
            # moment to show.
            time.sleep(0.1)
            if self.game.proc.poll() is None and not self.stop.is_set():
                self.error = repr(error)


def save_stamp(workdir):
    try:
        st = os.stat(os.path.join(workdir, "dat", "saves", SAVE, "save.eid"))
        return (st.st_ino, st.st_mtime_ns)
    except OSError:
        return None


class Killer(threading.Thread):
    """Kills the program with SIGKILL once it has committed `saves` more saves (each
    rewrites "save.eid") and `delay_ms` have passed after that; at the latest after
    `timeout` seconds. Records how many saves it saw."""

    def __init__(self, game, saves, delay_ms, timeout=15.0):
        super().__init__(daemon=True)
        self.game, self.saves, self.delay_ms, self.timeout = game, saves, delay_ms, timeout
        self.seen = 0
        self.timed_out = False

    def run(self):
        last = save_stamp(self.game.workdir)
        deadline = time.time() + self.timeout
        while self.seen < self.saves and self.game.proc.poll() is None:
            if time.time() > deadline:
                self.timed_out = True
                break
            stamp = save_stamp(self.game.workdir)
            if stamp != last:
                self.seen += 1
                last = stamp
            time.sleep(0.003)
        time.sleep(self.delay_ms / 1000.0)
        if self.game.proc.poll() is None:
            self.game.proc.send_signal(signal.SIGKILL)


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
    watch = FrameWatch(game.window.id)
    check(arrangement_logged(watch, time.monotonic()), "the game screen was not drawn")
    watch.stop()
    check(game.close() == 0, "the program did not close cleanly")
    layout = re.findall(r"Inventory \[(\d+),(\d+) (\d+)x(\d+)\]", game.log())
    check(layout, "the engine log holds the game screen's layout")
    x, y, w, h = map(int, layout[-1])
    places.inventory_entry = (x + 40, y + 40)
    # Below its title bar, whose colour changes with the window's focus alone.
    places.inventory = (x + 4, y + 26, x + w - 4, y + h - 4)
    logged = re.findall(r"Action Log \[(\d+),(\d+) (\d+)x(\d+)\]", game.log())
    check(logged, "the engine log holds the action log's place")
    x, y, w, h = map(int, logged[-1])
    places.action_log = (x + 4, y + 26, x + w - 4, y + h - 4)
    dropped_rounds = 0
    dry_rounds = []  # the latest rounds in a row whose drop did not land
    towards_edge = "Right"  # the player starts west of the edge into chunk (500, 501)
    for round_number in range(ROUNDS):
        saves_after_drop = rng.randrange(0, 5)
        delay_ms = rng.uniform(0.0, 250.0)
        actions = random.Random(rng.random())
        name = "round%02d" % round_number
        where = ("round %d, killed %d saves and %.0f ms after the drop (seed %d)"
                 % (round_number, saves_after_drop, delay_ms, SEED))
        began = time.time()
        start_and_load(game, env, places, name)
        loaded_after = time.time() - began
        tries = DropTries()
        landed = drop_one(game, places, actions, name, tries)
        dropped_after = time.time() - began - loaded_after
        if round_number == 0:
            game.window_image(name + "_dropped")
        dropped_rounds += landed
        # A round whose every side was taken (crowded by earlier drops) is no sign of
        # that; one whose tries showed nothing is.
        dry_rounds = [] if landed or not tries.missed else dry_rounds + [
            "round %d: %d sides taken, %d tries missed" % (round_number, tries.taken, tries.missed)]
        check(len(dry_rounds) < ROUNDS_WITHOUT_DROP,
              "drops stopped landing: %d rounds in a row saw none land where they were "
              "tried (%s)" % (len(dry_rounds), "; ".join(dry_rounds)))
        check(round_number + 1 - dropped_rounds <= (1 - LEAST_DROP_SHARE) * ROUNDS,
              "only %d of the first %d rounds saw their drop land: fewer than %d of %d can"
              % (dropped_rounds, round_number + 1, LEAST_DROP_SHARE * ROUNDS, ROUNDS))
        killer = Killer(game, saves_after_drop, delay_ms)
        walker = Player(game, actions, towards_edge)
        killer.start()
        walker.start()
        game.proc.wait()
        killed_after = time.time() - began - loaded_after - dropped_after
        walker.stop.set()
        walker.join(3.0)
        killer.join(3.0)
        subprocess.run(["xdotool"] + sum((["keyup", key] for key in
                                          ("Right", "Left", "Up", "Down", "e")), []))
        game.stdout_file.close()
        code = game.proc.returncode
        check(code == -signal.SIGKILL, "%s: the program ended by itself (%s)" % (where, code))
        check(walker.error is None, "%s: walking failed: %s" % (where, walker.error))
        check(not killer.timed_out, "%s: the game saved only %d times in %.0f s of play"
              % (where, killer.seen, killer.timeout))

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
        column = state["chunk"][1] * 30 + state["position"][1]
        towards_edge = "Left" if column >= EDGE_COLUMN else "Right"
        print("%s: loaded in %.2f s, dropped in %.2f s (%d sides taken, %d tries missed), "
              "killed %.2f s later, round %.2f s; %s; chunk %s, %s carried, %s on the ground"
              % (where, loaded_after, dropped_after, tries.taken, tries.missed, killed_after,
                 time.time() - began,
                 "the drop landed" if landed else "NO DROP (no side of %d rows took one, or "
                 "%d tries showed nothing)" % (DROP_ROWS, MISSED_TRIES),
                 state["chunk"], state["carried"], state["ground"]), flush=True)

    check(dropped_rounds >= LEAST_DROP_SHARE * ROUNDS,
          "only %d of %d rounds saw their drop land" % (dropped_rounds, ROUNDS))
    final_ground = checked(tool, game.workdir)["ground"].get(DROPPED, 0)
    check(final_ground > 0, "no dropped %s reached a save" % DROPPED)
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
