"""Takes the README's screenshot of the game screen from the real program: a new game
in a known world (a typed world seed), its first background, the tomatoes picked in
the inventory (so "Current Item" shows them with "Eat"), the picture taken once it has
settled (several frames alike), saved as docs/screenshot_game.png.

Usage (from the repository, after a build; a display is started when none is set):
  tests/with_display.sh --own /usr/bin/python3 tools/docs/readme_screenshot.py build/vellowmere [seed]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import Game, changed_pixels, check, open_menu, start_new_game  # noqa: E402


def settled(game, frames=4, timeout=20.0):
    """The window's picture once `frames` pictures in a row are alike."""
    import time
    deadline = time.time() + timeout
    last, same = game.window_image(), 0
    while time.time() < deadline and same < frames:
        time.sleep(0.15)
        image = game.window_image()
        whole = (0, 0, image.width, image.height)
        same = same + 1 if changed_pixels(last, image, whole) == 0 else 0
        last = image
    return last


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    seed = sys.argv[2] if len(sys.argv) > 2 else "amber hills"
    out = os.path.join(ROOT, "build", "readme_screenshot")
    game = Game(binary, os.path.join(ROOT, "runtime"), out)
    try:
        menu, buttons = open_menu(game, "01_menu")
        start_new_game(game, menu, buttons, "readme", "02", seed)
        # The third line of the inventory: the first background's tomatoes.
        game.click(700, 385)
        image = settled(game)
        target = os.path.join(ROOT, "docs", "screenshot_game.png")
        image.save(target)
        print("wrote", target, image.size)
        check(game.close() == 0, "the game closed cleanly")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
