"""Drives the real Vellowmere program on an X display: starts it in a private copy of
the runtime folder, finds its window, sends keys and clicks, takes screenshots and
closes it the way a window manager does (WM_DELETE_WINDOW)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, protocol


class Game:
    """`workdir` is the folder the program starts in. By default it gets the content
    linked in (as the source tree has it), and the program keeps its saves in
    `workdir`/dat/saves and its log in `workdir`/output_log.txt. An installed program
    starts in a folder of its own (`link_content=False`) and keeps them where `saves`
    and `log_path` say."""

    def __init__(self, binary, runtime, out_dir, workdir=None, link_content=True, saves=None,
                 log_path=None):
        self.binary = os.path.abspath(binary)
        self.runtime = runtime
        self.out_dir = out_dir
        os.makedirs(out_dir, exist_ok=True)
        self.workdir = workdir or tempfile.mkdtemp(prefix="vellowmere-e2e-")
        self.saves = saves or os.path.join(self.workdir, "dat", "saves")
        self.log_path = log_path or os.path.join(self.workdir, "output_log.txt")
        if link_content:
            self._link_runtime()
        self.proc = None
        self.stdout_path = os.path.join(self.out_dir, "stdout.txt")
        self.dpy = None
        self.window = None

    def _link_runtime(self):
        # Content is read-only for the game: link it; dat/ itself is real so the
        # game can create dat/saves there.
        os.makedirs(os.path.join(self.workdir, "dat"), exist_ok=True)
        for sub in ("eid", "fonts", "sounds"):
            target = os.path.join(self.workdir, "dat", sub)
            if not os.path.exists(target):
                os.symlink(os.path.join(self.runtime, "dat", sub), target)
        res = os.path.join(self.workdir, "res")
        if not os.path.exists(res):
            os.symlink(os.path.join(self.runtime, "res"), res)

    def prepare_save(self, name, *options):
        """Writes a known save folder into this run's dat/saves with the prepared-save
        tool (its path comes from the test's environment); returns the folder."""
        tool = os.environ.get("VELLOWMERE_MAKE_TEST_SAVE")
        if not tool:
            raise RuntimeError("VELLOWMERE_MAKE_TEST_SAVE is not set")
        result = subprocess.run([tool, self.workdir, name] + [str(o) for o in options],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("make_test_save failed: %s" % result.stderr)
        return os.path.join(self.workdir, "dat", "saves", name)

    def start(self, env=None):
        self.stdout_file = open(self.stdout_path, "ab")
        self.proc = subprocess.Popen([self.binary], cwd=self.workdir, env=env or os.environ.copy(),
                                     stdout=self.stdout_file, stderr=subprocess.STDOUT)
        return self

    def find_window(self, title="Vellowmere", timeout=20.0, step=0.1):
        """Waits for the program's window to be mapped, looking every `step` seconds."""
        self.dpy = xdisplay.Display()
        root = self.dpy.screen().root
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError("program exited early with %s" % self.proc.returncode)
            for w in root.query_tree().children:
                try:
                    if w.get_wm_name() == title:
                        attrs = w.get_attributes()
                        if attrs.map_state == X.IsViewable:
                            self.window = w
                            return w
                except Exception:
                    pass
            time.sleep(step)
        raise RuntimeError("no window titled %r appeared" % title)

    def screenshot(self, name):
        path = os.path.join(self.out_dir, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def key(self, *keys, delay_ms=60):
        wid = str(self.window.id)
        for k in keys:
            subprocess.run(["xdotool", "key", "--window", wid, "--delay", str(delay_ms), k], check=True)
            time.sleep(delay_ms / 1000.0)

    def focus(self):
        """Gives the window the keyboard focus, so keys reach it wherever the pointer is."""
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.window.id)], check=True)

    def click(self, x, y, settle=0.3):
        """Moves the pointer to (x, y) in the window, clicks the left button, then
        moves the pointer off the window so nothing is left highlighted under it."""
        wid = str(self.window.id)
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(int(x)), str(int(y))],
                       check=True)
        time.sleep(settle)
        subprocess.run(["xdotool", "mousedown", "1"], check=True)
        time.sleep(0.1)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        time.sleep(settle)
        self.pointer_away()

    def away_point(self):
        """A point of the screen just off the window's lower right corner."""
        geometry = self.window.get_geometry()
        return geometry.x + geometry.width + 20, geometry.y + geometry.height + 20

    def pointer_away(self, settle=0.1):
        subprocess.run(["xdotool", "mousemove"] + [str(v) for v in self.away_point()], check=True)
        time.sleep(settle)

    def type(self, text, delay_ms=60):
        """Types text with real key events into the focused window."""
        subprocess.run(["xdotool", "type", "--delay", str(delay_ms), text], check=True)
        time.sleep(0.2)

    def press(self, key, hold=0.1, after=0.1):
        """Holds a key down long enough for the game to see it in a frame, then
        releases it (the game reads key states once a frame)."""
        subprocess.run(["xdotool", "keydown", key], check=True)
        time.sleep(hold)
        subprocess.run(["xdotool", "keyup", key], check=True)
        time.sleep(after)

    def window_image(self, name=None):
        """The window's pixels as a PIL image (RGB), read straight from the X server
        (a few milliseconds, where a screenshot file takes a tenth of a second and
        far more on a busy machine); also kept as <name>.png when named."""
        from PIL import Image
        try:
            geometry = self.window.get_geometry()
            reply = self.window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap,
                                          0xFFFFFFFF)
            image = Image.frombytes("RGB", (geometry.width, geometry.height), reply.data, "raw",
                                    "BGRX")
        except Exception:
            # A window partly off the screen cannot be read this way: shoot the screen.
            path = self.screenshot(name or "_last")
            image = Image.open(path).convert("RGB")
            geometry = self.window.get_geometry()
            origin = self.window.translate_coords(self.dpy.screen().root, 0, 0)
            x, y = -origin.x, -origin.y
            image = image.crop((x, y, x + geometry.width, y + geometry.height))
            if not name:
                os.remove(path)
        if name:
            image.save(os.path.join(self.out_dir, name + ".png"))
        return image

    def close(self, timeout=20.0):
        """Asks the window to close through WM_DELETE_WINDOW; returns the exit code."""
        self.close_request()
        return self.wait(timeout)

    def close_request(self):
        """Asks the window to close through WM_DELETE_WINDOW, without waiting for the
        program to end (it may ask the player first)."""
        wm_protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        wm_delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        self.dpy.flush()

    def wait(self, timeout=20.0):
        try:
            return self.proc.wait(timeout=timeout)
        finally:
            self.stdout_file.close()

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def log(self):
        with open(self.log_path, encoding="utf-8") as f:
            return f.read()

    def cleanup(self):
        self.kill()
        shutil.rmtree(self.workdir, ignore_errors=True)


def _is_button_pixel(pixel):
    # The UI's buttons: a translucent blue over the dark window background.
    r, g, b = pixel
    return 95 <= b <= 135 and b - r >= 55 and 0.5 * b <= g <= 0.75 * b


def find_buttons(image, region=None, min_width=24, min_height=14):
    """Rectangles (x0, y0, x1, y1) of the buttons drawn in the image (or a region of
    it), top to bottom and left to right. A button is a block of button colour; its
    label only cuts holes into it."""
    x0, y0, x1, y1 = region or (0, 0, image.width, image.height)
    pixels = image.load()
    parent = {}

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    runs = []  # (y, a, b)
    previous = []  # indices of runs in the row above
    for y in range(y0, y1):
        current = []
        start = None
        for x in range(x0, x1 + 1):
            inside = x < x1 and _is_button_pixel(pixels[x, y])
            if inside and start is None:
                start = x
            elif not inside and start is not None:
                # Short runs are kept too: they are the pieces between label letters.
                index = len(runs)
                runs.append((y, start, x))
                parent[index] = index
                current.append(index)
                for above in previous:
                    _, a, b = runs[above]
                    if start < b and x > a:
                        parent[root(index)] = root(above)
                start = None
        previous = current
    boxes = {}
    for index, (y, a, b) in enumerate(runs):
        r = root(index)
        box = boxes.setdefault(r, [a, y, b, y + 1])
        box[0], box[1] = min(box[0], a), min(box[1], y)
        box[2], box[3] = max(box[2], b), max(box[3], y + 1)

    def row(box, y):
        return [pixels[x, y] for x in range(box[0], box[2])]

    def solid(box, y):
        values = row(box, y)
        return sum(1 for p in values if _is_button_pixel(p)) >= 0.9 * len(values)

    def title_bar(box):
        # The title bar of the focused window is a brighter blue than a button.
        values = row(box, box[1])
        return sum(p[2] for p in values) / len(values) >= 119

    found = [tuple(b) for b in boxes.values()
             if b[2] - b[0] >= min_width and b[3] - b[1] >= min_height
             and solid(b, b[1]) and solid(b, b[3] - 1) and not title_bar(b)]
    return sorted(found, key=lambda b: (b[1], b[0]))


def centre(box):
    return ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)


def new_buttons(before, after):
    """Buttons of `after` that are not in `before` (allowing a pixel of drift)."""
    def known(box):
        return any(all(abs(p - q) <= 2 for p, q in zip(box, old)) for old in before)
    return [box for box in after if not known(box)]


def changed_pixels(a, b, region):
    """How many pixels of the region differ between two images of the same size."""
    x0, y0, x1, y1 = region
    pa, pb = a.load(), b.load()
    count = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if pa[x, y] != pb[x, y]:
                count += 1
    return count * 4


def args():
    if len(sys.argv) != 4:
        sys.exit("usage: test_x.py <binary> <runtime dir> <output dir>")
    return sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])


def check(cond, message):
    if not cond:
        print("FAILED:", message)
        sys.exit(1)


def health_fill(image):
    """Pixels of the filled part of the "Health" bar (0.85, 0, 0): fewer once hurt, none
    before the game screen shows."""
    pixels = image.load()
    count = 0
    for y in range(0, image.height, 2):
        for x in range(image.width // 2, image.width):
            r, g, b = pixels[x, y][:3]
            count += abs(r - 217) <= 6 and g <= 6 and b <= 6
    return count


def settle_on(game, done, timeout=3.0):
    """Shoots the window until `done(image)` holds or the time is up; returns the last
    image and whether it held. The game reads key states once a frame, and a slow
    frame (a save being written on a busy machine) can outlast a fixed wait."""
    deadline = time.time() + timeout
    while True:
        image = game.window_image()
        if done(image) or time.time() > deadline:
            return image, done(image)
        time.sleep(0.2)


def settled_picture(game, region=None, frames=4, step=0.2, timeout=20.0):
    """Shoots the window every `step` seconds until `frames` pictures in a row are alike
    (in `region`, or the whole window): whatever was moving (a fade after a load, a
    window opening) has come to rest. Returns the last picture and whether it settled;
    a picture that never settles fails the test's own check, not this one."""
    deadline = time.time() + timeout
    last = game.window_image()
    alike = 1
    while alike < frames:
        if time.time() > deadline:
            return last, False
        time.sleep(step)
        image = game.window_image()
        area = region(image) if callable(region) else (region or (0, 0, image.width,
                                                                  image.height))
        alike = alike + 1 if image.size == last.size and changed_pixels(last, image, area) == 0 \
            else 1
        last = image
    return last, True


def map_region(image):
    """The game screen's map window (left of the panels, above the action log) as
    the window's first size arranges it; the "Overworld Map" opens there too."""
    return (10, 30, int(image.width * 0.46), int(image.height * 0.75))


def open_menu(game, name, timeout=15.0, env=None):
    """Starts the program, waits for its menu and returns (image, [New Game, Continue Game])."""
    game.start(env)
    game.find_window("Vellowmere")
    game.focus()
    game.pointer_away()
    # Two buttons, and in the same places in three pictures in a row: the menu has
    # come to rest where it stays.
    seen = []

    def still(image):
        seen.append(find_buttons(image))
        return len(seen) >= 3 and len(seen[-1]) == 2 and seen[-1] == seen[-2] == seen[-3]

    menu, _ = settle_on(game, still, timeout)
    menu.save(os.path.join(game.out_dir, name + ".png"))
    buttons = find_buttons(menu)
    check(len(buttons) == 2, "the menu shows two buttons: %s" % buttons)
    return menu, buttons


# The "Load Game Menu": the list "Saves" (8 lines of 20 pixels and a 6-pixel frame)
# ends 4 pixels above the "Save Name" field (22 high), which sits 4 pixels above
# "Load Save". Every script finds the list's first entry from "Load Save" with this.
SAVE_LIST_LINE = 20
SAVE_LIST_LINES = 8


def first_save_entry(load_box):
    """The point of the first entry of the save list, from the "Load Save" button."""
    list_top = load_box[1] - 4 - 22 - 4 - (SAVE_LIST_LINES * SAVE_LIST_LINE + 6)
    return (load_box[0] + 40, list_top + 3 + SAVE_LIST_LINE // 2)


def wait_until(condition, timeout, step=0.05):
    """Polls `condition()` until it holds or the time is up; returns whether it held."""
    deadline = time.time() + timeout
    while True:
        if condition():
            return True
        if time.time() > deadline:
            return False
        time.sleep(step)


def open_save_list(game, menu, menu_buttons, name, tries=3):
    """From the menu: "Continue Game", clicked again when a slow frame missed it.
    Returns the "Load Save" button of the window that opened."""
    known = find_buttons(menu)
    for _ in range(tries):
        game.click(*centre(menu_buttons[1]), settle=0.1)
        image, shown = settle_on(game, lambda im: len(new_buttons(known, find_buttons(im))) == 1,
                                 5.0)
        if shown:
            image.save(os.path.join(game.out_dir, name + "_list.png"))
            return new_buttons(known, find_buttons(image))[0]
    game.window_image(name + "_list")
    check(False, "\"Continue Game\" opens a window with \"Load Save\"")


def wait_for_game_screen(game, menu_buttons, timeout=20.0):
    """Waits until the menu's "New Game" button is gone: the game screen shows (loading
    builds the world around the player, which on a busy machine takes seconds)."""
    return settle_on(game, lambda im: not any(b == menu_buttons[0] for b in find_buttons(im)),
                     timeout)


def load_first_save(game, menu, menu_buttons, name, wait=0.6):
    """From the menu: "Continue Game", the first save of the list, "Load Save". Returns
    the image of the loaded game screen. Each click is repeated when the game did not
    show that it took it (`wait` is kept for old callers; the steps wait on the screen)."""
    load = open_save_list(game, menu, menu_buttons, name)
    for _ in range(3):
        game.click(*first_save_entry(load), settle=0.1)
        game.click(*centre(load), settle=0.1)
        image, loaded = wait_for_game_screen(game, menu_buttons)
        if loaded:
            break
    image.save(os.path.join(game.out_dir, name + ".png"))
    check(loaded, "the game did not load")
    return image


def buttons_after(game, action, name, before=None, done=None):
    """Runs an action and waits until the game shows it took effect: `done(image)`, or
    by default a new button. Shoots the window and returns (image, buttons, new ones)."""
    before_buttons = find_buttons(before) if before is not None else []
    if done is None:
        done = lambda im: new_buttons(before_buttons, find_buttons(im))
    action()
    image, _ = settle_on(game, done, 5.0)
    image.save(os.path.join(game.out_dir, name + ".png"))
    buttons = find_buttons(image)
    return image, buttons, new_buttons(before_buttons, buttons)


# The "New Game Menu": "Save Name" sits right above "Create New Save", the "World Seed"
# field above it with its hint between them; their points, from the button's box.
def save_name_field(create_box):
    return (create_box[0] + 40, create_box[1] - 15)


def world_seed_field(create_box):
    return (create_box[0] + 40, create_box[1] - 63)


def start_new_game(game, menu, menu_buttons, save, name, seed, before_start=None):
    """From the menu: "New Game", the save's name typed into "Save Name" and `seed`
    into "World Seed" (a known world), "Create New Save", a background chosen with the
    keyboard (Down, Space), "Start". Calls `before_start()` just before "Start" is
    clicked. Returns the image of the game screen; screenshots of the steps are kept
    as <name>_1.png and on."""
    new_game = menu_buttons[0]
    image, _, fresh = buttons_after(game, lambda: game.click(*centre(new_game)),
                                    name + "_1_new_game_menu", menu)
    check(len(fresh) == 1, "\"New Game\" opens a window with one button: %s" % fresh)
    game.click(*save_name_field(fresh[0]))
    game.type(save)
    game.click(*world_seed_field(fresh[0]))
    game.type(seed)
    # The typed seed's code, shown under the field, is longer than the empty field's
    # hint and wraps: the button moves down, which shows the seed was taken.
    typed_before = fresh[0]
    image, _, fresh = buttons_after(game, lambda: None, name + "_1_named", menu,
                                    done=lambda im: [b for b in new_buttons(
                                        find_buttons(menu), find_buttons(im)) if b != typed_before])
    check(len(fresh) == 1, "the New Game menu keeps one button: %s" % fresh)
    create = fresh[0]
    image, _, fresh = buttons_after(game, lambda: game.click(*centre(create)),
                                    name + "_2_character_creation", image)
    image, _, fresh = buttons_after(game, lambda: (game.press("Down"), game.press("space")),
                                    name + "_3_background_chosen", image)
    check(len(fresh) == 1, "choosing a background shows \"Start\": %s" % fresh)
    if before_start:
        before_start()
    game.click(*centre(fresh[0]))
    image, started = wait_for_game_screen(game, menu_buttons)
    image.save(os.path.join(game.out_dir, name + "_4_game_screen.png"))
    check(started, "the menu is still shown after Start")
    return image


def open_settings(game, name=None):
    """Escape during play, repeated when a slow frame missed it: returns the settings
    window's two buttons, ["Save Game", "Exit to Menu"]."""
    before = find_buttons(game.window_image())
    for _ in range(4):
        game.press("Escape", hold=0.15)
        image, shown = settle_on(game, lambda im: len(new_buttons(before, find_buttons(im))) == 2)
        if shown:
            if name:
                image.save(os.path.join(game.out_dir, name + ".png"))
            return new_buttons(before, find_buttons(image))
    check(False, "the settings window shows \"Save Game\" and \"Exit to Menu\"")


def save_stamps(workdir, root=None):
    """{save name: (inode, modification time, size) of its "save.eid"} of every save of
    the run's working folder (or of the saves folder `root`). A save is written to a
    new file renamed into place, so a new stamp means the game wrote the save, even
    with the same content."""
    stamps = {}
    root = root or os.path.join(workdir, "dat", "saves")
    for save in sorted(os.listdir(root)) if os.path.isdir(root) else []:
        try:
            st = os.stat(os.path.join(root, save, "save.eid"))
        except OSError:
            continue
        stamps[save] = (st.st_ino, st.st_mtime_ns, st.st_size)
    return stamps


def rewritten(workdir, before, save=None, root=None):
    """The saves whose "save.eid" changed since the stamps `before` (or only `save`)."""
    now = save_stamps(workdir, root)
    return [name for name, stamp in now.items()
            if (save is None or name == save) and before.get(name) != stamp]


def save_from_settings_and_wait(game, name=None, timeout=10.0):
    """Escape, "Save Game", Escape during play: returns once "save.eid" was rewritten
    (its stamp changed) and the settings window is gone. "Save Game" is clicked again
    when no save came of it, Escape again when a slow frame missed it; a save that
    never comes fails the test."""
    before = save_stamps(game.workdir, game.saves)
    fresh = open_settings(game, name)
    saved = False
    for _ in range(3):
        game.click(*centre(fresh[0]), settle=0.1)
        if wait_until(lambda: rewritten(game.workdir, before, root=game.saves), timeout / 3):
            saved = True
            break
    check(saved, "\"Save Game\" did not write the save")
    for _ in range(4):
        game.press("Escape", hold=0.15)
        _, gone = settle_on(game, lambda im: not any(box in find_buttons(im) for box in fresh))
        if gone:
            return
    check(False, "Escape does not close the settings window")


def tool_path():
    tool = os.environ.get("VELLOWMERE_MAKE_TEST_SAVE")
    if not tool:
        raise RuntimeError("VELLOWMERE_MAKE_TEST_SAVE is not set")
    return tool


def read_eid(workdir, save, path):
    """Every section of an EID file of a save folder ("save.eid", "entities/500500.eid")
    as {section: {key: value text}}, read with the game's own EID reader through the
    prepared-save tool; {} when the file is missing. A list's items are joined by
    commas: see eid_list."""
    import json
    result = subprocess.run([tool_path(), workdir, save, "--read", path],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("make_test_save --read failed: %s" % result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


def eid_list(text):
    """The items of a list value as the EID reader gives it."""
    return [item for item in (text or "").split(",") if item]


def check_save(workdir, save, ids):
    """The prepared-save tool's --check report of a save, as the game loads it: see
    tools/testsave. `ids` are the items counted on the ground."""
    import json
    result = subprocess.run([tool_path(), workdir, save, "--check", ",".join(ids)],
                            capture_output=True, text=True)
    check(result.returncode == 0, "the checker failed: %s" % result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


def stop_with(game, sig, name, timeout):
    """Sends the program a stop signal; its exit status once it has ended. Fails (with
    a picture of the window) when it still runs `timeout` seconds later."""
    game.proc.send_signal(sig)
    try:
        return game.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        game.window_image(name + "_still_running")
        check(False, "%s: the program still runs %g s later" % (name, timeout))


def saves_on_tmpfs(game, size="6m"):
    """Mounts a small tmpfs on the game's saves folder, a disk the test can make
    read-only or fill; returns the folder (to unmount with `umount -l`). Where that is
    impossible the test is skipped with a message (exit status 77)."""
    saves = os.path.join(game.workdir, "dat", "saves")
    os.makedirs(saves, exist_ok=True)
    result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", saves],
                            capture_output=True, text=True)
    if result.returncode != 0:
        print("SKIPPED: cannot mount a tmpfs for the save folder here (%s); this test needs "
              "to mount a file system, as root does in CI." % result.stderr.strip())
        sys.exit(77)
    return saves


def act_until(game, action, done, name=None, tries=3, timeout=4.0):
    """Runs `action` (a key press or a click) and waits until the game shows that it
    took effect, `done(image)`; runs it again when a slow frame missed it. Returns the
    image that showed it (kept as <name>.png); a change that never shows fails."""
    for _ in range(tries):
        action()
        image, shown = settle_on(game, done, timeout)
        if shown:
            if name:
                image.save(os.path.join(game.out_dir, name + ".png"))
            return image
    if name:
        image.save(os.path.join(game.out_dir, name + "_not_shown.png"))
    check(False, "the game never showed the effect of an action%s" % (" (%s)" % name if name else ""))


def inventory_first_entry(log):
    """The point of the inventory's first entry, from the game screen's layout in the
    engine log `log` (the game writes it when it ends)."""
    layout = re.findall(r"Inventory \[(\d+),(\d+) (\d+)x(\d+)\]", log)
    check(layout, "the engine log holds the game screen's layout")
    x, y, _, _ = map(int, layout[-1])
    return x + 40, y + 40


def drop_beside(game, inventory_entry, side, name):
    """Picks the inventory entry at `inventory_entry`, selects the tile on `side` of
    the player (E, then "Left", "Right", "Up" or "Down") and presses "Drop Selected
    Item" (the first button "Selected Block" shows). Keeps <name>_selected.png and
    <name>_dropped.png."""
    for attempt in range(4):
        game.click(*inventory_entry)
        before = game.window_image()
        game.press("e", hold=0.15, after=0.15)
        game.press(side, hold=0.15, after=0.0)
        after, _ = settle_on(game, lambda im: new_buttons(find_buttons(before),
                                                          find_buttons(im)), 3.0)
        after.save(os.path.join(game.out_dir, name + "_selected.png"))
        fresh = new_buttons(find_buttons(before), find_buttons(after))
        if fresh:
            game.click(*centre(fresh[0]))
            game.window_image(name + "_dropped")
            return
        game.press("Escape", hold=0.15, after=0.15)
        game.press("Escape", hold=0.15, after=0.15)
    check(False, "%s: selecting a tile shows the buttons of \"Selected Block\"" % name)


# --- what the program costs: CPU, memory and frames drawn ------------------------------

def cpu_seconds(pid):
    """User + system CPU time the whole process (all its threads) has used, in s."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the line, counted from the pid; two are before ")".
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_mb(pid):
    """The process's resident memory (VmRSS) in MB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class FrameWatch:
    """Counts the frames the program puts on screen: every picture it presents damages
    its window, which the X server reports (DAMAGE extension) on a connection of our
    own. Reports are read on a thread and kept with the time they arrived."""

    def __init__(self, window_id):
        import threading
        from Xlib.ext import damage
        self.dpy = xdisplay.Display()
        self.dpy.damage_query_version()
        self.window = self.dpy.create_resource_object("window", window_id)
        self.damage = self.window.damage_create(damage.DamageReportNonEmpty)
        self.dpy.flush()
        self.times = []
        self.running = True
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        import select
        while self.running:
            select.select([self.dpy.fileno()], [], [], 0.05)
            while self.dpy.pending_events():
                event = self.dpy.next_event()
                if type(event).__name__ == "DamageNotify":
                    self.times.append(time.monotonic())
                    # The next picture is reported as a new one.
                    self.dpy.damage_subtract(self.damage)
            self.dpy.flush()

    def since(self, start, end=None):
        return [t for t in list(self.times) if t >= start and (end is None or t < end)]

    def stop(self):
        self.running = False
        self.thread.join(1.0)
        self.dpy.close()


def press_read(game, watch, key, hold=0.15, timeout=10.0):
    """Presses a key and waits until the game has read it, whether or not the picture
    shows it (a step on plain grass does not): two frames drawn since the key went
    down, or one and then none for a moment (a game at rest wakes for the key, acts on
    it in that frame and sleeps again once no input is left)."""
    down = time.monotonic()
    game.press(key, hold=hold, after=0.0)

    check(wait_until(lambda: len(watch.since(down)) >= 2
                     or (watch.since(down) and quiet_since(watch, down, 0.3)), timeout),
          "the game drew no frame after %s" % key)


def quiet_since(watch, since, quiet):
    """True when the last frame drawn since `since` (or `since` itself, without one)
    lies more than `quiet` seconds back."""
    frames = watch.since(since)
    return time.monotonic() - (frames[-1] if frames else since) > quiet


def at_rest(watch, quiet=1.0, timeout=20.0):
    """Waits until the game has drawn no frame for `quiet` seconds (FrameWatch
    `watch`): nothing on screen moves and it sleeps until something happens."""
    began = time.monotonic()
    return wait_until(lambda: quiet_since(watch, began, quiet), timeout)


# --- the world stopped with the console ----------------------------------------------
# The world waits while the console is open, so a test can look at the screen between
# short stretches of play however slowly the machine draws.

def console_covers_map(image):
    """True when the console covers the top of the map: its body is plain dark grey,
    while the map's ground is tinted (olive by day, red while the player bleeds)."""
    x0, y0, x1, y1 = 20, 60, int(image.width * 0.42), int(image.height * 0.28)
    pixels = image.load()
    grey = total = 0
    for y in range(y0, y1, 3):
        for x in range(x0, x1, 3):
            r, g, b = pixels[x, y][:3]
            total += 1
            grey += max(r, g, b) < 50 and max(r, g, b) - min(r, g, b) < 10
    return grey > 0.9 * total


def toggle_console_seen(game):
    """The grave accent opens or closes the console; the key is pressed again only
    when no change has shown for two seconds, so a press is never counted twice."""
    was = console_covers_map(game.window_image())
    for _ in range(3):
        game.press("grave", hold=0.3, after=0.2)
        deadline = time.time() + 2.0
        while time.time() < deadline:
            if console_covers_map(game.window_image()) != was:
                time.sleep(0.2)  # a frame without (or with) it reaches the key tests
                return
            time.sleep(0.1)
    check(False, "the console key was not seen (console %s)" % ("open" if was else "closed"))


def load_save_paused(game, menu, menu_buttons, name):
    """From the menu: "Continue Game", the first save, "Load Save", then the console
    key as soon as the game shows, and "buddha on" so that no stretch of play, however
    long a busy machine makes it, kills the player. Returns with the console open."""
    load = open_save_list(game, menu, menu_buttons, name)
    game.click(*first_save_entry(load))
    game.click(*centre(load))
    _, loaded = settle_on(
        game, lambda im: not any(b == menu_buttons[0] for b in find_buttons(im)), 15.0)
    check(loaded, "the game did not load")
    toggle_console_seen(game)
    console_command(game, "buddha on")


def console_command(game, text):
    """Types a command into the open console and presses Enter; returns once the
    console shows its reply under the typed line."""
    game.type(text)
    typed = game.window_image()
    game.press("Return", hold=0.2, after=0.0)
    _, answered = settle_on(game, lambda im: changed_pixels(
        typed, im, (10, 30, int(im.width * 0.40), int(im.height * 0.30))) > 200, 5.0)
    check(answered, "the console answers %r" % text)


def run_world_for(game, seconds):
    """Closes the console for a while, then opens it again."""
    toggle_console_seen(game)
    time.sleep(seconds)
    toggle_console_seen(game)


# --- the game's logged arrangement of its windows -------------------------------------

# Frames an arrangement must stay the same before the game logs it (LayoutRecord).
LAYOUT_SETTLE_FRAMES = 5


def arrangement_logged(watch, since, timeout=30.0):
    """Waits until the game has logged the arrangement it shows since the monotonic
    time `since` (a resize that took effect, a window opened): it has drawn twice the
    frames its layout record waits for since then, or it has stopped drawing (it
    draws without pause while an arrangement waits to be logged, so a game at rest has
    logged it). `watch` is a FrameWatch of the window. True when it came to that."""
    return wait_until(lambda: len(watch.since(since)) >= 2 * LAYOUT_SETTLE_FRAMES
                      or quiet_since(watch, since, 1.0), timeout)


def layouts(log):
    """[(width, height, {window: (x, y, w, h)})] for every arrangement the game logged."""
    found = []
    for line in log.splitlines():
        m = re.search(r"Layout (\d+)x(\d+):(.*)$", line)
        if not m:
            continue
        windows = {}
        for name, x, y, w, h in re.findall(r"\s*([^;\[]+?) \[(-?\d+),(-?\d+) (\d+)x(\d+)\]",
                                           m.group(3)):
            windows[name] = tuple(int(v) for v in (x, y, w, h))
        found.append((int(m.group(1)), int(m.group(2)), windows))
    return found


def overlap(a, b):
    """Two (x, y, w, h) rectangles share some area."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
