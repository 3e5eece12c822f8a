"""A player's roads through the studio page, for the browser test and for
scripts/screenshots: each step acts on the page through its element
contract (data-screen, data-section-kind, data-item, data-tab, data-layer,
data-cell, data-mark, data-hint, data-dialog, data-action) and checks what
it drew against the core's own answers, asked through the same /call.
"""

import json
import os
import signal
import subprocess
import time
import urllib.request


class RoadError(AssertionError):
    pass


def expect(condition, text):
    if not condition:
        raise RoadError(text)


class Studio:
    """One `qz studio` process; stop() sends SIGTERM and checks that it ends
    cleanly, in time, and removes its temporary folder."""

    def __init__(self, qz, *args):
        self.proc = subprocess.Popen([qz, "studio", "--port", "0", *args], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline().strip()
        expect(first.startswith("studio: http://127.0.0.1:"), f"first line: {first!r} {self.proc.stderr.read() if not first else ''}")
        self.url = first.split("studio: ", 1)[1]
        second = self.proc.stdout.readline().strip()
        self.folder = second.split(" is in ", 1)[1].rsplit(" (", 1)[0]
        self.next_id = 1

    def call(self, operation, *args):
        """A request of the protocol through /call, as a second client of
        the page's session; answers `ok` or raises with the error."""
        body = json.dumps({"id": f"road-{self.next_id}", "call": operation, "args": list(args)}).encode()
        self.next_id += 1
        request = urllib.request.Request(self.url + "call", data=body, method="POST",
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=20) as response:
            answer = json.loads(response.read())
        if "error" in answer:
            raise RoadError(f"{operation}{list(args)}: {answer['error']}")
        return answer["ok"]

    def stop(self, within=5.0):
        started = time.monotonic()
        self.proc.send_signal(signal.SIGTERM)
        try:
            status = self.proc.wait(timeout=within + 5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise RoadError("qz studio did not end after SIGTERM")
        took = time.monotonic() - started
        expect(status == 0, f"qz studio ended with status {status}: {self.proc.stderr.read()}")
        expect(took <= within, f"qz studio took {took:.1f} s to stop")
        expect(not os.path.exists(self.folder), f"the temporary folder {self.folder} is still there")
        return took


class Road:
    def __init__(self, page, studio, shoot=None):
        self.page = page
        self.studio = studio
        self.shoot = shoot or (lambda name, selector=None: None)
        self.db = None

    # -- the page ----------------------------------------------------------
    def js(self, expression):
        return self.page.evaluate(expression)

    def wait(self, expression, what, timeout=20):
        return self.page.wait_for(expression, what, timeout)

    def settle(self):
        self.page.settle()
        self.no_banner()

    def no_banner(self):
        lines = self.js("[...document.querySelectorAll('[data-banner-lines] div')].map(d => d.textContent)")
        expect(not lines, f"the red banner shows: {lines}")

    def shown(self, selector):
        return self.js(f"(() => {{ const e = document.querySelector({json.dumps(selector)}); "
                       "return !!e && e.checkVisibility(); })()")

    def screen(self, name):
        self.wait(f"(() => {{ const s = document.querySelector('[data-screen={name}]'); "
                  "return s && !s.hidden && s.checkVisibility(); })()", f"the {name} screen")
        self.settle()

    def click(self, selector, what=None, button="left"):
        self.page.click(selector, what, button)
        self.settle()

    def click_button(self, scope, label):
        """Clicks the shown <button> under `scope` whose text is `label`."""
        found = self.js(f"""(() => {{
          const b = [...document.querySelectorAll({json.dumps(scope + ' button')})]
            .filter(b => b.textContent.trim() === {json.dumps(label)} && b.checkVisibility());
          if (b.length !== 1) return b.length;
          b[0].dataset.roadTarget = "1";
          return true;
        }})()""")
        expect(found is True, f"{found} shown buttons labelled {label!r} under {scope}")
        self.click("[data-road-target='1']", label)
        self.js("document.querySelector('[data-road-target]')?.removeAttribute('data-road-target')")

    # -- the core ----------------------------------------------------------
    def optional_call(self, operation, *args):
        """As Studio.call, but None for an operation this core lacks."""
        try:
            return self.studio.call(operation, *args)
        except RoadError as e:
            if "unknown operation" in str(e):
                return None
            raise

    def database(self):
        if self.db is None:
            self.db = self.studio.call("db.new", self.studio.call("db-path.new")["state"])
        return self.db

    # -- steps shared by both apps -----------------------------------------
    def library(self):
        self.page.navigate(self.studio.url)
        self.screen("library")
        expect(self.js("document.querySelectorAll('[data-screen=library] [data-tab-bar] button[data-tab]').length") == 2,
               "two tab buttons in the library's tab bar")
        expect(self.shown("[data-screen=library] [data-tab-page='0'] [data-layer='1'] [data-title-bar]"),
               "the puzzles tab's title bar inside the library")
        expect(not self.shown("[data-tab-page='1']"), "the more tab hidden while the puzzles tab is shown")
        kinds = self.js("[...document.querySelectorAll('[data-tab-page=\"0\"] [data-section-kind]')].map(s => s.dataset.sectionKind)")
        expect(kinds[0] == "badges" and "puzzles" in kinds, f"the puzzles tab's sections: {kinds}")
        self.shoot("library")

    def puzzle_ids(self, tab):
        return self.js(f"[...document.querySelectorAll('[data-tab-page=\"{tab}\"] [data-layer=\"1\"] "
                       "[data-section-kind=puzzles] [data-item]')].map(e => Number(e.dataset.item))")

    def open_first_puzzle(self):
        ids = self.puzzle_ids(0)
        expect(ids, "the puzzles tab lists puzzles")
        self.click(f"[data-tab-page='0'] [data-layer='1'] [data-section-kind=puzzles] [data-item='{ids[0]}']")
        self.screen("gameplay")
        expect(int(self.js("document.querySelector('[data-screen=gameplay]').dataset.puzzleId")) == ids[0],
               "the gameplay screen shows the touched puzzle")
        return ids[0]

    def congrats(self):
        self.screen("congrats")
        labels = self.js("[...document.querySelectorAll('[data-screen=congrats] button')].map(b => b.textContent.trim())")
        expect("Play Next" in labels and "Show Puzzle" in labels, f"the congratulations buttons: {labels}")
        # The show-badges switch hides the results and shows them again.
        results = "[data-screen=congrats] [data-item-kind=result]"
        expect(self.shown(results), "the solving time shown")
        self.click("[data-screen=congrats] [data-item-kind=toggle]")
        expect(not self.shown(results), "the solving time hidden after the switch")
        self.click("[data-screen=congrats] [data-item-kind=toggle]")
        expect(self.shown(results), "the solving time shown again")
        self.shoot("congrats")

    def back_to_library(self):
        self.click("[data-screen=gameplay] [data-action=back]")
        self.screen("library")

    def moved_to_more_tab(self, puzzle, section_key):
        self.click("[data-tab='1']")
        expect(self.shown("[data-tab-page='1']") and not self.shown("[data-tab-page='0']"), "the more tab shown alone")
        expect(puzzle in self.puzzle_ids(1), f"puzzle {puzzle} listed on the more tab")
        expect(puzzle not in self.puzzle_ids(0), f"puzzle {puzzle} no longer on the puzzles tab")
        title = self.js(f"document.querySelector('[data-tab-page=\"1\"] [data-item=\"{puzzle}\"]')"
                        ".closest('[data-section-kind]').querySelector('.header-title').textContent")
        expect(title == section_key, f"puzzle {puzzle} is in the section {title!r}, not {section_key!r}")
        self.shoot("more-tab")
        self.click("[data-tab='0']")

    def bulk_hide(self):
        """Pushes the first puzzle section, selects its first puzzle and
        hides it with the bulk action."""
        self.click("[data-tab-page='0'] [data-layer='1'] [data-section-kind=puzzles] .header")
        layer = "[data-tab-page='0'] [data-layer='2']"
        self.wait(f"document.querySelector(\"{layer}\")?.checkVisibility()", "the pushed section")
        self.settle()
        expect(not self.shown("[data-tab-page='0'] [data-layer='1']"), "layer 1 hidden under the pushed section")
        self.click_button(layer + " [data-title-bar]", "Select")
        expect(not self.shown("[data-tab-bar]"), "the tab bar hidden while selecting")
        first = self.js(f"Number(document.querySelector(\"{layer} [data-item]\").dataset.item)")
        self.click(f"{layer} [data-item='{first}']")
        expect(self.js(f"document.querySelector(\"{layer} [data-item='{first}']\").getAttribute('aria-selected')") == "true",
               "the touched puzzle selected")
        title = self.js(f"document.querySelector(\"{layer} [data-title-bar] .title\").textContent")
        expect(title == "1 Selected", f"the layer's title while one is selected: {title!r}")
        self.shoot("selecting")
        self.click_button(layer + " [data-title-bar]", "Hide")
        self.wait(f"!document.querySelector(\"{layer} [data-item='{first}']\")", "the hidden puzzle to leave")
        self.settle()
        expect(self.shown("[data-tab-bar]"), "the tab bar back after the bulk action")
        expect(first in self.puzzle_ids(1), f"puzzle {first} on the more tab after hiding")
        if self.shown(layer):
            self.click(layer + " [data-action=pop-layer]")
        return first

    def hide_one(self):
        """Hides the last puzzle of the puzzles tab through the host's own
        puzzle menu: the move comes back as batches of updates, which the
        page applies to its copies and checks."""
        puzzle = self.puzzle_ids(0)[-1]
        self.click(f"[data-tab-page='0'] [data-layer='1'] [data-item='{puzzle}']", button="right")
        self.wait("document.querySelector('[data-dialog=puzzle-actions]')?.checkVisibility()", "the puzzle menu")
        self.click_button("[data-dialog=puzzle-actions]", "Hide")
        self.wait(f"!document.querySelector(\"[data-tab-page='0'] [data-item='{puzzle}']\")", "the puzzle to leave the list")
        self.settle()
        expect(puzzle in self.puzzle_ids(1), f"puzzle {puzzle} on the more tab after hiding it")
        return puzzle

    def clear_one(self, puzzle):
        """Clears a solved puzzle through the puzzle menu on the more tab:
        it goes back to the puzzles tab, and the badges are read again."""
        self.click("[data-tab='1']")
        self.click(f"[data-tab-page='1'] [data-item='{puzzle}']", button="right")
        self.wait("document.querySelector('[data-dialog=puzzle-actions]')?.checkVisibility()", "the puzzle menu")
        self.click_button("[data-dialog=puzzle-actions]", "Clear")
        self.wait(f"!document.querySelector(\"[data-tab-page='1'] [data-item='{puzzle}']\")", "the puzzle to leave the more tab")
        self.settle()
        expect(puzzle in self.puzzle_ids(0), f"puzzle {puzzle} back on the puzzles tab after clearing it")
        badges = self.js("document.querySelectorAll('[data-tab-page=\"0\"] [data-section-kind=badges] [data-item]').length")
        expect(badges == 0, f"no badge once the only solved puzzle is cleared ({badges} shown)")
        self.click("[data-tab='0']")

    def toggle_perspective(self):
        """Switches the perspective there and back; each switch replaces
        the puzzle sections in one batch."""
        switch = "[data-tab-page='0'] [data-section-kind=perspectives] button"
        options = self.js(f"[...document.querySelectorAll(\"{switch}\")].map(b => [b.textContent, b.getAttribute('aria-pressed')])")
        expect(len(options) == 2, f"the perspective switch's options: {options}")
        other = next(title for title, pressed in options if pressed == "false")
        self.click_button("[data-tab-page='0'] [data-section-kind=perspectives]", other)
        self.wait(f"[...document.querySelectorAll(\"{switch}\")].some(b => b.textContent === {json.dumps(other)} && "
                  "b.getAttribute('aria-pressed') === 'true')", "the other perspective selected")
        self.shoot("perspective")
        back = next(title for title, _ in options if title != other)
        self.click_button("[data-tab-page='0'] [data-section-kind=perspectives]", back)

    def theme_menu(self):
        self.click("[data-screen=library] [data-tab-page='0'] [data-action=theme]")
        self.screen("theme")
        rows = self.js("[...document.querySelectorAll('[data-screen=theme] [data-rows] button')].map(b => b.textContent)")
        expect(len(rows) == 3, f"the theme menu's rows: {rows}")
        self.click("[data-screen=theme] [data-rows] button:nth-child(3)")
        expect(self.js("document.querySelector('[data-phone]').dataset.theme") == "dark", "the dark theme applied")
        expect(self.js("document.querySelector('[data-screen=theme] [data-rows] button:nth-child(3)')"
                       ".getAttribute('aria-checked')") == "true", "the dark row selected")
        self.shoot("theme")
        self.click("[data-screen=theme] [data-action=close]")
        self.screen("library")
        self.shoot("library-dark")
        # Back to the system's look for the next road.
        self.click("[data-screen=library] [data-tab-page='0'] [data-action=theme]")
        self.click("[data-screen=theme] [data-rows] button:nth-child(1)")
        self.click("[data-screen=theme] [data-action=close]")

    def hint_menu(self, label):
        self.click("[data-screen=gameplay] [data-action=hints]")
        self.screen("hint-menu")
        self.shoot("hint-menu")
        self.click_button("[data-screen=hint-menu]", label)
        self.screen("gameplay")


class QuibRoad(Road):
    app = "quib"

    def walk(self):
        self.library()
        first_ids = self.puzzle_ids(0)
        atrium = self.studio.call("atrium.new", self.database())
        puzzle = self.open_first_puzzle()
        expected_next = self.studio.call("atrium.next-puzzle-id", atrium, puzzle)
        record = self.studio.call("db-sql.scaffold-quib-puzzle", self.studio.call("db-sql.new", self.database()), puzzle)
        answers = [json.loads(c)["answer"] for c in record["clues"]]
        expect(self.js("document.querySelectorAll('[data-answer]').length") == len(answers), "one field per clue")
        self.hint_menu("Reveal")
        expect(self.js("document.querySelectorAll('[data-engine] [data-hint=conclusion]').length") == 1,
               "Reveal filled one letter")
        self.shoot("gameplay")
        # A wrong answer: Check Progress marks its letters, Erase Mistakes clears them.
        wrong = "".join("Z" if c != "Z" else "Y" for c in answers[1])
        self.page.type_text("[data-answer='2']", wrong, replace=True)
        self.settle()
        self.hint_menu("Check Progress")
        marked = self.js("document.querySelectorAll('[data-quote-cell][data-wrong]').length")
        expect(marked == len(wrong), f"Check Progress marks {marked} letters, not {len(wrong)}")
        self.hint_menu("Erase Mistakes")
        expect(self.js("document.querySelector('[data-answer=\"2\"]').value") == "", "Erase Mistakes clears the wrong letters")
        for number, answer in enumerate(answers, 1):
            self.page.type_text(f"[data-answer='{number}']", answer, replace=True)
            self.settle()
        self.congrats()
        self.click_button("[data-screen=congrats]", "Play Next")
        self.screen("gameplay")
        shown = int(self.js("document.querySelector('[data-screen=gameplay]').dataset.puzzleId"))
        expect(shown == expected_next, f"Play Next shows puzzle {shown}, next-puzzle-id answers {expected_next}")
        self.back_to_library()
        expect(puzzle not in self.puzzle_ids(0) and set(self.puzzle_ids(0)) < set(first_ids) | {shown},
               "the solved puzzle left the puzzles tab")
        self.moved_to_more_tab(puzzle, "Solved")
        self.clear_one(puzzle)
        self.toggle_perspective()
        self.hide_one()
        self.bulk_hide()
        self.theme_menu()


class DorvRoad(Road):
    app = "dorv"

    def board(self):
        cells = self.js("[...document.querySelectorAll('[data-cell]')].map(c => [c.dataset.cell, c.dataset.mark, c.dataset.hint ?? ''])")
        return {cell: (mark, hint) for cell, mark, hint in cells}

    def walk(self):
        self.library()
        puzzle = self.open_first_puzzle()
        record = self.studio.call("scaffold-dorv.puzzle", self.database(), puzzle)
        # A puzzle never started opens with its story.
        self.wait("document.querySelector('[data-dialog]')?.checkVisibility()", "the story dialog")
        title = self.js("document.querySelector('[data-dialog] h2').textContent")
        expect(title == record["title"], f"the story's title {title!r}")
        self.shoot("story")
        self.click_button("[data-dialog]", "OK")

        titles, n = len(record["labels"]), len(record["labels"][0]["subtitles"])
        gps = self.studio.call("dorv-board.groups-per-side", titles)
        rows = self.studio.call("dorv-board.cell-indices-for-rows", gps, n)
        total = sum(r["count"] for r in rows)
        cell_of = {}  # 0-based cell index -> "row,col", as index->row-column gives it
        for index in (1, total // 2, total):
            r, c = self.studio.call("dorv-board.index->row-column", rows, index)
            expect(self.js(f"document.querySelector('[data-cell=\"{r},{c}\"]').dataset.index") == str(index - 1),
                   f"cell {index} drawn at {r},{c}")
        for r, row in enumerate(rows, 1):
            for c in range(1, row["count"] + 1):
                cell_of[row["first"] + c - 2] = f"{r},{c}"
        expect(len(self.board()) == total, f"{total} cells drawn")

        # Touches cycle empty, X, O, empty: each mark within three touches.
        probe = f"[data-cell='{cell_of[total - 1]}']"
        marks = []
        for _ in range(3):
            self.click(probe)
            marks.append(self.js(f"document.querySelector(\"{probe}\").dataset.mark"))
        expect(marks == ["X", "O", ""], f"touches give {marks}")

        # On the empty board: a hint when suggest-move or the deep hint
        # finds one, else the no-hint dialog, whose confirm shows the answer.
        empty = "_" * total
        found = self.studio.call("dorv-board-hints.suggest-move", titles, n, empty)
        if found is None:
            found = self.optional_call("dorv-board-hints.deep-hint", titles, n, empty)
        self.hint_menu("Suggest Move")
        if found is None:
            self.wait("document.querySelector('[data-dialog=no-board-hint]')?.checkVisibility()", "the no-hint dialog")
            dialog = self.studio.call("gameplay.no-board-hint-dialog", self.studio.call("gameplay.new", self.database()))
            expect(self.js("document.querySelector('[data-dialog=no-board-hint] h2').textContent") == dialog["title"],
                   "the no-hint dialog's title")
            self.click_button("[data-dialog=no-board-hint]", dialog["confirm-button-title"])
            self.wait("document.querySelector('[data-dialog=answer]')?.checkVisibility()", "the worked answer")
            expect(record["answer"] in self.js("document.querySelector('[data-dialog=answer]').textContent"),
                   "the answer shown")
            self.click_button("[data-dialog=answer]", "OK")
        else:
            on_page = sorted(int(i) for i in self.js(
                "[...document.querySelectorAll('[data-hint=conclusion]')].map(c => c.dataset.index)"))
            expect(on_page == sorted(found["conclusion"]), f"the empty board's hint {on_page}, the core's {found}")

        # Marks that leave one pair open in the first row of a block: the
        # smart hint must then be what suggest-move answers on these marks.
        solution = set(record["solution"])
        first_true = min(i for i in solution if i < n)
        for i in range(n):
            if i != first_true:
                self.click(f"[data-cell='{cell_of[i]}']")
        self.hint_menu("Suggest Move")
        text = "".join(m or "_" for m, _ in (self.board()[cell_of[i]] for i in range(total)))
        hint = self.studio.call("dorv-board-hints.suggest-move", titles, n, text)
        expect(hint is not None, "suggest-move finds a hint on these marks")
        drawn = self.board()
        for role in ("reason", "conclusion"):
            on_page = sorted(i for i in range(total) if drawn[cell_of[i]][1] == role)
            expect(on_page == sorted(hint[role]), f"{role} cells {on_page}, suggest-move says {hint[role]}")
        message = self.js("document.querySelector('[data-hint-message]').textContent")
        expect(hint["message"] in message, f"the hint's message shown: {message!r}")
        self.shoot("board-hint")

        # Solve: every TRUE cell of the solution to O.
        for i in sorted(solution):
            for _ in range(3):
                if self.js(f"document.querySelector(\"[data-cell='{cell_of[i]}']\")?.dataset.mark") == "O":
                    break
                if self.shown("[data-screen=congrats]"):
                    break
                self.click(f"[data-cell='{cell_of[i]}']")
        self.congrats()
        expect(self.studio.call("scaffold-dorv.solved-puzzle?", self.database(), puzzle), "the solve stored")
        self.click_button("[data-screen=congrats]", "Show Puzzle")
        self.screen("gameplay")
        expect(all(m in ("X", "O") for m, _ in self.board().values()), "the solved board shows every mark")
        self.back_to_library()
        self.moved_to_more_tab(puzzle, "Solved")
        self.toggle_perspective()
        self.bulk_hide()
        self.theme_menu()


class AndroidRoad(Road):
    """The settings panel switches to the grid app's olst edition on an
    Android host: a new session with that environment, whose library moves
    carry Android's updates, and whose Suggest Move reveals a cell of the
    solution instead of a smart hint."""
    app = "android"

    def walk(self):
        self.page.navigate(self.studio.url)
        self.screen("library")
        self.click("[data-action=settings]")
        self.js("""(() => { const f = document.querySelector('[data-settings] form');
                   f.elements.app.value = 'dorv'; f.elements.app.dispatchEvent(new Event('change'));
                   f.elements.edition.value = 'olst'; f.elements.platform.value = 'android'; })()""")
        self.click("[data-settings] button[type=submit]")
        self.wait("document.querySelector('[data-setup-label]')?.textContent.startsWith('dorv · olst · android')",
                  "the new session")
        self.screen("library")
        icons = self.js("[...document.querySelectorAll('[data-tab-bar] [data-icon]')].map(i => i.dataset.icon)")
        expect(all(i.startswith("baseline_") for i in icons), f"Android icon names in the tab bar: {icons}")
        kinds = self.js("[...document.querySelectorAll('[data-tab-page=\"0\"] [data-section-kind]')].map(s => s.dataset.sectionKind)")
        expect("perspectives" not in kinds, f"olst has no perspective switch: {kinds}")
        self.shoot("library")
        self.hide_one()
        puzzle = self.open_first_puzzle()
        self.wait("document.querySelector('[data-dialog]')?.checkVisibility()", "the story dialog")
        self.click_button("[data-dialog]", "OK")
        self.hint_menu("Suggest Move")
        revealed = self.js("[...document.querySelectorAll('[data-hint=conclusion]')].map(c => [Number(c.dataset.index), c.dataset.mark])")
        solution = self.studio.call("scaffold-dorv.puzzle", self.database(), puzzle)["solution"]
        expect(len(revealed) == 1 and revealed[0][1] == "O" and revealed[0][0] in solution,
               f"Suggest Move in olst reveals one TRUE cell of the solution: {revealed}")
        expect(self.studio.call("scaffold-dorv.has-smart-hints?") is False, "olst has no smart hints")
        self.back_to_library()
