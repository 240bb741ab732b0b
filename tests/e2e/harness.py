"""Drives the real Vellowmere program on an X display: starts it in a private copy of
the runtime folder, finds its window, sends keys and clicks, takes screenshots and
closes it the way a window manager does (WM_DELETE_WINDOW)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, protocol


class Game:
    def __init__(self, binary, runtime, out_dir, workdir=None):
        self.binary = os.path.abspath(binary)
        self.runtime = runtime
        self.out_dir = out_dir
        os.makedirs(out_dir, exist_ok=True)
        self.workdir = workdir or tempfile.mkdtemp(prefix="vellowmere-e2e-")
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

    def start(self, env=None):
        self.stdout_file = open(self.stdout_path, "ab")
        self.proc = subprocess.Popen([self.binary], cwd=self.workdir, env=env or os.environ.copy(),
                                     stdout=self.stdout_file, stderr=subprocess.STDOUT)
        return self

    def find_window(self, title="Vellowmere", timeout=20.0):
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
            time.sleep(0.1)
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

    def close(self, timeout=20.0):
        """Asks the window to close through WM_DELETE_WINDOW; returns the exit code."""
        wm_protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        wm_delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        self.dpy.flush()
        return self.wait(timeout)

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
        with open(os.path.join(self.workdir, "output_log.txt"), encoding="utf-8") as f:
            return f.read()

    def cleanup(self):
        self.kill()
        shutil.rmtree(self.workdir, ignore_errors=True)


def args():
    if len(sys.argv) != 4:
        sys.exit("usage: test_x.py <binary> <runtime dir> <output dir>")
    return sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])


def check(cond, message):
    if not cond:
        print("FAILED:", message)
        sys.exit(1)
