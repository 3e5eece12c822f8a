"""The studio in headless Chromium: `qz studio` is started for each app,
the page driven over the DevTools protocol on a pipe (devtools.py) along a
player's road (roads.py), and every console message of the page read. The
test fails on any console error or exception, on the page's red banner (a
batch of updates that disagrees with the model's counts), on a drawing that
disagrees with the core's answers, and when the studio does not stop
cleanly on SIGTERM. Skips (status 77) where chromium is missing.

    python3 src/studio/browser_test.py --qz build/default/tools/qz [--shots DIR]
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import roads  # noqa: E402

kSkip = 77


def run(qz, page, road_class, app_args, shots=None):
    studio = roads.Studio(qz, *app_args)
    page.browser.console.clear()
    try:
        shoot = None
        if shots:
            shoot = lambda name, selector=None: page.screenshot(os.path.join(shots, f"{road_class.app}-{name}.png"), selector)
        try:
            road_class(page, studio, shoot).walk()
        except Exception:
            if shots:
                page.screenshot(os.path.join(shots, f"{road_class.app}-failed.png"))
            raise
        finally:
            page.browser.pump(0.1)
        errors = page.errors()
        roads.expect(not errors, f"console errors on the {road_class.app} road:\n  " + "\n  ".join(errors))
        for level, text in page.browser.console:
            if level == "warning":
                print(f"  {road_class.app}: console warning: {text}")
        page.navigate("about:blank")
    finally:
        took = studio.stop()
    print(f"  {road_class.app}: road walked; qz studio stopped {took:.2f} s after SIGTERM")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qz", required=True)
    parser.add_argument("--shots", help="write a PNG of the page at each step (and on a failure) here")
    args = parser.parse_args()
    if devtools.find_chromium() is None:
        print("chromium not found: skipped (scripts/deps.sh installs it)")
        return kSkip
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    started = time.monotonic()
    browser = devtools.Browser(devtools.find_chromium())
    try:
        page = browser.page()
        run(args.qz, page, roads.QuibRoad, ["--app", "quib"], args.shots)
        run(args.qz, page, roads.DorvRoad, ["--app", "dorv"], args.shots)
        run(args.qz, page, roads.AndroidRoad, ["--app", "quib"], args.shots)  # switches to dorv olst
    finally:
        browser.close()
    print(f"studio browser test: every road walked in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
