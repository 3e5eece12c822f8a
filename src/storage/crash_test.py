#!/usr/bin/env python3
"""Crash test: `qz host` killed with SIGKILL at a random moment loses no
acknowledged write and leaves a sound state database.

Each run starts `qz host` over a fresh state database, sends progress writes
(scaffold.update-puzzle) and settings (db-sql.settings-set) one at a time,
records every write that was answered ok, and kills the process at a random
moment, also during the setup. Then the file must pass PRAGMA
integrity_check, and each key must hold its last acknowledged value, or the
value of the one write that was sent but not yet answered when the kill
came. Every value written is a fresh number, so an older write coming back
shows.

    crash_test.py --qz build/default/tools/qz --runs 30     # as in the suite
    crash_test.py --qz build/default/tools/qz --runs 1000   # the long run
"""

import argparse
import os
import random
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
from qz_host import Host, Library, handle  # noqa: E402

PUZZLES = [1001, 1002, 1003, 1004, 1005]
KEYS = ["time-taken", "hints-taken"]
SETTINGS = ["zen", "theme", "counter"]


def one_run(library, rng, max_delay):
    library.reset_state()
    host = Host(library)
    timer = threading.Timer(rng.uniform(0, max_delay), host.kill)
    timer.start()
    acked = {}        # (target, key) -> last acknowledged value
    in_flight = None  # (target, key, value) sent but not answered
    try:
        db = host.call("db.new", library.state)
        q = host.call("db-sql.new", db["ok"]) if db else None
        if q is None:
            return None, 0  # killed during open or setup
        handle(q, "db-sql.new")
        seq = 0
        while True:
            seq += 1
            if rng.random() < 0.75:
                target, key = rng.choice(PUZZLES), rng.choice(KEYS)
                value = float(seq) if key == "time-taken" else seq
                request = ("scaffold.update-puzzle", db["ok"], target, key, value)
            else:
                target, key, value = "settings", rng.choice(SETTINGS), seq
                request = ("db-sql.settings-set", q["ok"], key, value)
            in_flight = (target, key, value)
            response = host.call(*request)
            if response is None:
                break
            handle(response, request[0])
            acked[(target, key)] = value
            in_flight = None
    finally:
        timer.cancel()
        host.kill()
        host.close()
    return check(library, acked, in_flight), seq - 1


def check(library, acked, in_flight):
    integrity, progress, settings = library.read_state()
    if integrity != "ok":
        return f"integrity_check: {integrity}"
    for (target, key), value in acked.items():
        if target == "settings":
            stored = settings.get(key)
        else:
            row = progress.get(target)
            stored = None if row is None else row[KEYS.index(key)]
        allowed = [value]
        if in_flight and in_flight[:2] == (target, key):
            allowed.append(in_flight[2])
        if stored not in allowed:
            return f"{target} {key}: acknowledged {value}, stored {stored} (in flight: {in_flight})"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qz", required=True, help="the qz command")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--max-delay", type=float, default=0.25, help="latest kill, in seconds after start")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    rng = random.Random(seed)
    library = Library(args.qz)
    failures = writes = 0
    try:
        for run in range(args.runs):
            problem, acknowledged = one_run(library, rng, args.max_delay)
            writes += acknowledged
            if problem:
                failures += 1
                print(f"run {run}: {problem}", file=sys.stderr)
    finally:
        library.remove()
    print(f"crash test: {args.runs} runs, {writes} acknowledged writes, {failures} runs failed (seed {seed})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
