#!/usr/bin/env python3
"""The Windows program as its user meets it, under Wine on a private Xvfb:
each case has a Wine prefix and a display of its own, starts the real
manevr.exe, drives it from outside with window messages (window_driver.exe,
a console program in the same prefix) and real keys (xdotool), and checks
its exit code.

    window_test.py --wine WINE --wineserver WINESERVER --template PREFIX --program manevr.exe
                   --driver window_driver.exe --fatal-probe ORBIT.CALC.exe
                   --form-tests win32_form_tests.exe --work DIR CASE

The expectations of the layout are the window's written-down controls
(tests/support/expected_form1.h, kControls), read from there, scaled by DPI/96.
"""

import argparse
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from real_display import XDisplay  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED_FORM1 = os.path.join(HERE, "..", "..", "support", "expected_form1.h")
CLASSES = {"ckLabel": "Static", "ckEdit": "Edit", "ckRadioButton": "Button", "ckButton": "Button"}

INITIAL_EARTH = [  # the press with the initial texts on Earth, in the order of the command
    ("Edit3", "6371"), ("Edit4", "398560"), ("Edit18", "1.8001"), ("Edit16", "59.9453"), ("Edit15", "0"),
    ("Edit7", "7848.039"), ("Edit8", "7788.0929"), ("Edit9", "59.9453"), ("Edit5", "30.0301"),
    ("Edit6", "29.9152"), ("Edit10", "2620.4405"), ("Edit11", "0.7279"), ("Edit12", "0.0303"),
]
# Wine's address space without randomisation, as cmake/wine_run.sh runs it:
# else the loader's heap lands on the shared user data now and then, and
# Wine ends before the program starts.
WINE_LAYOUT = ["setarch", "-R"]
# The files of a Wine prefix that are Windows modules: loaded, never written
# (the prefix is made anew when Wine changes, cmake/wine.cmake).
PREFIX_MODULES = (".dll", ".exe", ".drv", ".sys", ".ocx", ".cpl", ".acm", ".ax", ".tlb", ".ds", ".msstyles")
FOCUS_ORDER = ["Edit1", "Edit2", "RadioButton1", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Button1",
               "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15", "Edit16", "Edit17", "Edit18"]
STYLE_FRAME = 0x00CF0000  # WS_OVERLAPPEDWINDOW: caption, system menu, sizing frame, minimise and maximise boxes
STYLE_HSCROLL, STYLE_VSCROLL = 0x00100000, 0x00200000
STYLE_VISIBLE = 0x10000000
WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x00000080, 0x00040000
SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE, SC_RESTORE = 0xF020, 0xF030, 0xF060, 0xF120


def scaled(value, dpi):
    """A length of the layout at that density, rounded half up as MulDiv rounds."""
    return (value * dpi + 48) // 96


def expected_layout():
    """The rows of kControls: name, kind, left, top, width, height, text, spoken name."""
    source = open(EXPECTED_FORM1, encoding="utf-8").read()
    table = re.search(r"kControls\[\] = \{\n(.*?)\n\};", source, re.S).group(1)
    row = re.compile(r'\{"(\w+)", (\w+), (\d+), (\d+), (\d+), (\d+), (nullptr|"[^"]*"), (nullptr|"[^"]*")\}')
    rows = []
    for match in row.finditer(table):
        name, kind, left, top, width, height, text, spoken = match.groups()
        unquote = lambda value: None if value == "nullptr" else value[1:-1]  # noqa: E731
        rows.append(dict(name=name, kind=kind, left=int(left), top=int(top), width=int(width), height=int(height),
                         text=unquote(text), spoken=unquote(spoken)))
    assert len(rows) == 50, f"read {len(rows)} rows of the written-down controls"
    return rows


class Failures:
    def __init__(self):
        self.messages = []
        self.checked = 0

    def check(self, condition, message):
        self.checked += 1
        if not condition:
            self.messages.append(message)
            print("FAIL:", message, flush=True)

    def equal(self, actual, expected, what):
        self.check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


class Session:
    """A Wine prefix, an Xvfb with Wine's virtual desktop on it and a Wine
    server for the length of one case, with scratch home and runtime folders
    in which nothing may be left. Used in a `with`, it is closed whatever
    happens, and what was found stays in its failures."""

    def __init__(self, args, name, dpi=96, size=(1600, 1200), shell=False):
        self.args = args
        self.dpi = dpi
        self.shell = shell
        self.root = os.path.join(args.work, name)
        shutil.rmtree(self.root, ignore_errors=True)
        self.prefix = os.path.join(self.root, "prefix")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.children = []
        self.display = XDisplay(self._start, *size)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home, "USER": os.environ.get("USER", "root"),
            "LANG": "C.UTF-8", "DISPLAY": self.display.name, "WINEPREFIX": self.prefix, "WINEDEBUG": "-all",
            "WINEARCH": "win64", "DBUS_SESSION_BUS_ADDRESS": "disabled:", "XDG_CACHE_HOME": os.path.join(self.prefix, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.prefix, "config"), "XDG_DATA_HOME": os.path.join(self.prefix, "data"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            # No TMPDIR: Debian 13's Wine 10 aborts at start-up ("free():
            # invalid pointer") whenever it is set, whatever its value.
            "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree=d;mshtml=d",
        }
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.failures = Failures()
        try:
            self._make_prefix(size)
            # Up before any Wine program, so that none starts a server of its
            # own that would hold on to the streams of the program's caller.
            subprocess.run([args.wineserver, "-p"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
            # The virtual desktop comes up with the first program that needs
            # it; two programs starting at once may wait on each other for it.
            self.drive("window", 0, check=False)
        except BaseException:
            self.close()
            raise

    def _start(self, command, **options):
        child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, **options)
        self.children.append(child)
        return child

    def _wine(self, *command, check=True, timeout=120):
        """Runs a Wine program to its end."""
        result = self._run_wine(command, timeout)
        if check and result.returncode != 0:
            raise AssertionError(f"wine {' '.join(command)} ended with {result.returncode}: {result.stdout[-500:]!r};"
                                 f" Wine said {result.stderr[-1000:]!r}")
        return result

    def _run_wine(self, command, timeout):
        # The streams go through files, not pipes: a Wine process that the
        # program starts (the desktop's explorer) keeps the streams it
        # inherited open for as long as it runs.
        with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
            result = subprocess.run([*WINE_LAYOUT, self.args.wine, *command], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=output, stderr=errors, timeout=timeout)
            output.seek(0)
            errors.seek(0)
            result.stdout, result.stderr = output.read(), errors.read()
        return result

    def _make_prefix(self, size):
        # A copy of the build's template prefix, which Wine made once at
        # build time and in which no Wine runs, so that nothing changes in
        # it while it is copied.
        # Its modules, most of its 700 MB, are linked rather than copied:
        # Wine loads them and never writes them, while everything it does
        # write (the registry, ini files) is a copy of the case's own.
        def link_modules(source, target):
            if source.lower().endswith(PREFIX_MODULES):
                os.link(source, target)
            else:
                shutil.copy2(source, target)
        shutil.copytree(self.args.template, self.prefix, symlinks=True, ignore=shutil.ignore_patterns("wineserver"),
                        copy_function=link_modules)
        width, height = size
        settings = [
            (r"HKCU\Software\Wine\Explorer", "Desktop", "REG_SZ", "Default"),
            (r"HKCU\Software\Wine\Explorer\Desktops", "Default", "REG_SZ", f"{width}x{height}"),
            (r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(self.dpi)),
            (r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts", "LogPixels", "REG_DWORD",
             str(self.dpi)),
            (r"HKCU\Control Panel\International", "sDecimal", "REG_SZ", "."),
        ]
        if self.shell:  # the virtual desktop with Wine's taskbar
            settings.append((r"HKCU\Software\Wine\Explorer\Desktops\Default", "EnableShell", "REG_DWORD", "1"))
        for key, value, kind, data in settings:
            self._wine("reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f")
        subprocess.run([self.args.wineserver, "-w"], env=self.env, timeout=120)

    def start(self, *arguments, program=None):
        """Starts the program (through `start` with its options when given)."""
        program = program or self.args.program
        command = ["start", "/wait", *arguments, "/unix", program] if arguments else [program]
        return subprocess.Popen([*WINE_LAYOUT, self.args.wine, *command], env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def drive(self, *command, check=True):
        result = self._wine(self.args.driver, *[str(part) for part in command], check=check)
        output = result.stdout.decode("utf-8")
        if check:
            return json.loads(output)
        return json.loads(output) if output.strip() else {}

    def keys(self, *names):
        for name in names:
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=self.env, check=True)
            time.sleep(0.15)

    def click_at(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True)
        time.sleep(0.3)

    def screenshot(self, name):
        """Keeps the desktop as screenshots/NAME.bmp beside the cases' folders."""
        folder = os.path.join(self.args.work, "screenshots")
        os.makedirs(folder, exist_ok=True)
        written = self.drive("screenshot", "Z:" + os.path.join(folder, name + ".bmp").replace("/", "\\"))
        self.failures.check(written.get("written"), f"screenshot {name}")

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        subprocess.run([self.args.wineserver, "-k"], env=self.env, timeout=60)
        for child in self.children:
            if child.poll() is None:
                child.terminate()
            try:
                child.wait(timeout=20)
            except subprocess.TimeoutExpired:
                child.kill()
        try:
            self.display.close()
        except Exception:
            pass  # its server is gone already
        self._remove_server_folder()
        # Outside the prefix nothing.
        self.failures.equal(sorted(os.listdir(self.home)), [], "written into the home folder")
        self.failures.equal(sorted(os.listdir(self.env["XDG_RUNTIME_DIR"])), [], "written into the runtime folder")

    def _remove_server_folder(self):
        """Debian's Wine keeps a server's sockets in the system's temporary
        folder, in wine-XXXXXX/server-DEV-INODE after the prefix's device and
        inode, and leaves them there when the server ends."""
        prefix = os.stat(self.prefix)
        pattern = os.path.join(tempfile.gettempdir(), "wine-*", f"server-{prefix.st_dev:x}-{prefix.st_ino:x}")
        for folder in glob.glob(pattern):
            shutil.rmtree(folder, ignore_errors=True)
            try:
                os.rmdir(os.path.dirname(folder))
            except OSError:
                pass  # other servers' sockets are in it too


class Window:
    """The running program's main window and its controls by name."""

    def __init__(self, session, process):
        self.session = session
        self.process = process
        self.info = session.drive("window", 60, check=False)
        if "hwnd" not in self.info:
            raise AssertionError(f"the program did not open its window ({self.info}); exit code {process.poll()}")
        self.hwnd = self.info["hwnd"]
        self.pid = self.info["pid"]
        self.layout = expected_layout()
        self.refresh()

    def refresh(self):
        self.controls = self.session.drive("controls", self.hwnd)
        self.by_name = {}
        dpi = self.session.dpi
        for row in self.layout:
            place = [scaled(row["left"], dpi), scaled(row["top"], dpi)]
            for control in self.controls:
                if control["rect"][:2] == place and control["class"].lower() == CLASSES[row["kind"]].lower():
                    self.by_name[row["name"]] = control
        return self

    def text(self, name):
        return self.refresh().by_name[name]["text"]

    def set(self, name, text):
        self.session.drive("set", self.by_name[name]["hwnd"], text)

    def click(self, name):
        self.session.drive("click", self.by_name[name]["hwnd"])

    def press(self):
        """Clicks Button1 and waits until the command has run: a box is up or a field changed.

        The click is posted, and the program answers a later WM_GETTEXT
        before it takes a posted message, so only a change shows that the
        command ran; a press that changes nothing costs the whole wait."""
        before = {name: control["text"] for name, control in self.refresh().by_name.items()}
        self.click("Button1")
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            now = {name: control["text"] for name, control in self.refresh().by_name.items()}
            if now != before or "hwnd" in self.session.drive("box", self.pid, 1, check=False):
                return

    def box(self):
        return self.session.drive("box", self.pid, 30)

    def ok(self, box):
        self.session.drive("ok", box["hwnd"])

    def settled(self, probe, expected, seconds=10):
        """probe() once it gives expected, or its last answer after that many
        seconds: real keys reach the program through the X server, a while
        after xdotool has sent them."""
        deadline = time.monotonic() + seconds
        value = probe()
        while value != expected and time.monotonic() < deadline:
            time.sleep(0.1)
            value = probe()
        return value

    def checked(self):
        return [name for name, control in self.refresh().by_name.items() if control["checked"]]

    def focused(self):
        focus = self.session.drive("window", 10)["focus"]
        return next((name for name, control in self.refresh().by_name.items() if control["hwnd"] == focus), focus)

    def name_of(self, hwnd):
        return next((name for name, control in self.by_name.items() if control["hwnd"] == hwnd), hwnd)

    def screen_point(self, name, dx, dy):
        """A point of a control on the screen, dx, dy from its top left."""
        frame, client = self.session.drive("window", 10)["frame"], self.info["client"]
        border = (frame[2] - client[2]) // 2
        title = frame[3] - client[3] - border
        rect = self.by_name[name]["rect"]
        return frame[0] + border + rect[0] + dx, frame[1] + title + rect[1] + dy

    def close(self, expected_code=0):
        self.session.drive("close", self.hwnd)
        code = self.process.wait(timeout=60)
        self.session.failures.equal(code, expected_code, "exit code")


def check_layout(session, window):
    f = session.failures
    dpi = session.dpi
    scale = dpi / 96
    info = window.info
    f.equal(info["caption"], "Ведрикс  !!!!!!!!", "caption")
    f.equal(info["dpi"], session.dpi, "the window's DPI")
    f.equal(info["client"][2:], [scaled(675, dpi), scaled(418, dpi)], "client area")
    f.equal(info["frame"][:2], [scaled(65, dpi), scaled(105, dpi)], "frame's top left")
    f.check(info["style"] & STYLE_FRAME == STYLE_FRAME, f"default frame: style {info['style']:#x}")
    f.check(info["style"] & (STYLE_HSCROLL | STYLE_VSCROLL) == 0, "no scroll bars at the laid-out size")
    f.equal(info["face"], 1, "client area in the colour of button faces")
    f.equal(len(window.controls), 50, "controls")
    labels = []
    for row in window.layout:
        control = window.by_name.get(row["name"])
        f.check(control is not None, f"{row['name']} at its place {row['left']},{row['top']} x{scale}")
        if control is None:
            continue
        rect = control["rect"]
        if row["width"]:
            f.equal(rect[2:], [scaled(row["width"], dpi), scaled(row["height"], dpi)], f"{row['name']} size")
        else:
            labels.append((row["name"], rect))
        if row["text"] is not None:
            f.equal(control["text"], row["text"], f"{row['name']} text")
        if row["kind"] == "ckEdit":
            spoken = row["spoken"]
            f.equal(control["name"], spoken, f"{row['name']} named for screen readers")
        elif row["kind"] in ("ckRadioButton", "ckButton"):
            f.equal(control["name"], control["text"], f"{row['name']} named by its caption")
        f.equal(control["checked"], row["name"] == "RadioButton1", f"{row['name']} checked")
    # Labels take their caption's size in the window's font: clear of every
    # other control, inside the client area, as high as the font.
    client = info["client"]
    heights = {rect[3] for _, rect in labels}
    f.check(len(heights) == 1 and 11 * scale <= heights.pop() <= 15 * scale, f"label heights {sorted({r[3] for _, r in labels})}")
    for name, rect in labels:
        f.check(rect[2] > 0 and rect[0] + rect[2] <= client[2] and rect[1] + rect[3] <= client[3], f"{name} inside")
        for control in window.controls:
            other = control["rect"]
            if control["hwnd"] == window.by_name[name]["hwnd"]:
                continue
            overlap = rect[0] < other[0] + other[2] and other[0] < rect[0] + rect[2] and \
                rect[1] < other[1] + other[3] and other[1] < rect[1] + rect[3]
            f.check(not overlap, f"{name} {rect} overlaps {window.name_of(control['hwnd'])} {other}")
    # The Moon's button lies on top of the Earth's.
    order = [control["hwnd"] for control in window.controls]
    f.check(order.index(window.by_name["RadioButton10"]["hwnd"]) < order.index(window.by_name["RadioButton1"]["hwnd"]),
            "RadioButton10 above RadioButton1 in z-order")
    f.equal(window.focused(), "Edit1", "focus at start")
    # Form2 exists and is never shown; the application window carries the title.
    windows = {w["class"]: w for w in info["windows"]}
    f.check("TForm2" in windows and not windows["TForm2"]["visible"], f"Form2 hidden: {windows.get('TForm2')}")
    f.equal(windows.get("TForm2", {}).get("text"), "Form2", "Form2 caption")
    check_application_window(f, info)
    f.equal(sorted(w["class"] for w in info["windows"] if w["visible"]), ["TApplication", "TForm1"], "visible windows")


def check_application_window(f, info):
    """The application window carries the title and the one taskbar button
    of the process; the forms are owned by it and have none."""
    windows = {w["class"]: w for w in info["windows"]}
    application = windows.get("TApplication", {})
    f.equal(application.get("text"), "manevr", "application title")
    f.check(application.get("visible") and application.get("rect", [0, 0, 1, 1])[2:] == [0, 0],
            f"application window shown, of no size: {application}")
    f.check(application.get("exstyle", 0) & WS_EX_APPWINDOW, "the application window is an application's window")
    for form in ("TForm1", "TForm2"):
        f.equal(windows.get(form, {}).get("owner"), application.get("hwnd"), f"{form} owned by the application window")
    # The rule by which the taskbar and Alt+Tab list a window.
    listed = [w["class"] for w in info["windows"] if w["visible"] and not w["exstyle"] & WS_EX_TOOLWINDOW and
              (w["owner"] == 0 or w["exstyle"] & WS_EX_APPWINDOW)]
    f.equal(listed, ["TApplication"], "windows with a taskbar button")


def case_layout(args, dpi):
    with Session(args, f"layout-{dpi}", dpi=dpi) as session:
        window = Window(session, session.start())
        check_layout(session, window)
        window.press()
        session.screenshot(f"manevr-window-{dpi}")
        icon = session.drive("icon", args.program)
        session.failures.check({16, 24, 32, 48, 256} <= set(icon["sizes"]), f"MAINICON sizes {icon['sizes']}")
        manifest = icon["manifest"]
        session.failures.check("<dpiAwareness" in manifest and "PerMonitorV2" in manifest, "per-monitor-v2 manifest")
        session.failures.check('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in manifest,
                               "common controls 6 in the manifest")
        window.close()
    return session.failures


FAILING_INPUTS = [  # field, text, the box's text
    ("Edit13", "abc", "'abc' is not a valid floating point value."),
    ("Edit1", "", "'' is not a valid floating point value."),
    ("Edit2", " 12x ", "' 12x ' is not a valid floating point value."),
    ("Edit17", "0", "Floating point division by zero."),
    ("Edit1", "-7000", "Invalid floating point operation."),
    ("Edit17", "-0.0001", "Floating point overflow."),
]


def check_box(session, box, text, caption="manevr"):
    f = session.failures
    f.equal(box.get("text"), text, "box text")
    f.equal(box.get("caption"), caption, "box caption")
    f.equal([b["text"] for b in box.get("buttons", [])], ["OK"], "box buttons")
    f.check(box.get("icon") and box.get("red", 0) > 0.5, f"stop icon (red share {box.get('red')})")
    frame, work = box.get("frame", [0, 0, 0, 0]), box.get("work", [0, 0, 0, 0])
    f.check(frame[0] >= work[0] and frame[1] >= work[1] and frame[0] + frame[2] <= work[0] + work[2] and
            frame[1] + frame[3] <= work[1] + work[3], f"box {frame} inside the work area {work}")


def case_press(args):
    with Session(args, "press") as session:
        f = session.failures
        window = Window(session, session.start())
        window.press()
        for name, text in INITIAL_EARTH:
            f.equal(window.text(name), text, f"{name} after a press")
        for name, text, shown in FAILING_INPUTS:
            kept = window.text(name)
            window.set(name, text)
            focus = window.focused()
            window.press()
            box = window.box()
            if text == "abc":
                session.screenshot("manevr-box")
            check_box(session, box, shown)
            f.equal(box.get("ownerClass"), "TApplication", "box owned by the application window")
            f.equal(box.get("formEnabled"), False, "main window disabled while the box is open")
            window.ok(box)
            f.equal(window.session.drive("window", 10)["active"], window.hwnd, "main window active again")
            f.equal(window.focused(), focus, "focus back where it was")
            window.set(name, kept)
            window.set("Edit18", "")
            window.press()
            f.equal(window.text("Edit18"), "1.8001", f"the window usable again after {text!r}")
        # A failure while a field holds the mouse (a selection being dragged):
        # the field lets go before the box opens.
        window.set("Edit13", "abc")
        subprocess.run(["xdotool", "mousemove", *map(str, window.screen_point("Edit9", 30, 10)), "mousedown", "1"],
                       env=session.env, check=True)
        f.equal(window.settled(lambda: window.name_of(session.drive("window", 10)["capture"]), "Edit9"), "Edit9",
                "the field holds the mouse")
        window.press()
        box = window.box()
        f.check(session.drive("window", 10)["capture"] != window.by_name["Edit9"]["hwnd"],
                "the field let go of the mouse for the box")
        subprocess.run(["xdotool", "mouseup", "1"], env=session.env, check=True)
        window.ok(box)
        window.set("Edit13", "52")
        # Writes before a failure stay: the Moon's radius and parameter, old results.
        window.click("RadioButton10")
        window.set("Edit18", "old")
        window.set("Edit12", "old")
        window.set("Edit1", "")
        window.press()
        box = window.box()
        window.ok(box)
        for name, text in [("Edit3", "1737.4"), ("Edit4", "4903.92"), ("Edit18", "old"), ("Edit12", "old")]:
            f.equal(window.text(name), text, f"{name} after a failure at Edit1")
        f.equal(window.refresh().by_name["RadioButton1"]["checked"], False, "Earth unchecked by the Moon")
        # A message of 30,000 characters: the box stays on the screen, its OK there.
        window.set("Edit1", " ".join(["1"] * 15000))
        window.press()
        box = window.box()
        f.check(box.get("text", "").startswith("'1 1 1") and box.get("text", "").endswith(
            "1 1' is not a valid floating point value.") and "\u2026" in box.get("text", ""),
            f"long message elided in the middle: {box.get('text', '')[:40]!r}...")
        check_box(session, box, box.get("text"))
        session.screenshot("manevr-box-long")
        window.ok(box)
        window.close()
    return session.failures


def case_separator(args):
    with Session(args, "separator") as session:
        f = session.failures
        window = Window(session, session.start())
        session.drive("decimal", ",")
        window.press()
        f.equal(window.text("Edit18"), "1,8001", "propellant with a decimal comma")
        f.equal(window.text("Edit10"), "2620,4405", "transfer time with a decimal comma")
        window.set("Edit1", "1737.4")
        window.press()
        box = window.box()
        check_box(session, box, "'1737.4' is not a valid floating point value.")
        window.ok(box)
        window.set("Edit1", "100,5")
        window.press()
        # sqrt(398560e9 / 6471500) = 7847.73586..., the first orbit's speed at 100.5 km.
        f.equal(window.text("Edit7"), "7847,7359", "a comma input accepted")
        session.drive("decimal", ".")
        window.set("Edit1", "100")
        window.press()
        f.equal(window.text("Edit18"), "1.8001", "back to the decimal point")
        window.close()
    return session.failures


def case_keyboard(args):
    with Session(args, "keyboard") as session:
        f = session.failures
        window = Window(session, session.start())
        session.click_at(*window.screen_point("Edit1", 50, 10))  # X focus into the desktop, Edit1 keeps the focus
        walk = [window.focused()]
        for expected in FOCUS_ORDER[1:] + ["Edit1"]:
            session.keys("Tab")
            walk.append(window.settled(window.focused, expected))
        f.equal(walk, FOCUS_ORDER + ["Edit1"], "focus order by Tab")
        session.keys("shift+Tab")
        f.equal(window.settled(window.focused, "Edit18"), "Edit18", "Shift+Tab backwards")
        # Enter in a field and Esc press nothing.
        session.click_at(*window.screen_point("Edit1", 50, 10))
        window.settled(window.focused, "Edit1")
        session.keys("Return", "KP_Enter", "Escape")
        time.sleep(0.5)
        f.equal(window.text("Edit3"), "", "Enter and Esc in a field pressed nothing")
        f.equal(window.session.drive("window", 10)["caption"], "Ведрикс  !!!!!!!!", "window still open after Esc")
        # Enter and Space on the button press it.
        for expected in FOCUS_ORDER[1:FOCUS_ORDER.index("Button1") + 1]:
            session.keys("Tab")
            window.settled(window.focused, expected)
        f.equal(window.focused(), "Button1", "Button1 reached by Tab")
        session.keys("Return")
        f.equal(window.settled(lambda: window.text("Edit3"), "6371"), "6371", "Enter on Button1 pressed it")
        window.set("Edit3", "")
        session.keys("space")
        f.equal(window.settled(lambda: window.text("Edit3"), "6371"), "6371", "Space on Button1 pressed it")
        # One group: the mouse on the Moon, which lies over the Earth's right end.
        session.click_at(*window.screen_point("RadioButton10", 20, 8))
        f.equal(window.settled(window.checked, ["RadioButton10"]), ["RadioButton10"], "checked after a click on the Moon")
        session.click_at(*window.screen_point("RadioButton1", 8, 8))
        f.equal(window.settled(window.checked, ["RadioButton1"]), ["RadioButton1"], "checked after a click on the Earth")
        # The arrow keys go round the bodies in screen order: Down and Right
        # to the next (the Moon beside the Earth), Up and Left to the
        # previous, Mercury and Pluto next to each other at the ends.
        for key, name in [("Down", "RadioButton10"), ("Down", "RadioButton3"), ("Up", "RadioButton10"),
                          ("Left", "RadioButton1"), ("Right", "RadioButton10"), ("Left", "RadioButton1"),
                          ("Up", "RadioButton5"), ("Left", "RadioButton6"), ("Up", "RadioButton9"),
                          ("Right", "RadioButton6"), ("Left", "RadioButton9"), ("Down", "RadioButton6"),
                          ("Down", "RadioButton5")]:
            session.keys(key)
            state = window.settled(lambda: (window.focused(), window.checked()), (name, [name]))
            f.equal(state, (name, [name]), f"after {key} to {name}")
        # Tab leaves the group from the one checked, its one stop.
        session.keys("Tab")
        f.equal(window.settled(window.focused, "Edit10"), "Edit10", "Tab from the checked Венера")
        session.keys("shift+Tab")
        f.equal(window.settled(window.focused, "RadioButton5"), "RadioButton5", "Shift+Tab back to Венера")
        session.click_at(*window.screen_point("RadioButton10", 20, 8))
        window.settled(window.checked, ["RadioButton10"])
        session.click_at(*window.screen_point("Edit9", 50, 10))
        walk = [window.settled(window.focused, "Edit9")]
        for expected in ["RadioButton10", "Edit10"]:
            session.keys("Tab")
            walk.append(window.settled(window.focused, expected))
        f.equal(walk, ["Edit9", "RadioButton10", "Edit10"], "only the checked body is a tab stop")
        window.close()
    return session.failures


def application_state(window):
    """What minimising and restoring change: the application window's state,
    the form's, the active window and the focused control."""
    info = window.session.drive("window", 10)
    application = next(w for w in info["windows"] if w["class"] == "TApplication")
    return dict(iconic=application["iconic"], visible=info["visible"], maximized=info["maximized"],
                active=info["active"] == window.hwnd, focus=window.name_of(info["focus"]))


def application_window(window):
    return next(w["hwnd"] for w in window.info["windows"] if w["class"] == "TApplication")


def check_minimise_and_restore(session, window, maximized, focus):
    """The form's minimise box minimises the application, and the taskbar's
    restore brings the form back as it was, active, its focus where it was."""
    f = session.failures
    hidden = dict(iconic=True, visible=False, maximized=maximized, active=False, focus=focus)
    hidden_keys = ("iconic", "visible")
    session.drive("syscommand", window.hwnd, SC_MINIMIZE)
    state = window.settled(lambda: {k: application_state(window)[k] for k in hidden_keys},
                           {k: hidden[k] for k in hidden_keys})
    f.equal(state, {k: hidden[k] for k in hidden_keys}, f"minimised from {'maximised' if maximized else 'normal'}")
    session.drive("syscommand", application_window(window), SC_RESTORE)
    shown = dict(iconic=False, visible=True, maximized=maximized, active=True, focus=focus)
    f.equal(window.settled(lambda: application_state(window), shown), shown,
            f"restored to {'maximised' if maximized else 'normal'}")


def case_startup(args):
    with Session(args, "startup") as session:
        f = session.failures
        window = Window(session, session.start("/max"))
        f.check(window.info["maximized"], "start /max opens maximised")
        f.equal(window.by_name["Edit18"]["rect"], [208, 384, 105, 21], "controls keep their places when maximised")
        check_application_window(f, window.info)
        window.close()
        # Started minimised, the application is: its window iconic, the form
        # hidden until the application is restored.
        process = session.start("/min")
        window = Window(session, process)
        f.equal({k: application_state(window)[k] for k in ("iconic", "visible")}, dict(iconic=True, visible=False),
                "start /min minimises the application")
        session.drive("syscommand", application_window(window), SC_RESTORE)
        shown = dict(iconic=False, visible=True, maximized=False, active=True, focus="Edit1")
        f.equal(window.settled(lambda: application_state(window), shown), shown, "restored after start /min")
        # The taskbar button's Close closes the form and ends the program.
        session.drive("syscommand", application_window(window), SC_CLOSE)
        f.equal(process.wait(timeout=60), 0, "exit code after Close on the application window")
        # Minimised and restored, normal and maximised, the focus kept.
        window = Window(session, session.start())
        session.click_at(*window.screen_point("Edit2", 50, 10))
        f.equal(window.settled(window.focused, "Edit2"), "Edit2", "focus on Edit2 by a click")
        check_minimise_and_restore(session, window, False, "Edit2")
        session.drive("syscommand", window.hwnd, SC_MAXIMIZE)
        f.check(window.settled(lambda: application_state(window)["maximized"], True), "maximised")
        check_minimise_and_restore(session, window, True, "Edit2")
        window.close()
        # The last-resort box, after an ordinary one, ends the process with 1.
        probe = session.start(program=args.fatal_probe)
        first = session.drive("box", 0, 60, check=False)
        check_box(session, first, "Floating point overflow.", caption="Orbit")
        session.drive("ok", first["hwnd"])
        last = session.drive("box", 0, 30, check=False)
        f.equal(last.get("caption"), "Application Error", "last-resort caption")
        f.check(re.fullmatch(r"Exception EConvertError in module ORBIT\.CALC\.exe at [0-9A-F]{16}\.\n"
                             r"'x' is not a valid floating point value\.", last.get("text", "")) is not None,
                f"last-resort text {last.get('text')!r}")
        check_box(session, last, last.get("text"), caption="Application Error")
        f.equal(last.get("owner"), 0, "the last-resort box has no owner")
        session.drive("ok", last["hwnd"])
        f.equal(probe.wait(timeout=60), 1, "exit code after the last-resort box")
    return session.failures


def case_taskbar(args):
    with Session(args, "taskbar", shell=True) as session:
        f = session.failures
        window = Window(session, session.start())
        application = application_window(window)

        def buttons():
            """The windows of the taskbar's shown buttons (each button's id
            is its window's handle; the start button's is 0), with the place
            of the first."""
            tray = session.drive("tray")
            shown = [b for b in tray["children"] if b["style"] & STYLE_VISIBLE and b["id"] != 0]
            return [b["id"] for b in shown], (tray["rect"], shown[0]["rect"]) if shown else None

        f.equal(window.settled(lambda: buttons()[0], [application]), [application], "the one taskbar button")
        session.screenshot("manevr-taskbar")
        # Minimised by the form's box, restored by a click on the button.
        session.drive("syscommand", window.hwnd, SC_MINIMIZE)
        f.equal(window.settled(lambda: application_state(window)["visible"], False), False, "minimised")
        f.equal(buttons()[0], [application], "the button stays while minimised")
        tray_rect, button = buttons()[1]
        session.click_at(tray_rect[0] + button[0] + button[2] // 2, tray_rect[1] + button[1] + button[3] // 2)
        shown = dict(iconic=False, visible=True, maximized=False, active=True, focus="Edit1")
        f.equal(window.settled(lambda: application_state(window), shown), shown, "restored by the taskbar button")
        window.close()
    return session.failures


def case_small_screen(args):
    """At 192 DPI the frame of 1366 by 890 pixels and more does not fit a
    screen of 1024 by 768: it opens inside the work area and scrolls."""
    with Session(args, "small-screen", dpi=192, size=(1024, 768)) as session:
        f = session.failures
        window = Window(session, session.start())
        frame, work = window.info["frame"], window.info["work"]
        f.check(frame[0] >= work[0] and frame[1] >= work[1] and frame[0] + frame[2] <= work[0] + work[2] and
                frame[1] + frame[3] <= work[1] + work[3], f"frame {frame} inside the work area {work}")
        f.check(window.info["style"] & (STYLE_HSCROLL | STYLE_VSCROLL) == STYLE_HSCROLL | STYLE_VSCROLL,
                "scroll bars on a window smaller than the layout")
        f.equal(window.by_name["Edit18"]["rect"], [416, 768, 210, 42], "Edit18 at its scaled place, unscrolled")
        window.close()
    return session.failures


def case_form_tests(args):
    """The in-process tests of the forms, which need a display of their own too."""
    with Session(args, "form-tests") as session:
        f = session.failures
        result = session._wine(args.form_tests, check=False, timeout=300)
        output = result.stdout.decode("utf-8", "replace")
        print(output)
        f.equal(result.returncode, 0, "exit code of the form tests")
        f.check("[  PASSED  ]" in output and "FAILED" not in output, "every form test ran and passed")
    return session.failures


CASES = {
    "form_tests": case_form_tests,
    "small_screen": case_small_screen,
    "layout96": lambda args: case_layout(args, 96),
    "layout144": lambda args: case_layout(args, 144),
    "layout192": lambda args: case_layout(args, 192),
    "press": case_press,
    "separator": case_separator,
    "keyboard": case_keyboard,
    "startup": case_startup,
    "taskbar": case_taskbar,
}


def main():
    # Ended from outside (a test's time limit), a case still ends its Wine
    # server and display on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
    parser = argparse.ArgumentParser()
    for option in ("--wine", "--wineserver", "--template", "--program", "--driver", "--fatal-probe", "--form-tests",
                   "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    for option in ("template", "program", "driver", "fatal_probe", "form_tests", "work"):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    for tool in ("Xvfb", "xdotool", "setarch"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing", file=sys.stderr)
            return 1
    failures = CASES[args.case](args)
    if failures.messages:
        print(f"{len(failures.messages)} of {failures.checked} checks failed", file=sys.stderr)
        return 1
    print(f"passed: {failures.checked} checks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
