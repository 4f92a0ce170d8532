#!/usr/bin/python3
"""The built program at the edges of real desktops, each case on an X display
of its own (Xvfb, with the screen size the case needs) and without a window
manager, so that what the X server reports is what the program asked for.

Screens: the error box and the window stay within the screen at scale factors
1 and 2 and on small screens, the box's OK button closes it when clicked
with the mouse, a click on the right end of each body button's rectangle
checks it, and screenshots at scales 1, 1.5 and 2 are kept. The program is
found and worked through the accessibility bus, so this class runs inside a
D-Bus session of its own:
    dbus-run-session -- /usr/bin/python3 desktop_edges_test.py --program build/gcc/ui/manevr \\
        --screenshots DIR Screens
Session: started with no session bus announced, no runtime directory and a
scratch home and temporary folder, the program leaves no process and no file
behind; with no display it ends with one line on standard error and exit
code 1. Needs no D-Bus session:
    /usr/bin/python3 desktop_edges_test.py --program build/gcc/ui/manevr Session
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

from Xlib import Xatom

# The real displays' harness, shared with the Windows program's tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from real_display import WAIT_SECONDS, XDisplay, child_with, descendant_with, descendants, wait_for

CAPTION = "Ведрикс  !!!!!!!!"
BOX_CAPTION = "manevr"  # the application title, made of the file name
NOT_A_NUMBER = "' is not a valid floating point value."

# The layout's frame (65,105 683x445) less the frame of its home platform:
# the client area that the X server shows where no window manager adds one.
LAID_OUT_CLIENT = (65, 105, 675, 418)

# The body buttons' rectangles in the client area, in stored order: a later
# one lies on top of an earlier one.
BODY_BUTTONS = [("Земля", 496, 64, 113, 17), ("Юпитер", 496, 96, 113, 17), ("Марс", 496, 80, 113, 17),
                ("Сатурн", 496, 112, 113, 17), ("Венера", 495, 48, 113, 17), ("Меркурий", 495, 32, 113, 17),
                ("Уран", 496, 128, 113, 17), ("Нептун", 496, 144, 113, 17), ("Плутон", 496, 160, 113, 17),
                ("Луна", 560, 64, 56, 17)]


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah


class Screen(XDisplay):
    """An Xvfb of its own with one screen of the given size."""

    def __init__(self, width, height):
        super().__init__(subprocess.Popen, width, height)

    def close(self):
        super().close()
        self.server.terminate()
        self.server.wait(30)

    # Top-level windows on screen with the given title, as (window, x, y, width, height).
    def windows(self, title):
        found = []
        for name, window in self.viewable_windows():
            if name == title:
                geometry = window.get_geometry()
                origin = window.translate_coords(self.x.screen().root, 0, 0)
                found.append((window, -origin.x, -origin.y, geometry.width, geometry.height))
        return found

    # The sizes of the pictures in a window's _NET_WM_ICON, in order.
    def icon_sizes(self, window):
        icon = window.get_full_property(self.x.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL).value
        sizes, at = [], 0
        while at < len(icon):
            sizes.append((icon[at], icon[at + 1]))
            at += 2 + icon[at] * icon[at + 1]
        return sizes

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       env=dict(os.environ, DISPLAY=self.name), check=True, timeout=WAIT_SECONDS)

    def shoot(self, rect, path):
        x, y, w, h = rect
        subprocess.run(["import", "-display", self.name, "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                        "+repage", path], check=True, timeout=WAIT_SECONDS)


class Screens(unittest.TestCase):
    program = None
    screenshots = None

    @classmethod
    def setUpClass(cls):
        import pyatspi  # only this class needs the accessibility bus
        cls.atspi = pyatspi
        cls.runtime_dir = tempfile.mkdtemp(prefix="manevr-runtime-")
        cls.addClassCleanup(shutil.rmtree, cls.runtime_dir, ignore_errors=True)
        os.environ["XDG_RUNTIME_DIR"] = cls.runtime_dir
        os.environ.pop("DISPLAY", None)
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        cls.addClassCleanup(lambda: (launcher.terminate(), launcher.wait(30)))

    # The program on a screen of its own; returns the screen, the process and
    # its application on the accessibility bus once its window is on screen.
    def start(self, width, height, scale):
        screen = Screen(width, height)
        self.addCleanup(screen.close)
        environment = dict(os.environ, DISPLAY=screen.name, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_SCALE_FACTOR=str(scale),
                           LANG="C.UTF-8", LC_NUMERIC="C.UTF-8")
        environment.pop("LC_ALL", None)
        program = subprocess.Popen([self.program], env=environment)

        def stop():
            if program.poll() is None:
                program.terminate()
                program.wait(30)
        self.addCleanup(stop)
        wait_for("the window on the X display", lambda: screen.windows(CAPTION))
        application = wait_for("the program on the accessibility bus", lambda: self.find_application(program.pid))
        window = wait_for("its window", lambda: child_with(application, self.atspi.ROLE_FRAME, CAPTION))
        wait_for("its button", lambda: descendant_with(window, self.atspi.ROLE_PUSH_BUTTON, "Считать"))
        self.scale = float(scale)
        return screen, program, application, window

    def find_application(self, pid):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.get_process_id() == pid:
                return application
        return None


    def field(self, window, caption):
        label = descendant_with(window, self.atspi.ROLE_LABEL, caption)
        for accessible in descendants(window):
            if accessible.getRole() == self.atspi.ROLE_TEXT and accessible.name == caption:
                return accessible
        raise AssertionError(f"no field captioned {caption!r} (label {label!r})")

    def press(self, accessible):
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    # In device-independent pixels, as the toolkit reports them.
    def extents(self, accessible):
        e = accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    # The middle of an accessible, in the X server's pixels.
    def middle(self, accessible):
        x, y, w, h = self.extents(accessible)
        return round((x + w / 2) * self.scale), round((y + h / 2) * self.scale)

    def open_boxes(self, application):
        return [child for child in (application.getChildAtIndex(i) for i in range(application.childCount))
                if child is not None and child.getRole() in (self.atspi.ROLE_ALERT, self.atspi.ROLE_DIALOG)]

    def test_error_box_stays_within_the_screen_and_OK_closes_it(self):
        texts = {
            "30,000 characters with blanks": ("1 " * 15000).strip(),
            "3,000 characters without blanks": "x" * 3000,
        }
        for width, height, scale in [(1280, 1024, 1), (1280, 1024, 2), (800, 600, 1)]:
            with self.subTest(screen=f"{width}x{height}", scale=scale):
                screen, program, application, window = self.start(width, height, scale)
                edit1 = self.field(window, "h1 (км)")
                for kind, text in texts.items():
                    with self.subTest(text=kind):
                        edit1.queryEditableText().setTextContents(text)
                        wait_for("the text in Edit1", lambda: edit1.queryText().characterCount == len(text))
                        self.press(descendant_with(window, self.atspi.ROLE_PUSH_BUTTON, "Считать"))
                        box = wait_for("the error box", lambda: self.open_boxes(application))[0]
                        on_screen = wait_for("the box on the X display", lambda: screen.windows(BOX_CAPTION))
                        self.assertEqual(len(on_screen), 1)
                        extents = on_screen[0][1:]
                        self.assertTrue(inside(extents, (0, 0, width, height)),
                                        f"box at {extents} on a {width}x{height} screen")
                        # Both ends of the quoted text, the middle elided.
                        shown = [a.name for a in descendants(box) if a.getRole() == self.atspi.ROLE_LABEL
                                 and a.name.startswith("'")]
                        self.assertEqual(len(shown), 1, shown)
                        self.assertTrue(shown[0].startswith("'" + text[:12]), shown[0][:40])
                        self.assertTrue(shown[0].endswith(text[-4:] + NOT_A_NUMBER), shown[0][-60:])
                        self.assertIn("…", shown[0])
                        self.assertLess(len(shown[0]), len(text))
                        # OK, clicked with the mouse, closes the box.
                        ok = descendant_with(box, self.atspi.ROLE_PUSH_BUTTON, "OK")
                        x, y = self.middle(ok)
                        self.assertTrue(inside((x, y, 1, 1), extents), f"OK at {x},{y}, box at {extents}")
                        screen.click(x, y)
                        wait_for("the box to close", lambda: not self.open_boxes(application))
                        wait_for("the box to leave the screen", lambda: not screen.windows(BOX_CAPTION))
                screen.close_window(screen.windows(CAPTION)[0][0])
                self.assertEqual(program.wait(WAIT_SECONDS), 0)

    def test_window_opens_within_the_screen_and_as_laid_out_where_that_fits(self):
        for width, height, scale, laid_out in [(1280, 1024, 1, True), (800, 600, 1, True), (1280, 1024, 2, False),
                                               (640, 480, 1, False), (600, 400, 1, False)]:
            with self.subTest(screen=f"{width}x{height}", scale=scale):
                screen, program, application, window = self.start(width, height, scale)
                on_screen = screen.windows(CAPTION)[0][1:]
                self.assertTrue(inside(on_screen, (0, 0, width, height)),
                                f"window at {on_screen} on a {width}x{height} screen")
                if laid_out:
                    self.assertEqual(on_screen, LAID_OUT_CLIENT)
                # Every control can be reached: scrolled to the far end, the
                # bottom right controls stand inside the window.
                bars = [a for a in descendants(window) if a.getRole() == self.atspi.ROLE_SCROLL_BAR
                        and a.getState().contains(self.atspi.STATE_SHOWING)]
                self.assertEqual(len(bars), 2 if (width, height) == (600, 400) else 0)
                for bar in bars:
                    value = bar.queryValue()
                    value.currentValue = value.maximumValue
                client = self.extents(window)
                for name, role in [("Считать", self.atspi.ROLE_PUSH_BUTTON), ("Луна", self.atspi.ROLE_RADIO_BUTTON)]:
                    control = descendant_with(window, role, name)
                    wait_for(f"{name} inside the window", lambda: inside(self.extents(control), client))
                edit18 = self.field(window, "Количество топлива (% от общей массы)")
                wait_for("Edit18 inside the window", lambda: inside(self.extents(edit18), client))

    def test_a_click_on_the_right_end_of_a_body_button_checks_it(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                screen, program, application, window = self.start(1280, 1024, scale)
                origin_x, origin_y = screen.windows(CAPTION)[0][1:3]
                buttons = {name: descendant_with(window, self.atspi.ROLE_RADIO_BUTTON, name) for name, *_ in BODY_BUTTONS}

                def checked():
                    return [n for n, b in buttons.items() if b.getState().contains(self.atspi.STATE_CHECKED)]

                def click(x, y):  # a point of the client area, in the layout's pixels
                    screen.click(origin_x + round(x * scale), origin_y + round(y * scale))

                def on_top(x, y):  # the last button in stored order whose rectangle holds the point
                    return [n for n, left, top, w, h in BODY_BUTTONS if inside((x, y, 1, 1), (left, top, w, h))][-1]

                # Земля last, so that each click changes which one is checked.
                for name, left, top, w, h in reversed(BODY_BUTTONS):
                    right = left + w - 3
                    while on_top(right, top + h // 2) != name:
                        right -= 1
                    click(right, top + h // 2)
                    wait_for(f"{name} to be checked", lambda: checked() == [name])
                # Where the Moon's button lies over the Earth's, the click goes to the Moon.
                name, left, top, w, h = BODY_BUTTONS[0]
                click(left + w - 3, top + h // 2)
                wait_for("the Moon to be checked", lambda: checked() == ["Луна"])

    def test_screenshots_at_scales_1_1_5_and_2(self):
        if not self.screenshots:
            raise AssertionError("needs --screenshots DIR")
        os.makedirs(self.screenshots, exist_ok=True)
        for scale in ("1", "1.5", "2"):
            with self.subTest(scale=scale):
                screen, program, application, window = self.start(1280, 1024, scale)
                edit12 = self.field(window, "Время перелета (суток)")
                self.press(descendant_with(window, self.atspi.ROLE_PUSH_BUTTON, "Считать"))
                wait_for("the results", lambda: edit12.queryText().getText(0, -1) == "0.0303")
                main_window, *rect = screen.windows(CAPTION)[0]
                # The icon for the desktop's title bars and task lists, up to
                # the sizes that a large scale calls for.
                sizes = screen.icon_sizes(main_window)
                self.assertIn((128, 128), sizes)
                if scale == "1":
                    self.assertEqual(sizes, [(64, 64), (16, 16), (24, 24), (32, 32), (48, 48), (128, 128)])
                path = os.path.join(self.screenshots, f"manevr-scale-{scale}.png")
                screen.shoot(rect, path)
                self.assertTrue(os.path.getsize(path) > 0)
                # The error box over it, with a text far too long for the screen.
                self.field(window, "h1 (км)").queryEditableText().setTextContents("2 " * 15000 + "3")
                self.press(descendant_with(window, self.atspi.ROLE_PUSH_BUTTON, "Считать"))
                wait_for("the error box", lambda: self.open_boxes(application))
                box = wait_for("the box on the X display", lambda: screen.windows(BOX_CAPTION))[0][1:]
                time.sleep(0.5)  # drawn
                screen.shoot(box, os.path.join(self.screenshots, f"manevr-box-scale-{scale}.png"))


class Session(unittest.TestCase):
    program = None

    def scratch(self):
        root = tempfile.mkdtemp(prefix="manevr-session-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        home, temp = os.path.join(root, "home"), os.path.join(root, "tmp")
        os.mkdir(home, 0o700)
        os.mkdir(temp, 0o700)
        return home, temp

    @staticmethod
    def bare_environment(**settings):
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith(("DBUS_", "XDG_", "QT_", "WAYLAND_", "AT_SPI")) and name != "DISPLAY"}
        environment.update(LANG="C.UTF-8", **settings)
        return environment

    @staticmethod
    def processes_of(marker, session):
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    marked = marker.encode() in environ.read().split(b"\0")
                with open(f"/proc/{pid}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                if marked or int(fields[3]) == session:  # fields[3]: the session id
                    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                        found.append(cmdline.read().replace(b"\0", b" ").decode(errors="replace"))
            except (FileNotFoundError, ProcessLookupError, PermissionError):
                continue
        return found

    def test_with_no_session_bus_and_no_runtime_directory_nothing_is_left_behind(self):
        home, temp = self.scratch()
        screen = Screen(1280, 1024)
        self.addCleanup(screen.close)
        marker = "MANEVR_SESSION_TEST=" + uuid.uuid4().hex
        name, value = marker.split("=")
        program = subprocess.Popen([self.program], start_new_session=True, stderr=subprocess.PIPE,
                                   env=self.bare_environment(DISPLAY=screen.name, HOME=home, TMPDIR=temp,
                                                             **{name: value}))
        self.addCleanup(program.stderr.close)
        try:
            window = wait_for("the window on the X display", lambda: screen.windows(CAPTION))[0][0]
            time.sleep(1)  # whatever the toolkit starts on the side has started
            screen.close_window(window)
            self.assertEqual(program.wait(WAIT_SECONDS), 0)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        # Looked for while the X server still runs: an autolaunched bus lives
        # as long as it. A helper that ends with the program may take a moment.
        deadline = time.monotonic() + 10
        while self.processes_of(marker, program.pid) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.processes_of(marker, program.pid), [])
        left = [os.path.join(folder, entry) for top in (home, temp) for folder, dirs, files in os.walk(top)
                for entry in dirs + files]
        self.assertEqual(left, [])
        self.assertEqual(program.stderr.read().decode(), "")

    def test_a_bus_in_the_runtime_directory_is_used(self):
        # As a user session bus of systemd's is found: no address announced,
        # the socket "bus" in XDG_RUNTIME_DIR.
        home, temp = self.scratch()
        runtime = tempfile.mkdtemp(prefix="manevr-runtime-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        address = "unix:path=" + os.path.join(runtime, "bus")
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--address=" + address],
                               stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (bus.terminate(), bus.wait(30)))
        wait_for("the bus socket", lambda: os.path.exists(os.path.join(runtime, "bus")))
        screen = Screen(1280, 1024)
        self.addCleanup(screen.close)
        program = subprocess.Popen([self.program], env=self.bare_environment(DISPLAY=screen.name, HOME=home,
                                                                              TMPDIR=temp, XDG_RUNTIME_DIR=runtime))
        self.addCleanup(lambda: program.poll() is None and (program.kill(), program.wait()))
        window = wait_for("the window on the X display", lambda: screen.windows(CAPTION))[0][0]

        def bus_call(method, *arguments):
            return subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                                   "/", "org.freedesktop.DBus." + method, *arguments],
                                  capture_output=True, text=True, timeout=WAIT_SECONDS).stdout

        def program_on_the_bus():
            names = [word.strip('"') for word in bus_call("ListNames").split() if word.startswith('":')]
            return any(f"uint32 {program.pid}" in bus_call("GetConnectionUnixProcessID", "string:" + name)
                       for name in names)
        wait_for("the program on the bus", program_on_the_bus)
        screen.close_window(window)
        self.assertEqual(program.wait(WAIT_SECONDS), 0)

    def test_with_no_display_one_line_and_exit_code_1(self):
        home, temp = self.scratch()
        runtime = tempfile.mkdtemp(prefix="manevr-runtime-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        # A display that nobody serves: far above the numbers that X servers
        # started with -displayfd take, the lowest free ones.
        dead = next(f":{n}" for n in range(7000, 8000)
                    if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))
        cases = {
            "nothing set": ({}, r"^manevr: no display .*DISPLAY.*WAYLAND_DISPLAY"),
            "a runtime directory without a Wayland socket": ({"XDG_RUNTIME_DIR": runtime},
                                                              r"^manevr: no display .*DISPLAY.*WAYLAND_DISPLAY"),
            "X11 asked for": ({"QT_QPA_PLATFORM": "xcb"}, r"^manevr: no display .*DISPLAY.*WAYLAND_DISPLAY"),
            "a display that nobody serves": ({"DISPLAY": dead}, r"^manevr: cannot open the display \(DISPLAY=" + dead),
        }
        for case, (settings, line) in cases.items():
            with self.subTest(case=case):
                done = subprocess.run([self.program], capture_output=True, timeout=WAIT_SECONDS,
                                      env=self.bare_environment(HOME=home, TMPDIR=temp, **settings))
                self.assertEqual(done.returncode, 1, done.stderr.decode())
                lines = done.stderr.decode().splitlines()
                self.assertRegex(lines[-1], line)
                if "DISPLAY" not in settings:
                    self.assertEqual(len(lines), 1, lines)
        # A platform without a display still starts: it runs until it is ended.
        running = subprocess.Popen([self.program], stderr=subprocess.PIPE,
                                   env=self.bare_environment(HOME=home, TMPDIR=temp, QT_QPA_PLATFORM="offscreen"))
        self.addCleanup(running.stderr.close)
        time.sleep(2)
        self.assertIsNone(running.poll(), running.stderr.read().decode() if running.poll() is not None else "")
        running.send_signal(signal.SIGTERM)
        running.wait(WAIT_SECONDS)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots")
    options, rest = parser.parse_known_args()
    Screens.program = Session.program = os.path.abspath(options.program)
    Screens.screenshots = options.screenshots
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
