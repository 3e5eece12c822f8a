#!/usr/bin/env python3
"""Fault sweep: one scripted `qz host` session, run once for each file call
it makes (open, write, fsync, rename, unlink, truncate of the library
folder's files, through the fault shim), with that call failing.

In "once" runs the call fails (EIO) and the next succeeds; in "lasting"
runs every call from it on fails (ENOSPC, as on a full disk) until the test
clears the fault before the session's last part. Either way:

  - each response either succeeds, its write durable, or answers an error,
    its write made whole or not at all (a later read, and the file at the
    end, hold the last acknowledged value or that of a write that failed
    since; the five rows of one statement are all of one write);
  - the process never dies, and the state file passes integrity_check;
  - once the fault is gone the same process's writes succeed, and a
    manifest temporary file is left nowhere;
  - in "once" runs, only the request that met the fault may fail.

A first run without a fault counts the calls; the suite samples them, and
--all takes every one with both errors in both kinds of run (the long run):

    fault_sweep_test.py --qz build/default/tools/qz --shim build/default/src/storage/libqz_fault_shim.so
    fault_sweep_test.py --qz ... --shim ... --all        # every call, four runs each (a few minutes)
"""

import argparse
import os
import sqlite3
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
from qz_host import Host, Library  # noqa: E402

HASHES = ["0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", "00112233445566778899aabbccddeeff"]
MANIFESTS = [f"{h} a\n{h} b c\n" for h in HASHES]
MULTI = "INSERT OR REPLACE INTO main.settings (key, value) SELECT 'multi-' || value, ?1 FROM json_each('[1,2,3,4,5]')"

# The session: the body runs with the fault armed, the end after it is
# cleared. The reopen closes the state file and opens it again, as the app's
# next launch does.
BODY = [
    ("manifest", 0), ("open",),
    ("progress", 1001), ("setting", "s0"), ("progress", 1002), ("setting", "s1"), ("progress", 1003),
    ("multi",), ("read-setting", "s0"), ("read-progress", 1001),
    ("manifest", 1), ("reopen",),
    ("progress", 1001), ("setting", "s0"), ("multi",), ("progress", 1002),
    ("read-setting", "s1"), ("read-progress", 1002), ("read-multi",),
]
END = [
    ("open",), ("progress", 1001), ("progress", 1002), ("setting", "s0"), ("multi",), ("manifest", 2),
    ("read-setting", "s0"), ("read-progress", 1001), ("read-progress", 1003), ("read-multi",),
]


class Problem(Exception):
    pass


class Session:
    """One run of the script over a fresh state, with the values that each
    key may hold: the last acknowledged, and those of failed writes since."""

    def __init__(self, library, env):
        self.library = library
        self.host = Host(library, env=env)
        self.db = self.q = None
        self.acked = {}
        self.failed = {}
        self.errors = []  # (step, message) of each response that failed
        self.seq = 0

    def allowed(self, key):
        return [self.acked.get(key)] + self.failed.get(key, [])

    def call(self, step, *request):
        response = self.host.call(*request)
        if response is None:
            raise Problem(f"{step}: the process died")
        if "error" in response:
            self.errors.append((step, response["error"]))
        return response

    def ensure_open(self, step):
        if self.db is None:
            r = self.call(step, "db.new", self.library.state)
            self.db = r.get("ok")
        if self.db is not None and self.q is None:
            r = self.call(step, "db-sql.new", self.db)
            self.q = r.get("ok")
        return self.q is not None

    def write(self, step, key, value, *request):
        if "ok" in self.call(step, *request):
            self.acked[key] = value
            self.failed[key] = []
        else:
            self.failed.setdefault(key, []).append(value)

    def read(self, step, key, value_of, *request):
        r = self.call(step, *request)
        if "ok" in r and value_of(r["ok"]) not in self.allowed(key):
            raise Problem(f"{step}: read {value_of(r['ok'])!r}, but {key} may hold only {self.allowed(key)}")

    def run(self, step):
        kind = step[0]
        self.seq += 1
        seq = self.seq
        if kind == "manifest":
            manifest = self.call(step, "manifest.new", MANIFESTS[step[1]])["ok"]
            self.write(step, "manifest", MANIFESTS[step[1]], "manifest.replace", manifest)
            return
        if kind == "reopen" and self.db is not None:  # as at the app's next launch
            self.call(step, "db.free", self.db)
            self.db = self.q = None
        if not self.ensure_open(step) or kind in ("open", "reopen"):
            return
        if kind == "progress":
            self.write(step, step[1], float(seq), "scaffold.update-puzzle", self.db, step[1], "time-taken", float(seq))
        elif kind == "setting":
            self.write(step, step[1], seq, "db-sql.settings-set", self.q, step[1], seq)
        elif kind == "multi":
            self.write(step, "multi", seq, "db.step", self.db, MULTI, seq)
        elif kind == "read-setting":
            self.read(step, step[1], lambda v: v, "db-sql.settings-get", self.q, step[1])
        elif kind == "read-progress":
            self.read(step, step[1], lambda v: v, "db-sql.puzzle-state-time-taken", self.q, step[1])
        elif kind == "read-multi":
            self.read(step, "multi", lambda rows: rows[0][0] if rows else None, "db.steps", self.db,
                      "SELECT DISTINCT value FROM settings WHERE key LIKE 'multi-%'")

    def close(self):
        code = self.host.close()
        if code != 0:
            raise Problem(f"qz host exited with {code}")


def check_files(library, session):
    conn = sqlite3.connect(library.state)
    try:
        integrity = [row[0] for row in conn.execute("PRAGMA integrity_check")]
        if integrity != ["ok"]:
            raise Problem(f"integrity_check: {integrity}")
        for pid in (1001, 1002, 1003):
            row = conn.execute("SELECT time_taken FROM puzzle_states WHERE puzzle_id = ?", (pid,)).fetchone()
            if (row[0] if row else None) not in session.allowed(pid):
                raise Problem(f"stored progress of {pid}: {row}, allowed {session.allowed(pid)}")
        for key in ("s0", "s1"):
            row = conn.execute("SELECT value FROM settings WHERE key = ?", (key,)).fetchone()
            if (row[0] if row else None) not in session.allowed(key):
                raise Problem(f"stored setting {key}: {row}, allowed {session.allowed(key)}")
        multi = conn.execute("SELECT value FROM settings WHERE key LIKE 'multi-%'").fetchall()
        if len(multi) != 5 or len({v for (v,) in multi}) != 1 or multi[0][0] not in session.allowed("multi"):
            raise Problem(f"the five rows of one write: {multi}, allowed {session.allowed('multi')}")
    finally:
        conn.close()
    with open(os.path.join(library.dir, "MANIFEST-QUIB")) as f:
        if f.read() != session.acked.get("manifest"):
            raise Problem("the stored manifest is not the last one acknowledged")
    left = [f for f in os.listdir(library.dir) if ".tmp-" in f or f.endswith("-journal")]
    if left:
        raise Problem(f"files left behind: {left}")


def reset(library):
    library.reset_state()
    for f in os.listdir(library.dir):
        if f.startswith("MANIFEST") or f.startswith(".MANIFEST"):
            os.remove(os.path.join(library.dir, f))


def one_run(library, args, at, kind, error="EIO", trace=None):
    """Runs the session with call `at` failing (none when 0) with `error`,
    once or lasting (`kind`); returns the problem found, or None."""
    reset(library)
    off = os.path.join(library.dir, "..", os.path.basename(library.dir) + ".fault-off")
    if os.path.exists(off):
        os.remove(off)
    env = {
        "LD_PRELOAD": " ".join(args.preload + [args.shim]),
        "QZ_FAULT_DIR": library.dir,
        "QZ_FAULT_AT": str(at),
        "QZ_FAULT_COUNT": "1" if kind == "once" else "1000000000",
        "QZ_FAULT_ERRNO": error,
        "QZ_FAULT_OFF": off,
    }
    if trace:
        env["QZ_FAULT_TRACE"] = trace
    session = Session(library, env)
    try:
        for step in BODY:
            session.run(step)
        body_errors = len(session.errors)
        open(off, "w").close()  # the fault clears
        for step in END:
            session.run(step)
        late = session.errors[body_errors:]
        if late:
            raise Problem(f"after the fault cleared: {late}")
        if kind == "once" and len(session.errors) > 1:
            raise Problem(f"more than the request that met the fault failed: {session.errors}")
        session.close()
        check_files(library, session)
        return None
    except Problem as p:
        session.host.kill()
        session.host.close()
        return str(p)
    finally:
        if os.path.exists(off):
            os.remove(off)


def count_calls(library, args):
    with tempfile.NamedTemporaryFile(prefix="qz-fault-trace-", delete=False) as f:
        trace = f.name
    try:
        problem = one_run(library, args, 0, "once", trace=trace)
        if problem:
            raise SystemExit(f"the session fails without a fault: {problem}")
        with open(trace) as f:
            return [line.split(" ", 2)[1] + " " + os.path.basename(line.split(" ", 2)[2].strip())
                    for line in f]
    finally:
        os.remove(trace)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qz", required=True, help="the qz command")
    parser.add_argument("--shim", required=True, help="the fault shim to preload")
    parser.add_argument("--preload", action="append", default=[], help="a library to preload before the shim")
    parser.add_argument("--points", type=int, default=24, help="fault points sampled, evenly spread")
    parser.add_argument("--all", action="store_true", help="every fault point (the long run)")
    args = parser.parse_args()
    args.qz = os.path.abspath(args.qz)
    args.shim = os.path.abspath(args.shim)
    library = Library(args.qz)
    try:
        calls = count_calls(library, args)
        n = len(calls)
        points = range(1, n + 1) if args.all else sorted({1 + i * (n - 1) // max(args.points - 1, 1)
                                                          for i in range(args.points)})
        kinds = [("once", "EIO"), ("lasting", "ENOSPC")]
        if args.all:
            kinds += [("once", "ENOSPC"), ("lasting", "EIO")]
        failures = runs = 0
        for at in points:
            for kind, error in kinds:
                runs += 1
                problem = one_run(library, args, at, kind, error)
                if problem:
                    failures += 1
                    print(f"call {at} ({calls[at - 1]}), {kind} {error}: {problem}", file=sys.stderr)
        print(f"fault sweep: {n} file calls in the session, {runs} runs, {failures} failed")
        return 1 if failures else 0
    finally:
        library.remove()


if __name__ == "__main__":
    sys.exit(main())
