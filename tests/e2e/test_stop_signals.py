"""A request to stop from the system ends the game as closing its window does. On a
prepared save the player walks against stone walls (so where they end up is known
exactly), then the program gets SIGTERM (and, in a second round, SIGINT): it must
save, write its log and exit with status 0 within 5 s, and the save must hold the
player where they stood; the next round loads that save in the real window."""

import json
import os
import signal
import subprocess
import time

from harness import (FrameWatch, Game, args, at_rest, check, load_first_save, map_region,
                     open_menu, settled_picture, stop_with)

binary, runtime, out = args()
SAVE = "stopped"
# Stone walls right of and below the player's start (15, 15), and one to the left
# further down: walking right stops at column 18, down at row 17, left at column 16.
WALLS = ["15,19,TILE_STONE", "18,18,TILE_STONE", "17,15,TILE_STONE"]
ROUNDS = [
    # signal, keys held (one after the other), where the player then stands
    (signal.SIGTERM, ["d", "s"], [17, 18]),
    (signal.SIGINT, ["a"], [17, 16]),
]


def checked(workdir):
    tool = os.environ["VELLOWMERE_MAKE_TEST_SAVE"]
    result = subprocess.run([tool, workdir, SAVE, "--check", "CLAY"], capture_output=True,
                            text=True)
    check(result.returncode == 0, "the checker failed: %s" % result.stderr)
    return json.loads(result.stdout.strip().splitlines()[-1])


game = Game(binary, runtime, os.path.join(out, "stop"))
try:
    game.prepare_save(SAVE, "--no-creatures",
                      *sum((["--tile", wall] for wall in WALLS), []))
    for number, (sig, keys, place) in enumerate(ROUNDS):
        name = signal.Signals(sig).name
        log_path = os.path.join(game.workdir, "output_log.txt")
        if os.path.exists(log_path):
            os.remove(log_path)
        menu, buttons = open_menu(game, "%d_%s_menu" % (number, name))
        load_first_save(game, menu, buttons, "%d_%s_loaded" % (number, name))
        # The map has faded in (the clock beside it moves on).
        check(settled_picture(game, map_region)[1],
              "%s: the map comes to rest" % name)
        for key in keys:
            game.press(key, hold=1.6, after=0.3)
        game.window_image("%d_%s_before_signal" % (number, name))
        began = time.time()
        code = stop_with(game, sig, "%d_%s" % (number, name), 5.0)
        took = time.time() - began
        check(code == 0, "%s: exit status %s" % (name, code))
        print("%s: exited with 0 after %.2f s" % (name, took), flush=True)
        check(os.path.exists(log_path), "%s: no output_log.txt" % name)
        log = game.log()
        check("Asked by the system to stop" in log, "%s: the log does not say why it stopped" % name)
        check("Save complete in" in log, "%s: the log shows no save" % name)
        state = checked(game.workdir)
        check(state["found"] and not state["refusal"], "%s: the save does not load: %s"
              % (name, state))
        check(state["chunk"] == [500, 500] and state["position"] == place,
              "%s: the save has the player at %s %s, not %s" % (name, state["chunk"],
                                                                 state["position"], place))
    # The save the last signal left loads in the real window.
    menu, buttons = open_menu(game, "9_menu_again")
    load_first_save(game, menu, buttons, "9_loaded_again")
    check(game.close() == 0, "the program did not close cleanly")
    check(checked(game.workdir)["position"] == ROUNDS[-1][2], "closing moved the player")
    # On the menu nothing moves and the program sleeps until something happens: a
    # request to stop is such a thing.
    open_menu(game, "10_menu_resting")
    watch = FrameWatch(game.window.id)
    check(at_rest(watch), "the menu never comes to rest")
    watch.stop()
    began = time.time()
    game.proc.send_signal(signal.SIGHUP)
    try:
        code = game.wait(timeout=5.0)
    except subprocess.TimeoutExpired:
        check(False, "SIGHUP: the resting menu still runs 5 s later")
    check(code == 0, "SIGHUP on the menu: exit status %s" % code)
    print("SIGHUP on the resting menu: exited with 0 after %.2f s" % (time.time() - began))
    check("Asked by the system to stop" in game.log(), "SIGHUP: the log does not say why it stopped")
finally:
    game.cleanup()
print("ok")
