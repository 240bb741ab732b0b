"""The installed game keeps what the player makes in the player's folders. The build is
installed into a temporary prefix ("cmake --install"), which is then made read-only
(a read-only bind mount where the test may mount, as root in CI; the files' write
permissions taken away otherwise), and the installed program is started from an
empty folder:
1. with HOME pointing at a temporary home and no XDG variables: a new game is made,
   saved from the settings and the window closed (exit 0); the program is started
   again and loads that save from "Continue Game"; the save, the log and the window
   layout are under the home's ~/.local/share, ~/.local/state and ~/.config;
2. with XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_STATE_HOME set: a new game goes
   there, and nothing into HOME.
Every time, nothing is written into the prefix (every file's size, time and mode are
compared) or into the starting folder. The prefix also holds the desktop entry, the
icons and the manual page.
3. The Debian package ("cpack -G DEB") is built, "dpkg-deb -I" must list the
   libraries' packages as dependencies and "-c" the program, content, desktop entry,
   icon and manual page; it is installed with apt, played once as in 1 from the same
   empty folder, and removed (where it cannot be installed, its unpacked tree is
   played instead). That play has a relative XDG_CONFIG_HOME, which the game ignores;
   its content tree, which can be written here as a root-owned one can by root, must
   be unchanged afterwards: nothing the game starts (the sound library, here with its
   real back-ends, whose sound-server client keeps files under $XDG_CONFIG_HOME) may
   write relative to it."""

import os
import shutil
import subprocess
import tempfile

from harness import (Game, args, check, load_first_save, open_menu, rewritten,
                     save_from_settings_and_wait, save_stamps, start_new_game)

binary, runtime, out = args()
build = os.path.dirname(os.path.abspath(binary))
SAVE = "installed"
SEED = "installed world"  # a known world, the same every run
XDG = ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME")


def tree(folder):
    """{relative path: (kind, size, modification time, mode)} of everything under
    `folder`: any write into it shows as a change."""
    found = {}
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(top, name)
            st = os.lstat(path)
            found[os.path.relpath(path, folder)] = (st.st_mode, st.st_size, st.st_mtime_ns)
    return found


def files_under(folder):
    return sorted(p for p, (mode, _, _) in tree(folder).items() if not os.path.isdir(
        os.path.join(folder, p))) if os.path.isdir(folder) else []


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True)


def make_read_only(prefix):
    """A read-only bind mount of the prefix over itself; True when mounted (to undo).
    Without the right to mount, the write permissions are taken away instead (which
    binds everyone but root)."""
    if os.geteuid() == 0 and run("mount", "--bind", prefix, prefix).returncode == 0:
        if run("mount", "-o", "remount,ro,bind", prefix).returncode == 0:
            return True
        run("umount", prefix)
    run("chmod", "-R", "a-w", prefix)
    return False


def play(program, env, home_folders, name, start, load_again=False):
    """A new game made and saved, the window closed; with `load_again`, the program is
    started again and loads it. `home_folders` = (saves, log file)."""
    saves, log_path = home_folders
    game = Game(program, runtime, os.path.join(out, name), workdir=start, link_content=False,
                saves=saves, log_path=log_path)
    try:
        menu, buttons = open_menu(game, "01_menu", env=env)
        start_new_game(game, menu, buttons, SAVE, "02_new", SEED)
        save_from_settings_and_wait(game, "03_saved")
        code = game.close()
        check(code == 0, "%s: closing exits with %s" % (name, code))
        check(os.path.isfile(os.path.join(saves, SAVE, "save.eid")),
              "%s: the new game is not in %s: %s" % (name, saves, files_under(saves)))
        check("] Save complete in " in game.log(), "%s: the log in %s lacks the save" % (name, log_path))
        if load_again:
            game = Game(program, runtime, os.path.join(out, name + "_again"), workdir=start,
                        link_content=False, saves=saves, log_path=log_path)
            menu, buttons = open_menu(game, "01_menu", env=env)
            load_first_save(game, menu, buttons, "02_loaded")
            before = save_stamps(start, saves)
            code = game.close()
            check(code == 0, "%s: closing the loaded game exits with %s" % (name, code))
            check(rewritten(start, before, SAVE, saves),
                  "%s: closing the loaded game did not save it into %s" % (name, saves))
    finally:
        game.kill()


scratch = tempfile.mkdtemp(prefix="vellowmere-install-")
prefix = os.path.join(scratch, "prefix")
mounted = False
try:
    result = run("cmake", "--install", build, "--prefix", prefix)
    check(result.returncode == 0, "cmake --install failed: %s" % result.stderr)
    installed = os.path.join(prefix, "bin", "vellowmere")
    for path in ["bin/vellowmere", "share/vellowmere/dat/eid/game_settings.eid",
                 "share/vellowmere/dat/fonts/VGA437.ttf", "share/vellowmere/res/logo.png",
                 "share/applications/vellowmere.desktop", "share/man/man6/vellowmere.6"] + \
            ["share/icons/hicolor/%dx%d/apps/vellowmere.png" % (n, n) for n in (16, 32, 48, 256)]:
        check(os.path.isfile(os.path.join(prefix, path)), "not installed: %s" % path)
    check(not os.path.exists(os.path.join(prefix, "share", "vellowmere", "dat", "saves")),
          "the install holds a saves folder")
    # The desktop entry as desktops read it, the manual page as man renders it.
    result = run("desktop-file-validate", os.path.join(prefix, "share/applications/vellowmere.desktop"))
    check(result.returncode == 0 and not result.stdout.strip(),
          "the desktop entry is not valid: %s%s" % (result.stdout, result.stderr))
    result = run("groff", "-ww", "-z", "-man", os.path.join(prefix, "share/man/man6/vellowmere.6"))
    check(result.returncode == 0 and not result.stderr.strip(),
          "the manual page has faults: %s" % result.stderr)
    mounted = make_read_only(prefix)
    installed_tree = tree(prefix)

    base = {k: v for k, v in os.environ.items() if k not in XDG}
    # 1. HOME only: the XDG defaults under the home.
    home = os.path.join(scratch, "home")
    start = os.path.join(scratch, "start")
    os.makedirs(home)
    os.makedirs(start)
    env = dict(base, HOME=home)
    data = os.path.join(home, ".local", "share", "vellowmere")
    state_log = os.path.join(home, ".local", "state", "vellowmere", "output_log.txt")
    play(installed, env, (os.path.join(data, "saves"), state_log), "home", start, load_again=True)
    check(os.path.isfile(os.path.join(home, ".config", "vellowmere", "imgui.ini")),
          "the window layout is not in ~/.config/vellowmere: %s" % files_under(home))
    check(os.listdir(start) == [], "files written in the starting folder: %s" % os.listdir(start))
    check(tree(prefix) == installed_tree, "the game wrote into the installed tree")
    help_text = subprocess.run([installed, "--help"], env=env, capture_output=True,
                               text=True).stdout
    check(os.path.join(data, "saves") in help_text,
          "--help does not name the saves folder in use: %s" % help_text)

    # 2. The XDG variables set: everything goes there, nothing into HOME.
    xdg = {k: os.path.join(scratch, "xdg", k.split("_")[1].lower()) for k in XDG}
    home2 = os.path.join(scratch, "home2")
    os.makedirs(home2)
    env = dict(base, HOME=home2, **xdg)
    play(installed, env, (os.path.join(xdg["XDG_DATA_HOME"], "vellowmere", "saves"),
               os.path.join(xdg["XDG_STATE_HOME"], "vellowmere", "output_log.txt")), "xdg", start)
    check(os.path.isfile(os.path.join(xdg["XDG_CONFIG_HOME"], "vellowmere", "imgui.ini")),
          "the window layout is not in $XDG_CONFIG_HOME/vellowmere")
    check(files_under(home2) == [], "files written into HOME: %s" % files_under(home2))
    check(os.listdir(start) == [], "files written in the starting folder: %s" % os.listdir(start))
    check(tree(prefix) == installed_tree, "the game wrote into the installed tree")
    print("installed into %s (%s); two homes checked" %
          (prefix, "read-only bind mount" if mounted else "write permissions removed"))

    # 3. The Debian package: built, its dependencies and files listed, installed with
    # apt and played once, then removed. Where it cannot be installed (not root, no
    # apt, or a vellowmere package already installed that the test must not touch),
    # the same is done with its unpacked tree.
    packages = os.path.join(scratch, "package")
    result = run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                 "-B", packages)
    check(result.returncode == 0, "cpack failed: %s%s" % (result.stdout, result.stderr))
    debs = [f for f in os.listdir(packages) if f.startswith("vellowmere_") and f.endswith(".deb")]
    check(len(debs) == 1, "cpack made no vellowmere_*.deb: %s" % os.listdir(packages))
    deb = os.path.join(packages, debs[0])
    info = run("dpkg-deb", "-I", deb).stdout
    depends = [line for line in info.splitlines() if line.strip().startswith("Depends:")]
    check(depends, "the package names no dependencies: %s" % info)
    for needed in ("libc6", "libglfw3", "libsdl2-mixer-2.0-0", "libsdl2-2.0-0", "libstdc++6",
                   "libgl1"):
        check(needed in depends[0], "the package does not depend on %s: %s" % (needed, depends[0]))
    listing = run("dpkg-deb", "-c", deb).stdout
    for path in ("./usr/bin/vellowmere", "./usr/share/vellowmere/dat/eid/game_settings.eid",
                 "./usr/share/vellowmere/res/logo.png", "./usr/share/applications/vellowmere.desktop",
                 "./usr/share/icons/hicolor/256x256/apps/vellowmere.png",
                 "./usr/share/man/man6/vellowmere.6"):
        check(path in listing, "the package lacks %s" % path)
    check("/saves" not in listing, "the package holds a saves folder")
    already = run("dpkg-query", "-W", "-f=${Status}", "vellowmere").stdout
    by_apt = (os.geteuid() == 0 and shutil.which("apt-get") and "ok installed" not in already)
    if by_apt:
        env_apt = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        result = subprocess.run(["apt-get", "install", "-y", "-q", deb], env=env_apt,
                                capture_output=True, text=True)
        check(result.returncode == 0, "apt-get install failed: %s%s" % (result.stdout, result.stderr))
        program = "/usr/bin/vellowmere"
    else:
        unpacked = os.path.join(scratch, "unpacked")
        check(run("dpkg-deb", "-x", deb, unpacked).returncode == 0, "dpkg-deb -x failed")
        program = os.path.join(unpacked, "usr", "bin", "vellowmere")
    try:
        home3 = os.path.join(scratch, "home3")
        os.makedirs(home3)
        data = os.path.join(home3, ".local", "share", "vellowmere")
        content = os.path.join(os.path.dirname(os.path.dirname(program)), "share", "vellowmere")
        content_tree = tree(content)
        # The sound library tries its real back-ends here, as on a player's machine:
        # their clients are what write under $XDG_CONFIG_HOME.
        real_audio = {k: v for k, v in base.items() if k != "SDL_AUDIODRIVER"}
        play(program, dict(real_audio, HOME=home3, XDG_CONFIG_HOME="relative-config"),
             (os.path.join(data, "saves"),
              os.path.join(home3, ".local", "state", "vellowmere", "output_log.txt")),
             "package", start)
        check(os.listdir(start) == [], "files written in the starting folder: %s" % os.listdir(start))
        check(os.path.isfile(os.path.join(home3, ".config", "vellowmere", "imgui.ini")),
              "with a relative XDG_CONFIG_HOME the window layout is not in ~/.config/vellowmere")
        written = sorted(set(tree(content)) ^ set(content_tree))
        check(tree(content) == content_tree,
              "with a relative XDG_CONFIG_HOME the game wrote into its content: %s" % written)
    finally:
        if by_apt:
            removed = subprocess.run(["apt-get", "purge", "-y", "-q", "vellowmere"], env=env_apt,
                                     capture_output=True, text=True)
            check(removed.returncode == 0 and not os.path.exists("/usr/bin/vellowmere"),
                  "apt-get purge failed: %s" % removed.stderr)
    print("package %s: %s; played %s" % (debs[0], depends[0].strip(),
                                         "installed with apt" if by_apt else "unpacked"))
finally:
    if mounted:
        run("umount", prefix)
    run("chmod", "-R", "u+w", scratch)
    shutil.rmtree(scratch, ignore_errors=True)
