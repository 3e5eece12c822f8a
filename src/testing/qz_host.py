"""Driving `qz host` processes over one state database, for the crash and
two-process tests (src/storage/crash_test.py, two_process_test.py).

A Library is a temporary app install (the sample library that `qz sample`
writes) with the environment a host would set. A Host is one `qz host`
process over it: call() sends one request line and returns the parsed
response, or None once the process is gone. (Also for the storage fault
tests, storage_faults_test.py and fault_sweep_test.py.)
"""

import json
import os
import shutil
import sqlite3
import subprocess
import tempfile


class Library:
    def __init__(self, qz):
        self.qz = qz
        self.dir = tempfile.mkdtemp(prefix="qz-host-test-")
        subprocess.run([qz, "sample", self.dir], check=True, stdout=subprocess.DEVNULL)
        self.state = os.path.join(self.dir, "Database.sqlite")
        self.env = dict(os.environ, QZ_APP="quib", QZ_LIB=self.dir, QZ_HOME=self.dir)
        self.env.pop("QZ_APP_VARIANT", None)
        self.env.pop("QZ_STATE", None)
        self.env.pop("QZ_CATALOG", None)

    def reset_state(self):
        for suffix in ("", "-journal", "-wal", "-shm"):
            try:
                os.remove(self.state + suffix)
            except FileNotFoundError:
                pass

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def read_state(self):
        """(integrity_check text, {puzzle_id: (time_taken, hints_taken)},
        {key: value}) of the state file, as a host reopening it would see it
        (a hot journal is rolled back first)."""
        if not os.path.exists(self.state):
            return "ok", {}, {}
        conn = sqlite3.connect(self.state)
        try:
            integrity = "\n".join(row[0] for row in conn.execute("PRAGMA integrity_check"))
            tables = {row[0] for row in conn.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")}
            progress, settings = {}, {}
            if "puzzle_states" in tables:
                for pid, time_taken, hints in conn.execute(
                        "SELECT puzzle_id, time_taken, hints_taken FROM puzzle_states"):
                    progress[pid] = (time_taken, hints)
            if "settings" in tables:
                settings = dict(conn.execute("SELECT key, value FROM settings"))
            return integrity, progress, settings
        finally:
            conn.close()


class Host:
    """`env` adds to the library's environment (a preloaded library, say);
    `user`, a (uid, gid) pair, runs the process as that user (the caller
    being root)."""

    def __init__(self, library, env=None, user=None):
        ids = {} if user is None else {"user": user[0], "group": user[1], "extra_groups": []}
        self.proc = subprocess.Popen([library.qz, "host"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     env=dict(library.env, **(env or {})), **ids)
        self.out = self.proc.stdout

    def call(self, operation, *args):
        line = json.dumps({"call": operation, "args": list(args)}) + "\n"
        try:
            self.proc.stdin.write(line.encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        response = self.out.readline()
        if not response:
            return None
        return json.loads(response)

    def kill(self):
        try:
            self.proc.kill()
        except ProcessLookupError:
            pass

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        return self.proc.wait()


def handle(response, what):
    if response is None or "ok" not in response:
        raise AssertionError(f"{what} failed: {response}")
    return response["ok"]
