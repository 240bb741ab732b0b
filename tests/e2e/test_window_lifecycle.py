"""The program opens a window titled "Vellowmere", ends with status 0 when the window
manager asks it to close, and leaves "output_log.txt". Without a display it reports
why, runs no loop and ends with a non-zero status."""

import os

from harness import Game, args, check, find_buttons, settle_on

binary, runtime, out = args()

game = Game(binary, runtime, os.path.join(out, "window"))
try:
    game.start()
    game.find_window("Vellowmere")
    # The menu's two buttons show once the first frames are drawn.
    _, shown = settle_on(game, lambda im: len(find_buttons(im)) == 2, 15.0)
    game.screenshot("menu")
    check(shown, "the window shows the menu")
    code = game.close()
    check(code == 0, "exit status %s after WM_DELETE_WINDOW" % code)
    log = game.log()
    check("] Done!" in log, "log file lacks the init line:\n" + log)
    check("Succesfully added scene named 'TEST' to engine." in log, "scene line missing")
    check(not any(name.startswith("output_log.txt.tmp") for name in os.listdir(game.workdir)),
          "temp file left")
finally:
    game.cleanup()

headless = Game(binary, runtime, os.path.join(out, "no_display"))
try:
    env = os.environ.copy()
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    headless.start(env)
    code = headless.wait(30)
    check(code != 0, "exit status 0 without a display")
    text = headless.stdout()
    check("Failed to create GLFW window" in text, "missing reason on stdout:\n" + text)
    check(os.path.exists(os.path.join(headless.workdir, "output_log.txt")), "no log without display")
finally:
    headless.cleanup()
print("ok")
