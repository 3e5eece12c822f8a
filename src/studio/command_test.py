"""`qz studio` as a command: its first line, its refusals, and how it
stops. SIGINT and SIGTERM end it with status 0 within 5 seconds, its
`qz host` gone and its temporary folder removed; --keep DIR stays.

    python3 src/studio/command_test.py --qz build/default/tools/qz
"""

import argparse
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request


def start(qz, *args):
    proc = subprocess.Popen([qz, "studio", *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first = proc.stdout.readline().strip()
    second = proc.stdout.readline().strip()
    return proc, first, second


def check(condition, text):
    if not condition:
        raise AssertionError(text)


def host_pids(studio_pid):
    """The pids of the studio's child processes."""
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(studio_pid)], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def stops_on(qz, sig, keep=None):
    args = ["--app", "dorv", "--edition", "olst"] + (["--keep", keep] if keep else [])
    proc, first, second = start(qz, *args)
    check(first.startswith("studio: http://127.0.0.1:") and first.endswith("/"), f"first line {first!r}")
    url = first.split(" ", 1)[1]
    with urllib.request.urlopen(url, timeout=10) as page:
        check(page.status == 200, "the page is served")
    folder = second.split(" is in ", 1)[1].rsplit(" (", 1)[0]
    children = host_pids(proc.pid)
    check(children, "qz host runs beside the studio")
    started = time.monotonic()
    proc.send_signal(sig)
    status = proc.wait(timeout=10)
    took = time.monotonic() - started
    check(status == 0, f"status {status} after {sig.name}: {proc.stderr.read()}")
    check(took < 5, f"{sig.name} took {took:.1f} s")
    for pid in children:
        check(not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z",
              f"qz host {pid} still runs")
    if keep:
        check(os.path.exists(os.path.join(keep, "db-dorv-olst-catalog.sqlite")), "the kept library")
        check(os.path.isdir(os.path.join(keep, "home-dorv-olst")), "the kept state folder")
    else:
        check(not os.path.exists(folder), f"{folder} removed")
    print(f"  {sig.name}: status 0 after {took:.2f} s" + (", folder kept" if keep else ", folder removed"))


def refuses(qz):
    result = subprocess.run([qz, "studio", "--edition", "olst"], capture_output=True, text=True, timeout=10)
    check(result.returncode != 0 and "--edition is only for --app dorv" in result.stderr,
          f"--edition without dorv: {result.returncode} {result.stderr!r}")
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        result = subprocess.run([qz, "studio", "--port", str(port)], capture_output=True, text=True, timeout=10)
        check(result.returncode == 1 and f"cannot listen on 127.0.0.1:{port}" in result.stderr,
              f"a port in use: {result.returncode} {result.stderr!r}")
    print("  refusals: --edition without dorv, a port in use")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--qz", required=True)
    qz = parser.parse_args().qz
    refuses(qz)
    stops_on(qz, signal.SIGINT)
    stops_on(qz, signal.SIGTERM)
    with tempfile.TemporaryDirectory(prefix="qz-studio-keep-") as keep:
        stops_on(qz, signal.SIGTERM, keep)
    return 0


if __name__ == "__main__":
    sys.exit(main())
