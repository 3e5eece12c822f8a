#!/usr/bin/env python3
"""Storage faults: state and library files that fail, or change under a
running `qz host`, and the same process carrying on once they are sound.

One case for each way storage goes wrong on a phone: the first open of the
state file failing once; the state file, or its folder, read-only (a
restore, a full-disk remount); the state file replaced or deleted while
open (a restore from backup); a catalog emptied in place and written back
(an update that truncates, then copies); a damaged state file, which the
host sets aside to start over; and a manifest's temporary file that could
not be removed. The read-only cases need a user that file permissions bind:
run as root, the test runs them as `nobody` (skipped when that user cannot
run the command).

    storage_faults_test.py --qz build/default/tools/qz --shim build/default/src/storage/libqz_fault_shim.so
"""

import argparse
import os
import pwd
import shutil
import sqlite3
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
from qz_host import Host, Library  # noqa: E402

READ_ONLY = "attempt to write a readonly database"
HASH = "0123456789abcdef0123456789abcdef"


class Failed(Exception):
    pass


def ok(response, what):
    if response is None or "ok" not in response:
        raise Failed(f"{what}: wanted ok, got {response}")
    return response["ok"]


def error(response, prefix, what):
    if response is None or "error" not in response or not response["error"].startswith(prefix):
        raise Failed(f"{what}: wanted an error starting {prefix!r}, got {response}")
    return response["error"]


def equal(got, want, what):
    if got != want:
        raise Failed(f"{what}: wanted {want!r}, got {got!r}")


class Case:
    """One library and the hosts over it; the context of one case."""

    def __init__(self, args, user):
        self.args = args
        self.user = user
        self.library = Library(args.qz)
        self.lib = self.library.dir
        self.state = self.library.state
        self.hosts = []
        if user is not None:
            os.chmod(self.lib, 0o755)
            for name in [self.lib] + [os.path.join(self.lib, f) for f in os.listdir(self.lib)]:
                os.chown(name, *user)

    def host(self, **env):
        preload = env.pop("preload", False)
        if preload:
            env["LD_PRELOAD"] = " ".join(self.args.preload + [self.args.shim])
            env.setdefault("QZ_FAULT_DIR", self.lib)
        host = Host(self.library, env=env, user=self.user)
        self.hosts.append(host)
        return host

    def open(self, host):
        """db-path.new, db.new, db-sql.new: (locations, db, db-sql)."""
        locations = ok(host.call("db-path.new"), "db-path.new")
        db = ok(host.call("db.new", self.state), "db.new")
        q = ok(host.call("db-sql.new", db), "db-sql.new")
        return locations, db, q

    def sql(self, statement, *args):
        conn = sqlite3.connect(self.state)
        try:
            rows = conn.execute(statement, args).fetchall()
            conn.commit()
            return rows
        finally:
            conn.close()

    def close(self):
        for host in self.hosts:
            host.close()
        # A read-only folder would keep its files from being removed.
        os.chmod(self.lib, 0o755)
        self.library.remove()


def make_state(case):
    """A state file with its tables, made by a host that has ended."""
    host = case.host()
    case.open(host)
    host.close()


def setting(case, key):
    rows = case.sql("SELECT value FROM settings WHERE key = ?", key)
    return rows[0][0] if rows else None


# 1. A first open() of the state file that fails once made SQLite open the
# file read-only, silently, and every write failed until a restart.
def first_open_fails_once(case):
    make_state(case)
    host = case.host(preload=True, QZ_FAULT_CALLS="open", QZ_FAULT_MATCH="Database.sqlite", QZ_FAULT_AT="1")
    _, db, q = case.open(host)
    ok(host.call("db-sql.settings-set", q, "k", 1), "write after the failed open")
    ok(host.call("scaffold.update-puzzle", db, 1001, "time-taken", 7.0), "progress after the failed open")
    equal(setting(case, "k"), 1, "stored setting")


# A state database in which setup's award pass would change a row: a
# no-hints solve within the expert time (puzzle 1001, 420 s).
def state_with_pending_award(case):
    make_state(case)
    case.sql("INSERT INTO puzzle_states VALUES (1001, 100, 300, 0, NULL, 1, 0)")


def award_of(host, q):
    return ok(host.call("db-sql.puzzle-state-hints-and-award", q, 1001), "hints and award")[1]


# 2. A read-only state file or folder blocked setup (its award passes wrote
# even when they changed nothing), and the same database object refused
# every write after the file was writable again.
def read_only(make_read_only, make_writable):
    def case_body(case):
        state_with_pending_award(case)
        make_read_only(case)
        host = case.host()
        _, db, q = case.open(host)
        equal(award_of(host, q), 1, "award on the read-only state (the pass waits)")
        equal(ok(host.call("db-sql.settings-get", q, "k"), "read"), None, "setting read")
        error(host.call("db-sql.settings-set", q, "k", 1), READ_ONLY, "write on the read-only state")
        error(host.call("scaffold.update-puzzle", db, 1002, "time-taken", 3.0), READ_ONLY, "progress")
        make_writable(case)
        ok(host.call("db-sql.settings-set", q, "k", 2), "write once writable")
        equal(award_of(host, q), 2, "award once writable (the pass ran)")
        equal(setting(case, "k"), 2, "stored setting")
    return case_body


def chmod_state(mode):
    return lambda case: os.chmod(case.state, mode)


def chmod_folder(mode):
    return lambda case: os.chmod(case.lib, mode)


def replace_state(case, key, value):
    """The state file replaced by a copy of itself with one setting changed."""
    copy = case.state + ".restore"
    src, dst = sqlite3.connect(case.state), sqlite3.connect(copy)
    src.backup(dst)
    dst.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", (key, value))
    dst.commit()
    src.close()
    dst.close()
    if case.user is not None:
        os.chown(copy, *case.user)
    os.replace(copy, case.state)


# 3. A state file replaced while open answered [SQLite 1032] to every write,
# and reads served the old file.
def state_replaced(case):
    host = case.host()
    _, _, q = case.open(host)
    ok(host.call("db-sql.settings-set", q, "k", "old"), "first write")
    replace_state(case, "k", "restored")
    equal(ok(host.call("db-sql.settings-get", q, "k"), "read"), "restored", "read after the restore")
    ok(host.call("db-sql.settings-set", q, "k", "new"), "write after the restore")
    equal(setting(case, "k"), "new", "stored in the restored file")
    equal(case.sql("PRAGMA integrity_check"), [("ok",)], "integrity")


# ... and a state file deleted while open kept serving the deleted file,
# its writes lost; now each request fails until the file is back.
def state_deleted(case):
    host = case.host()
    _, _, q = case.open(host)
    ok(host.call("db-sql.settings-set", q, "k", "kept"), "first write")
    shutil.copy(case.state, case.state + ".backup")
    os.remove(case.state)
    error(host.call("db-sql.settings-get", q, "k"), "unable to open database file [SQLite 14]", "read")
    error(host.call("db-sql.settings-set", q, "k", "lost"), "unable to open database file [SQLite 14]", "write")
    if os.path.exists(case.state):
        raise Failed("the state file was created again")
    os.replace(case.state + ".backup", case.state)
    equal(ok(host.call("db-sql.settings-get", q, "k"), "read"), "kept", "read once restored")
    ok(host.call("db-sql.settings-set", q, "k", "new"), "write once restored")


# 4. A catalog emptied in place and written back left the session answering
# "no such table: catalog.puzzles" and "file is not a database" until restart.
def catalog_rewritten_in_place(case):
    host = case.host()
    _, _, q = case.open(host)
    title = "A Question of Being"
    equal(ok(host.call("db-sql.puzzle-title", q, 1001), "title"), title, "title")
    catalog = os.path.join(case.lib, "db-quib-catalog.sqlite")
    with open(catalog, "rb") as f:
        data = f.read()
    for written in (0, 16, 1024, len(data)):  # truncated, then copied back a piece at a time
        with open(catalog, "r+b") as f:
            f.truncate(0)
            f.write(data[:written])
        response = host.call("db-sql.puzzle-title", q, 1001)
        if written < len(data):
            error(response, "", f"title with {written} bytes of the catalog")
        else:
            equal(ok(response, "title once written back"), title, "title once written back")
    ok(host.call("db-sql.puzzles-quib-by-difficulty", q, "%"), "a list once written back")
    ok(host.call("db-sql.settings-set", q, "k", 1), "a write once written back")


def damage(how):
    def apply(case):
        with open(case.state, "r+b") as f:
            if how == "overwritten":
                f.write(b"\x5a" * 100)
            else:
                f.truncate(os.path.getsize(case.state) // 2)
    return apply


# 5. A damaged state file left the host no way to start over while keeping
# the file: set-aside-state moves it aside and the next db.new starts anew.
def damaged_state(make_damage):
    def case_body(case):
        host = case.host()
        _, db, q = case.open(host)
        for pid in (1001, 1002, 1003, 2001, 2002):  # a file of several pages
            ok(host.call("scaffold.update-puzzle", db, pid, "details", "[" + "1," * 2000 + "1]"), "progress")
        ok(host.call("db.free", db), "db.free")
        make_damage(case)
        with open(case.state, "rb") as f:
            damaged = f.read()
        host = case.host()
        locations = ok(host.call("db-path.new"), "db-path.new")
        response = host.call("db.new", case.state)
        if "ok" in response:
            # The damage shows at the first read, in the setup.
            error(host.call("db-path.set-aside-state", locations), "state file is open: ", "set aside while open")
            error(host.call("db-sql.new", response["ok"]), "", "db-sql.new on the damaged file")
            ok(host.call("db.free", response["ok"]), "db.free")
        aside = ok(host.call("db-path.set-aside-state", locations), "set-aside-state")
        if not aside.startswith(case.state + ".damaged-") or os.path.exists(case.state):
            raise Failed(f"set aside as {aside!r}")
        with open(aside, "rb") as f:
            equal(f.read() == damaged, True, "the damaged file kept as it was")
        _, _, q = case.open(host)
        ok(host.call("db-sql.settings-set", q, "k", 1), "write on the new state")
        equal(setting(case, "k"), 1, "stored")
    return case_body


def manifest_temporaries(case):
    return sorted(f for f in os.listdir(case.lib) if f.startswith(".MANIFEST-QUIB.tmp-"))


# 6. manifest.replace left its temporary file behind when the write failed
# and the clean-up failed too, and later replaces never removed it.
def manifest_temporary_left(case):
    host = case.host(preload=True, QZ_FAULT_CALLS="write,unlink", QZ_FAULT_MATCH="MANIFEST", QZ_FAULT_AT="1",
                     QZ_FAULT_COUNT="2")
    manifest = ok(host.call("manifest.new", f"{HASH} a\n"), "manifest.new")
    stored = os.path.join(case.lib, "MANIFEST-QUIB")
    error(host.call("manifest.replace", manifest), f"cannot write {stored}: Input/output error", "failed replace")
    equal(len(manifest_temporaries(case)), 1, "temporary files left by the failed replace")

    # Others' leftovers: of a process that has ended, and an old one of a
    # process that runs; and a live one, which must stay.
    ended = Host(case.library)
    ended.close()
    stale = [f".MANIFEST-QUIB.tmp-{ended.proc.pid}-0", f".MANIFEST-QUIB.tmp-{os.getpid()}-7"]
    live = f".MANIFEST-QUIB.tmp-{os.getpid()}-8"
    for name in stale + [live]:
        with open(os.path.join(case.lib, name), "w") as f:
            f.write("x")
    old = time.time() - 2 * 3600
    os.utime(os.path.join(case.lib, stale[1]), (old, old))

    ok(host.call("manifest.replace", manifest), "replace once the fault is gone")
    equal(manifest_temporaries(case), [live], "temporary files after it")
    with open(stored) as f:
        equal(f.read(), f"{HASH} a\n", "stored copy")


CASES = [
    ("first open of the state file fails once", first_open_fails_once, False),
    ("read-only state file", read_only(chmod_state(0o444), chmod_state(0o644)), True),
    ("read-only state folder", read_only(chmod_folder(0o555), chmod_folder(0o755)), True),
    ("state file replaced while open", state_replaced, False),
    ("state file deleted while open", state_deleted, False),
    ("catalog emptied in place and written back", catalog_rewritten_in_place, False),
    ("damaged state file (overwritten) set aside", damaged_state(damage("overwritten")), False),
    ("damaged state file (truncated) set aside", damaged_state(damage("truncated")), False),
    ("manifest temporary file left behind", manifest_temporary_left, False),
]


def unprivileged_user(qz):
    """The (uid, gid) that read-only cases run as: None when this process is
    not root already; False when no such user can run qz."""
    if os.geteuid() != 0:
        return None
    try:
        entry = pwd.getpwnam("nobody")
    except KeyError:
        return False
    user = (entry.pw_uid, entry.pw_gid)
    library = Library(qz)
    try:
        os.chmod(library.dir, 0o755)
        host = Host(library, user=user)
        response = host.call("db-path.new")
        host.close()
        return user if response and "ok" in response else False
    except OSError:
        return False
    finally:
        library.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qz", required=True, help="the qz command")
    parser.add_argument("--shim", required=True, help="the fault shim to preload")
    parser.add_argument("--preload", action="append", default=[], help="a library to preload before the shim")
    parser.add_argument("--case", help="run only the cases whose name contains this")
    args = parser.parse_args()
    args.qz = os.path.abspath(args.qz)
    args.shim = os.path.abspath(args.shim)
    user = unprivileged_user(args.qz)
    failures = 0
    for name, body, needs_user in CASES:
        if args.case and args.case not in name:
            continue
        if needs_user and user is False:
            print(f"skipped: {name} (no unprivileged user can run qz)")
            continue
        case = Case(args, user if needs_user else None)
        try:
            body(case)
            print(f"ok: {name}")
        except Failed as e:
            failures += 1
            print(f"FAILED: {name}: {e}", file=sys.stderr)
        finally:
            case.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
