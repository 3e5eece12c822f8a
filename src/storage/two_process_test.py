#!/usr/bin/env python3
"""Two-process test: two `qz host` processes write progress on one state
file at once, as an app and its widget do.

Both start together (so their setups overlap) and write different keys of
the same puzzles as fast as they can: one process the time taken, the other
the hints taken, each value a fresh number. Every write must be answered
ok: a write that fails only because the other process held the lock for a
moment is a fault. Before each write a process reads its own key back, and
once both are done each key of each puzzle is read from the file: each must
hold the last value that its writer had acknowledged. An update that read
the row before the other process wrote it, and then wrote the old value
back, shows as an older value.

    two_process_test.py --qz build/default/tools/qz --rounds 4
"""

import argparse
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
from qz_host import Host, Library, handle  # noqa: E402

PUZZLES = [1001]


def writer(library, key, writes, start, result):
    """Writes `key` of the puzzles in turn; result gets {puzzle: last value}
    or the first error."""
    host = Host(library)
    try:
        start.wait()
        db = handle(host.call("db.new", library.state), "db.new")
        q = handle(host.call("db-sql.new", db), "db-sql.new")
        reader = "db-sql.puzzle-state-" + key
        last = {}
        for i in range(1, writes + 1):
            puzzle = PUZZLES[i % len(PUZZLES)]
            # Only this process writes this key: it must still hold what
            # this process wrote last.
            stored = handle(host.call(reader, q, puzzle), reader)
            if puzzle in last and stored != last[puzzle]:
                result["error"] = f"{key} of {puzzle}: last acknowledged {last.get(puzzle)}, read back {stored}"
                return
            value = float(i) if key == "time-taken" else i
            response = host.call("scaffold.update-puzzle", db, puzzle, key, value)
            if response is None or "ok" not in response:
                result["error"] = f"{key} write {i} on {puzzle}: {response}"
                return
            last[puzzle] = value
        result["last"] = last
    except AssertionError as e:
        result["error"] = str(e)
    finally:
        host.close()


def one_round(library, writes):
    library.reset_state()
    start = threading.Barrier(2)
    results = {"time-taken": {}, "hints-taken": {}}
    threads = [threading.Thread(target=writer, args=(library, key, writes, start, results[key]))
               for key in results]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    problems = [r["error"] for r in results.values() if "error" in r]
    if problems:
        return problems
    integrity, progress, _ = library.read_state()
    if integrity != "ok":
        return [f"integrity_check: {integrity}"]
    for column, key in enumerate(results):
        for puzzle, value in results[key]["last"].items():
            stored = progress.get(puzzle, (None, None))[column]
            if stored != value:
                problems.append(f"puzzle {puzzle} {key}: last acknowledged {value}, stored {stored}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qz", required=True, help="the qz command")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--writes", type=int, default=150, help="writes per process and round")
    args = parser.parse_args()
    library = Library(args.qz)
    failed = 0
    try:
        for r in range(args.rounds):
            problems = one_round(library, args.writes)
            if problems:
                failed += 1
                for p in problems:
                    print(f"round {r}: {p}", file=sys.stderr)
    finally:
        library.remove()
    print(f"two-process test: {args.rounds} rounds of 2 x {args.writes} writes, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
