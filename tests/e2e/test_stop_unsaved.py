"""A request to stop from the system whose save fails says so in the exit status. The
saves of this run live on a small tmpfs mounted by the test in its own folder. For each
stop signal the real program loads a prepared save, the disk is made read-only, and the
program gets the signal: the save on the way out cannot be made, so it must end (within
10 s) with status 3, not 0, and its log must say that the play since the last save is
lost; made writable again, the save must load as it was before.

Needs to mount a file system (root, as in CI); where that is impossible the test is
skipped with a message (exit status 77)."""

import os
import signal
import subprocess

from harness import (Game, args, check, check_save, health_fill, load_first_save, open_menu,
                     saves_on_tmpfs, settle_on, stop_with)

binary, runtime, out = args()
SAVE = "unsaved"
START = [15, 15]
SAVE_LOST_STATUS = 3
SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True)


game = Game(binary, runtime, os.path.join(out, "unsaved"))
saves = saves_on_tmpfs(game)  # or the test is skipped
try:
    game.prepare_save(SAVE, "--no-creatures", "--at", "%d,%d" % tuple(START),
                      "--carry", "CLAY,3")
    for number, sig in enumerate(SIGNALS):
        name = signal.Signals(sig).name
        if os.path.exists(game.log_path):
            os.remove(game.log_path)  # the log this round's program writes as it ends
        menu, buttons = open_menu(game, "%d_%s_menu" % (number, name))
        load_first_save(game, menu, buttons, "%d_%s_loaded" % (number, name))
        # The "Loading..." note hides the panels: once the health bar shows, the game
        # is being played.
        image, playing = settle_on(game, lambda im: health_fill(im) > 50, 20.0)
        image.save(os.path.join(game.out_dir, "%d_%s_playing.png" % (number, name)))
        check(playing, "%s: the game screen shows its panels" % name)
        check(run("mount", "-o", "remount,ro", saves).returncode == 0, "remounting read-only")
        code = stop_with(game, sig, "%d_%s" % (number, name), 10.0)
        check(run("mount", "-o", "remount,rw", saves).returncode == 0, "remounting writable")
        log = game.log()
        check("Asked by the system to stop" in log, "%s: the log does not say why it stopped"
              % name)
        check("the play since the last save is lost" in log,
              "%s: the log does not say that the save failed" % name)
        check(code == SAVE_LOST_STATUS, "%s with a failing save: exit status %s, not %d"
              % (name, code, SAVE_LOST_STATUS))
        print("%s with a read-only disk: exited with %d" % (name, code), flush=True)
        kept = check_save(game.workdir, SAVE, ["CLAY"])
        check(kept["found"] and not kept["refusal"] and kept["position"] == START
              and kept["carried"].get("CLAY") == 3, "%s: the save before is kept: %s"
              % (name, kept))
finally:
    game.kill()
    run("umount", "-l", saves)
    game.cleanup()
print("ok")
