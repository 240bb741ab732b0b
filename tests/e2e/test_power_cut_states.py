"""Saves survive a power cut at any moment. The file-system calls of a real save
sequence are recorded with strace (the prepared-save tool plays it through the game's
own code: a new game's first save, which also makes the saves folder and the save's
folders, a step over a chunk edge, a dropped clay, two autosaves on the background
writer and a "Save Game"). Every folder the sequence makes must have the folder above
it synced after it, before any save counts as made. Then, for every point of the trace
(every call that changes a name or a file's data, or syncs a file or a folder), the
folders a power cut there could leave are built in a scratch folder, and each distinct
folder is loaded once with the game's own load code (the tool's --check). Once the
first save has been made, it must load (or a backup must, when one is offered), the
player must stand on a whole chunk file, and the six clay must be carried or on the
ground, exactly once; before that, finding no save is right too, but a save that is
found must be whole. Every backup of "save.eid" a cut leaves must be a whole earlier
"save.eid" (a backup stands in for the live file when that cannot be read). Prints how many distinct states were explored and how many
recovered; fails on any other (and stops loading after a hundred of them).

What a power cut is assumed to leave (ext4 with its default options, data=ordered):
- Names: the changes of names (create, rename, unlink, mkdir, rmdir) are journaled in
  the order they were made, so a cut keeps every one of them up to some point and none
  after it, whether or not a folder was synced since. Losing the changes that no folder
  sync made durable is therefore a cut at an earlier point, which is explored too; a
  folder sync only narrows what a cut can lose, so it adds no state. A folder just
  made is the exception: its name is only assumed to stay once the folder above it
  has been synced (POSIX promises no more, and not every file system journals a new
  folder with the names made in it). Until then a cut may lose it, with all that was
  written into it, while everything else stays.
- Data: a file's data up to its last sync is there. Each write since is independent of
  every other file's and of the names: it may be all there, missing (the file as last
  synced, often empty), or torn, as the file ends on a 4 KiB block boundary (the last
  one before its end) or, when the unsynced part fits in one block, after a short write
  of half of it. Data lost is lost from the end: a file is never left with garbage.
  Replacing a file by a rename is not assumed to flush its data first.
At each point, when at most four files hold unsynced data every combination of them
present or missing is built; with more, the file system as last synced, everything
written, and each file alone missing with everything else written. Either way also
everything torn, and each file alone torn with everything else written. Skipped
(status 77) where strace is missing."""

import hashlib
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from harness import args, check

_, runtime, out = args()
TOOL = os.environ.get("VELLOWMERE_MAKE_TEST_SAVE")
check(TOOL, "VELLOWMERE_MAKE_TEST_SAVE is not set")
SAVE = "cut"
CLAY = 6
BLOCK = 4096
# A save order that is wrong fails at nearly every later point, tens of thousands of
# states: after this many the test stops loading and reports what it found.
ENOUGH_FAILURES = 100
if not shutil.which("strace"):
    print("SKIPPED: strace is not installed; the file-system calls cannot be recorded.")
    sys.exit(77)

os.makedirs(out, exist_ok=True)
scratch = tempfile.mkdtemp(prefix="vellowmere-cut-")


def link_content(folder, saves=True):
    os.makedirs(os.path.join(folder, "dat", "saves" if saves else ""), exist_ok=True)
    for sub in ("eid", "fonts", "sounds"):
        os.symlink(os.path.join(runtime, "dat", sub), os.path.join(folder, "dat", sub))


LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?")
FD = re.compile(r"^(-?\d+)<([^>]*)>")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unescape(text):
    return bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-f]{2})", text))


def path_text(text):
    return unescape(text).decode("utf-8", "replace") if "\\x" in text else text


class Model:
    """The save folder as the program sees it: names to inodes, inode contents, and
    what of each inode was last synced."""

    def __init__(self, root, cwd):
        self.root = root
        self.cwd = cwd
        self.names = {}  # relative path -> inode number, or "dir"
        self.data = {}
        self.synced = {}
        self.next_inode = 0
        # Folders made whose parent has not been synced since: absolute paths.
        self.fragile = set()
        # Every "save.eid" that was put in place, as it was then.
        self.whole_saves = set()

    def rel(self, path):
        path = os.path.normpath(os.path.join(self.cwd, path))
        if path == self.root:
            return ""
        if path.startswith(self.root + "/"):
            return path[len(self.root) + 1:]
        return None

    def create(self, rel):
        self.next_inode += 1
        self.names[rel] = self.next_inode
        self.data[self.next_inode] = b""
        self.synced[self.next_inode] = b""
        return self.next_inode

    def rename(self, a, b):
        moved = {k: v for k, v in self.names.items() if k == a or k.startswith(a + "/")}
        for k in list(self.names):
            if k == b or k.startswith(b + "/"):
                del self.names[k]
        for k, v in moved.items():
            del self.names[k]
            self.names[b + k[len(a):]] = v

    def remove(self, rel):
        self.names.pop(rel, None)

    def unsynced(self):
        """The files whose data is not all on the disk."""
        return sorted(rel for rel, inode in self.names.items()
                      if inode != "dir" and self.data[inode] != self.synced[inode])

    def fragile_folders(self):
        """The folders a cut may still lose, relative to the saves folder."""
        return sorted(rel for rel in (self.rel(path) for path in self.fragile) if rel is not None)

    def contents(self, choices, lost=()):
        """The folder a cut leaves: (path, bytes, or None for a folder) in path order.
        `choices` gives each unsynced file's version ("written", "missing", "torn");
        a file it does not name is as written. The folders in `lost` are gone with
        everything in them."""
        folder = []
        for rel, inode in sorted(self.names.items()):
            if any(rel == gone or rel.startswith(gone + "/") or gone == "" for gone in lost):
                continue
            if inode == "dir":
                folder.append((rel, None))
                continue
            latest, synced = self.data[inode], self.synced[inode]
            folder.append((rel, version(latest, synced, choices.get(rel, "written"))))
        return tuple(folder)


def version(latest, synced, choice):
    """A file's data after a cut: as written, as last synced, or torn between them."""
    if choice == "missing":
        return synced
    if choice == "torn" and latest != synced:
        kept = len(synced) if latest.startswith(synced) else 0
        if len(latest) <= kept:
            return latest
        boundary = (len(latest) - 1) // BLOCK * BLOCK
        # Pages reach the disk whole: the file ends at the last block boundary before
        # its end, or, when what is unsynced fits in one block, part way into it.
        return latest[:boundary if boundary > kept else kept + (len(latest) - kept) // 2]
    return latest


def choices(unsynced, fragile):
    """The versions of the unsynced files and the folders lost tried at one point (see
    the top): (choice, lost folders)."""
    for choice in file_choices(unsynced):
        yield choice, ()
    for folder in fragile:
        yield {}, (folder,)


def file_choices(unsynced):
    if len(unsynced) <= 4:
        for present in itertools.product((True, False), repeat=len(unsynced)):
            yield {rel: "written" if keep else "missing" for rel, keep in zip(unsynced, present)}
    else:
        yield {rel: "missing" for rel in unsynced}
        yield {}
        for rel in unsynced:
            yield {rel: "missing"}
    yield {rel: "torn" for rel in unsynced}
    for rel in unsynced:
        yield {rel: "torn"}


def build(folder, contents):
    for rel, data in contents:
        target = os.path.join(folder, rel)
        if data is None:
            os.makedirs(target, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)


def digest(contents):
    h = hashlib.sha256()
    for rel, data in contents:
        h.update(rel.encode() + b"\0")
        h.update(b"d" if data is None else b"f%d\0" % len(data) + data)
    return h.digest()


def record():
    work = os.path.join(scratch, "record")
    # The first save makes the saves folder itself, as a new player's first game does.
    link_content(work, saves=False)
    trace = os.path.join(scratch, "trace.txt")
    result = subprocess.run(
        ["strace", "-f", "-qq", "-xx", "-y", "-s", "100000000", "-o", trace, "-e",
         "trace=openat,write,fsync,fdatasync,rename,renameat,renameat2,mkdir,mkdirat,"
         "unlink,unlinkat,rmdir,ftruncate",
         TOOL, work, SAVE, "--clear-block", "--at", "15,29", "--carry", "CLAY,%d" % CLAY,
         "--play"], capture_output=True, text=True)
    check(result.returncode == 0, "the recorded sequence failed: %s" % result.stderr[-2000:])
    work = os.path.realpath(work)
    return work, trace


def points(work, trace):
    """Replays the trace; yields (description, model, made) after every call that
    changes a name, a file's data or what of it is synced; `made` once the first save
    has been made. Fails when a save is made while a folder made for it is not yet
    durable, or the sequence ends so."""
    model = Model(os.path.join(work, "dat", "saves"), work)
    made = False
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if not m:
                continue
            _, call, arguments, result, result_path = m.groups()
            if int(result) < 0:
                continue
            result_path = path_text(result_path) if result_path else None
            raw = STRING.findall(arguments)
            strings = [path_text(s) for s in raw]
            fd = FD.match(arguments)
            fd_path = path_text(fd.group(2)) if fd else None
            changed = None
            if call == "openat" and result_path:
                rel = model.rel(result_path)
                if rel is None:
                    continue
                if "O_DIRECTORY" in arguments:
                    continue
                if rel not in model.names and "O_CREAT" in arguments:
                    model.create(rel)
                    changed = "create " + rel
                elif "O_TRUNC" in arguments and model.names.get(rel, "dir") != "dir":
                    model.data[model.names[rel]] = b""
                    changed = "truncate " + rel
            elif call == "write" and fd_path:
                rel = model.rel(fd_path)
                if model.names.get(rel, "dir") != "dir":
                    model.data[model.names[rel]] += unescape(raw[0]) if raw else b""
                    changed = "write " + rel
            elif call == "ftruncate" and fd_path:
                rel = model.rel(fd_path)
                if model.names.get(rel, "dir") != "dir":
                    inode = model.names[rel]
                    length = int(arguments.rsplit(",", 1)[1])
                    model.data[inode] = model.data[inode][:length].ljust(length, b"\0")
                    changed = "truncate " + rel
            elif call in ("fsync", "fdatasync") and fd_path:
                rel = model.rel(fd_path)
                durable = {p for p in model.fragile if os.path.dirname(p) == fd_path}
                if durable:
                    model.fragile -= durable
                    changed = "sync folder " + fd_path
                if model.names.get(rel, "dir") != "dir":
                    inode = model.names[rel]
                    model.synced[inode] = model.data[inode]
                    changed = "sync " + rel
            elif call in ("rename", "renameat", "renameat2"):
                paths = [model.rel(os.path.normpath(p)) for p in strings[:2]]
                if len(paths) == 2 and None not in paths:
                    model.rename(paths[0], paths[1])
                    a, b = (os.path.join(model.root, p) for p in paths)
                    model.fragile = {b + p[len(a):] if p == a or p.startswith(a + "/") else p
                                     for p in model.fragile}
                    changed = "rename %s -> %s" % tuple(paths)
                    if paths[1] == SAVE + "/save.eid":
                        model.whole_saves.add(model.data[model.names[paths[1]]])
                        check(not model.fragile, "the save was made while the folder(s) %s "
                              "were not synced into the folder above them" % sorted(model.fragile))
                        made = True
            elif call in ("mkdir", "mkdirat"):
                rel = model.rel(os.path.normpath(strings[0]))
                if rel is not None:
                    model.names[rel] = "dir"
                    model.fragile.add(os.path.join(model.root, rel) if rel else model.root)
                    changed = "mkdir " + rel
            elif call in ("unlink", "rmdir"):
                rel = model.rel(os.path.normpath(strings[0]))
                if rel is not None:
                    model.remove(rel)
                    changed = "%s %s" % (call, rel)
            elif call == "unlinkat" and fd_path and strings:
                rel = model.rel(os.path.normpath(os.path.join(fd_path, strings[0])))
                if rel is not None:
                    model.remove(rel)
                    changed = "unlink " + rel
            if changed:
                yield changed, model, made
    check(not model.fragile, "the folder(s) %s were made but the folder above them never "
          "synced" % sorted(model.fragile))


def loads(folder):
    result = subprocess.run([TOOL, folder, SAVE, "--check", "CLAY"], capture_output=True,
                            text=True)
    if result.returncode != 0:
        return None, "the checker failed: " + result.stderr[-300:]
    state = json.loads(result.stdout.strip().splitlines()[-1])
    return state, ""


def recovered(state, made):
    # Before the first save is made there is nothing to lose, but a half-made save
    # must not pass for one.
    if not made and (not state or not state["found"]):
        return True
    if not state or not state["found"] or state["refusal"]:
        return False
    clay = state["carried"].get("CLAY", 0) + state["ground"].get("CLAY", 0)
    return state["chunk_file_exists"] and state["chunk_file_whole"] and clay == CLAY


BACKUP = re.compile(r"^%s/save\.eid\.\d+$" % re.escape(SAVE))


def broken_backups(model, contents):
    """The backups in `contents` that are not a whole earlier "save.eid"."""
    return [rel for rel, data in contents
            if data is not None and BACKUP.match(rel) and data not in model.whole_saves]


def describe(choice, unsynced):
    cut = {rel: how for rel, how in choice.items() if how != "written"}
    if len(unsynced) > 1 and len(cut) == len(unsynced) and len(set(cut.values())) == 1:
        return "every unsynced file %s" % next(iter(cut.values()))
    return ", ".join("%s %s" % item for item in sorted(cut.items())) or "everything written"


try:
    work, trace = record()
    explored = 0
    good = 0
    built = 0
    seen = set()
    failures = []
    case = os.path.join(scratch, "state")
    reached = 0
    for number, (what, model, made) in enumerate(points(work, trace)):
        if len(failures) >= ENOUGH_FAILURES:
            break
        reached += 1
        unsynced = model.unsynced()
        for choice, lost in choices(unsynced, model.fragile_folders()):
            contents = model.contents(choice, lost)
            built += 1
            # A state that is fine before the first save was made may not be after it.
            key = (digest(contents), made)
            if key in seen:
                continue
            seen.add(key)
            shutil.rmtree(case, ignore_errors=True)
            link_content(case)
            build(os.path.join(case, "dat", "saves"), contents)
            state, problem = loads(case)
            if not recovered(state, made):
                # A save that cannot be read offers its backups: the newest must load.
                folder = os.path.join(case, "dat", "saves", SAVE)
                backup = os.path.join(folder, "save.eid.1")
                if state and not state["found"] and os.path.exists(backup):
                    shutil.copyfile(backup, os.path.join(folder, "save.eid"))
                    state, problem = loads(case)
            explored += 1
            broken = broken_backups(model, contents)
            if broken:
                problem += " backups that are not a whole save: %s" % broken
            if recovered(state, made) and not broken:
                good += 1
            else:
                how = describe(choice, unsynced) if not lost else "folder '%s' lost" % lost[0]
                failures.append("point %d (%s), %s: %s %s" % (number, what, how, state, problem))
    print("%d crash states explored, %d recovered (%d points of the trace, %d states built "
          "before removing repeats)" % (explored, good, reached, built))
    if len(failures) >= ENOUGH_FAILURES:
        print("  stopped after %d states that did not recover" % len(failures))
    for failure in failures[:10]:
        print("  not recovered:", failure)
    check(explored > 0, "no crash state was explored")
    check(not failures, "%d crash states did not recover" % len(failures))
finally:
    shutil.rmtree(scratch, ignore_errors=True)
print("ok")
