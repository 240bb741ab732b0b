"""What the program costs while nothing moves, and how it walks: a measurement printed
for people to read, with only generous bounds asserted. The whole process's CPU share
(user + system time from /proc over wall time, all threads, the software renderer's
included) and the frames it puts on screen (counted from the window's damage reports)
are taken for 10 s at the untouched menu and 10 s standing still in play on a prepared
save (day, clear weather, no creatures, bushes beside the path), then while a direction key is held down: the
CPU share, the frames per second, the delay from the key press to the first frame and
the gaps between frames, and how far the player walked (from the save the program
writes when it closes).

CPU time the program consumes depends little on other processes when it sleeps, so
the bounds hold on a busy machine: at most 0.2 core while idle, and a held key walks at
the game's own pace (the first step, then one 400 ms after the press and one every 125 ms
after that) with no frame gap between repeated steps as long as a world tick (500 ms),
which would mean the next step was not awaited. Resident memory in play stays at most 150 MB, and a resting window that
was hidden and shown again draws itself again."""

import os
import subprocess
import sys
import time

from harness import (FrameWatch, Game, args, check, cpu_seconds, find_buttons, load_first_save,
                     open_menu, resident_mb, settle_on)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "content"))
from eid import EidFile, get_int  # noqa: E402

binary, runtime, out = args()
SAVE = "pacing"
# The held key's pace: the first repeated step this long after the press, then one a
# step interval (the game's key repeat).
FIRST_REPEAT_MS = 400.0
REPEAT_MS = 125.0
IDLE_SECONDS = 10.0
IDLE_LIMIT_CORES = 0.2
RESIDENT_LIMIT_MB = 150.0
HOLD_SECONDS = 2.5
START_COL = 2


def measure(game, watch, seconds):
    """(CPU share in cores, frames per second) over the next `seconds`."""
    pid = game.proc.pid
    start, cpu_start = time.monotonic(), cpu_seconds(pid)
    time.sleep(seconds)
    end, cpu_end = time.monotonic(), cpu_seconds(pid)
    frames = len(watch.since(start, end))
    return (cpu_end - cpu_start) / (end - start), frames / (end - start)


def column(game):
    stats = EidFile(os.path.join(game.workdir, "dat", "saves", SAVE, "save.eid")).section("STATS")
    return get_int(stats["y_pos"])


game = Game(binary, runtime, os.path.join(out, "pacing"))
watch = None
try:
    # Bushes beside the path, so that each step shifts the picture (on plain grass a
    # view centred on the player would look the same after every step).
    bushes = []
    for col in range(1, 30, 3):
        bushes += ["--tile", "12,%d,TILE_BUSH" % col]
    game.prepare_save(SAVE, "--no-creatures", "--time", "1200",
                      "--at", "15,%d" % START_COL, *bushes)
    menu, buttons = open_menu(game, "01_menu")
    watch = FrameWatch(game.window.id)
    time.sleep(2.0)
    menu_cpu, menu_fps = measure(game, watch, IDLE_SECONDS)
    game.window_image("02_menu_after_idle")
    # A resting window that is hidden and shown again has lost its pixels: it must
    # draw them again although nothing in it changed.
    subprocess.run(["xdotool", "windowunmap", "--sync", str(game.window.id)], check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "windowmap", "--sync", str(game.window.id)], check=True)
    game.focus()  # hiding the window took the keyboard from it
    shown, redrawn = settle_on(game, lambda im: len(find_buttons(im)) == 2, 5.0)
    shown.save(os.path.join(game.out_dir, "02_menu_shown_again.png"))
    check(redrawn, "the menu was not drawn again after its window was hidden and shown")

    load_first_save(game, menu, buttons, "03_load")
    time.sleep(2.0)
    play_cpu, play_fps = measure(game, watch, IDLE_SECONDS)
    play_rss = resident_mb(game.proc.pid)
    game.window_image("04_play_after_idle")

    # A held key: the press is drawn at once, then a step every 125 ms after 400 ms.
    pid = game.proc.pid
    cpu_start = cpu_seconds(pid)
    pressed = time.monotonic()
    subprocess.run(["xdotool", "keydown", "Right"], check=True)
    time.sleep(HOLD_SECONDS)
    subprocess.run(["xdotool", "keyup", "Right"], check=True)
    released = time.monotonic()
    walk_cpu = (cpu_seconds(pid) - cpu_start) / (released - pressed)
    frames = watch.since(pressed, released)
    walk_fps = len(frames) / (released - pressed)
    first_delay_ms = (frames[0] - pressed) * 1000.0 if frames else float("inf")
    # Between the press and the first repeat nothing changes, so no frame is drawn;
    # from then on a frame follows every step.
    first_repeat = frames[0] + FIRST_REPEAT_MS / 1000.0 if frames else 0.0
    stepping = [t for t in frames if t >= first_repeat - 0.005]
    gaps = [(b - a) * 1000.0 for a, b in zip(stepping, stepping[1:])]
    longest_gap_ms = max(gaps) if gaps else float("inf")
    # The lag of each repeat step's frame behind the moment that step fell due.
    due = [first_repeat + REPEAT_MS * k / 1000.0 for k in range(40)] if frames else []
    lags = []
    for when in due:
        later = [t for t in frames if t >= when - 0.005]
        if when < released and later:
            lags.append((later[0] - when) * 1000.0)
    time.sleep(1.0)
    game.window_image("05_walked")
    walk_rss = resident_mb(pid)

    check(game.close() == 0, "the program did not close cleanly")
    walked = column(game) - START_COL
    expected = 1 + int((HOLD_SECONDS * 1000.0 - FIRST_REPEAT_MS) / REPEAT_MS) + 1

    print("menu, untouched %.0f s: %.3f cores, %.1f frames/s" % (IDLE_SECONDS, menu_cpu, menu_fps))
    print("play, standing still %.0f s: %.3f cores, %.1f frames/s, %.0f MB resident"
          % (IDLE_SECONDS, play_cpu, play_fps, play_rss))
    print("held key %.1f s: %.3f cores, %.1f frames/s, press to frame %.0f ms, longest frame "
          "gap while stepping %.0f ms, step lag median %.0f ms max %.0f ms, walked %d tiles (about %d due), "
          "%.0f MB resident"
          % (HOLD_SECONDS, walk_cpu, walk_fps, first_delay_ms, longest_gap_ms,
             sorted(lags)[len(lags) // 2] if lags else -1, max(lags) if lags else -1, walked,
             expected, walk_rss))
    check(menu_cpu <= IDLE_LIMIT_CORES, "the untouched menu used %.3f cores" % menu_cpu)
    check(play_cpu <= IDLE_LIMIT_CORES, "standing still used %.3f cores" % play_cpu)
    check(play_rss <= RESIDENT_LIMIT_MB, "%.0f MB resident in play" % play_rss)
    check(frames, "no frame was drawn while the key was held")
    check(longest_gap_ms < 400.0, "a held key left a %.0f ms gap between frames" % longest_gap_ms)
    check(expected - 4 <= walked <= expected + 1,
          "a held key walked %d tiles in %.1f s, about %d were due" % (walked, HOLD_SECONDS, expected))
finally:
    if watch:
        watch.stop()
    game.cleanup()
print("ok")
