"""Driving headless Chromium over its DevTools protocol on a pipe, with
Python's standard library only: the studio's browser test and
scripts/screenshots use it.

Chromium is started with --remote-debugging-pipe: it reads commands from
its fd 3 and writes answers and events to its fd 4, each message a JSON text
ended by a NUL byte. Browser.page() attaches to the first page, enables the
runtime and log domains, and keeps every console message and exception the
page reports (its console events, not the browser's standard error).

Everything waits for a condition with a deadline, never for a fixed time:
wait_for() polls a JavaScript expression until it is truthy.
"""

import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    """The chromium on PATH (or $CHROMIUM), or None."""
    explicit = os.environ.get("CHROMIUM")
    if explicit:
        return explicit if os.access(explicit, os.X_OK) else None
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class DevToolsError(Exception):
    pass


class Browser:
    def __init__(self, chromium, width=1400, height=980):
        self.profile = tempfile.mkdtemp(prefix="qz-studio-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def give_pipe_fds():  # in the child, before exec: fds 3 and 4
            a, b = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        args = [chromium, "--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--hide-scrollbars", "--mute-audio", "--force-color-profile=srgb",
                "--remote-debugging-pipe", f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium will not start as root with its sandbox
        args.append("about:blank")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, pass_fds=(3, 4), preexec_fn=give_pipe_fds)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 1
        self.answers = {}
        self.events = []
        self.console = []  # (level, text) of every console message and exception

    # -- the pipe --------------------------------------------------------
    def _send(self, method, params=None, session=None):
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.next_id += 1
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]
        return message["id"]

    def _read(self, deadline):
        """Reads what the browser has written, until the deadline; False
        when nothing came."""
        wait = max(0.0, deadline - time.monotonic())
        ready, _, _ = select.select([self.from_browser], [], [], wait)
        if not ready:
            return False
        chunk = os.read(self.from_browser, 1 << 20)
        if not chunk:
            raise DevToolsError("chromium closed its DevTools pipe")
        self.buffer += chunk
        while b"\0" in self.buffer:
            raw, self.buffer = self.buffer.split(b"\0", 1)
            message = json.loads(raw)
            if "id" in message:
                self.answers[message["id"]] = message
            else:
                self._event(message)
        return True

    def _event(self, message):
        self.events.append(message)
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(("error", "exception: " + text))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append((entry.get("level"), f"log ({entry.get('source')}): {entry.get('text')} {entry.get('url', '')}"))

    def command(self, method, params=None, session=None, timeout=30):
        ident = self._send(method, params, session)
        deadline = time.monotonic() + timeout
        while ident not in self.answers:
            if not self._read(deadline) and time.monotonic() >= deadline:
                raise DevToolsError(f"{method}: no answer in {timeout} s")
        answer = self.answers.pop(ident)
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        while self._read(deadline):
            pass

    def page(self, width=1400, height=980):
        """Attaches to the first page target and answers a Page whose
        viewport is width x height CSS pixels."""
        deadline = time.monotonic() + 30
        while True:
            targets = self.command("Target.getTargets")["targetInfos"]
            pages = [t for t in targets if t["type"] == "page"]
            if pages:
                break
            if time.monotonic() > deadline:
                raise DevToolsError("chromium shows no page")
            self.pump(0.05)
        session = self.command("Target.attachToTarget", {"targetId": pages[0]["targetId"], "flatten": True})["sessionId"]
        page = Page(self, session)
        page.command("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                            "deviceScaleFactor": 1, "mobile": False})
        return page

    def close(self):
        try:
            self._send("Browser.close")
            self.proc.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        for domain in ("Runtime", "Page", "Log"):
            self.command(f"{domain}.enable")

    def command(self, method, params=None, timeout=30):
        return self.browser.command(method, params, self.session, timeout)

    def navigate(self, url):
        self.command("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                    "awaitPromise": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError(f"{expression[:120]}: {details.get('exception', {}).get('description', details.get('text'))}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=20):
        """Polls the expression until it is truthy; answers its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"timed out waiting for {what} ({expression[:160]})")
            self.browser.pump(0.05)

    def settle(self, timeout=20):
        """Waits until the page has started, no reaction is pending (but
        one waiting for the player to answer a dialog) and nothing moves."""
        self.wait_for("document.body.dataset.ready === 'true' && "
                      "(!('busy' in document.body.dataset) || 'dialogOpen' in document.body.dataset) && "
                      "!document.getAnimations().some(a => a.playState === 'running')",
                      "the page to settle", timeout)

    def click(self, selector, what=None, button="left"):
        """Clicks the element's centre as a player touches it: the element
        must be shown, enabled and the one under that point. The right
        button stands for a long press."""
        found = self.evaluate(f"""(() => {{
          const el = document.querySelector({json.dumps(selector)});
          if (!el) return "missing";
          el.scrollIntoView({{block: "nearest", inline: "nearest"}});
          const r = el.getBoundingClientRect();
          if (!r.width || !r.height || !el.checkVisibility()) return "hidden";
          if (el.disabled) return "disabled";
          const x = r.left + r.width / 2, y = r.top + r.height / 2;
          const hit = document.elementFromPoint(x, y);
          if (!hit || !(hit === el || el.contains(hit))) return "covered by " + (hit ? hit.outerHTML.slice(0, 80) : "nothing");
          return [x, y];
        }})()""")
        if not isinstance(found, list):
            raise DevToolsError(f"cannot click {what or selector}: {found}")
        x, y = found
        buttons = {"left": 1, "right": 2}[button]
        self.command("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.command("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                                      "buttons": buttons if kind == "mousePressed" else 0,
                                                      "clickCount": 1})

    def type_text(self, selector, text, replace=False):
        """Touches the field and types the text, over what it holds when
        `replace` is true."""
        self.click(selector)
        if replace:
            self.evaluate(f"document.querySelector({json.dumps(selector)}).select()")
        self.command("Input.insertText", {"text": text})

    def screenshot(self, path, selector=None):
        params = {"format": "png"}
        if selector:
            box = self.evaluate(f"""(() => {{
              const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
              return {{x: r.left, y: r.top, width: r.width, height: r.height}};
            }})()""")
            params["clip"] = {**box, "scale": 1}
        data = self.command("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def errors(self):
        """Every console error and exception the page reported."""
        return [text for level, text in self.browser.console if level == "error"]
