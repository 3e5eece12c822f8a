"""PNGs of the studio's screens, taken along the browser test's roads
(roads.py) in headless Chromium: each is the phone alone, and studio.png
the whole page with its log beside a board that shows a hint.

    python3 src/studio/screenshots.py --qz build/default/tools/qz --out docs/images
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import roads  # noqa: E402

# The steps kept, by road and step name.
kKept = {
    "quib": {"library", "gameplay", "hint-menu", "congrats", "more-tab", "selecting", "theme"},
    "dorv": {"library", "story", "board-hint", "congrats", "perspective"},
    "android": {"library"},
}


def take(qz, road_class, app_args, out):
    studio = roads.Studio(qz, *app_args)
    browser = devtools.Browser(devtools.find_chromium())
    written = []
    try:
        page = browser.page(width=1360, height=940)

        def shoot(name, selector=None):
            if name not in kKept[road_class.app]:
                return
            path = os.path.join(out, f"{road_class.app}-{name}.png")
            page.screenshot(path, "[data-phone]")
            written.append(path)
            if road_class.app == "dorv" and name == "board-hint":
                page.screenshot(os.path.join(out, "studio.png"))
                written.append(os.path.join(out, "studio.png"))

        road_class(page, studio, shoot).walk()
        roads.expect(not page.errors(), f"console errors: {page.errors()}")
    finally:
        browser.close()
        studio.stop()
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qz", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if devtools.find_chromium() is None:
        sys.exit("chromium not found (scripts/deps.sh installs it)")
    os.makedirs(args.out, exist_ok=True)
    written = []
    written += take(args.qz, roads.QuibRoad, ["--app", "quib"], args.out)
    written += take(args.qz, roads.DorvRoad, ["--app", "dorv"], args.out)
    written += take(args.qz, roads.AndroidRoad, ["--app", "quib"], args.out)
    for path in written:
        print(path)


if __name__ == "__main__":
    main()
