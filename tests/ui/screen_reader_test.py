#!/usr/bin/python3
"""The program as a screen reader user meets it, on a real X display.

Starts its own X server (Xvfb, on a display number it picks itself) and the
accessibility bus, then the built program as a process, and works it only
through the accessibility bus, as a screen reader does: finds the program and
its window, the fields by the captions beside them, presses the button,
reads the results and the error box, and dismisses the box. The window is
closed as a window manager closes it (WM_DELETE_WINDOW), and the program
must end with exit code 0.

Run inside a D-Bus session of its own:
    dbus-run-session -- /usr/bin/python3 screen_reader_test.py --program build/gcc/ui/manevr
Options: --locale ru_RU.UTF-8 runs the program under that locale and types
the numbers on the keyboard with the locale's decimal comma; --screenshot
FILE keeps a picture of the screen with the computed window.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi
from Xlib import X, Xatom, display as xdisplay, protocol

WAIT_SECONDS = 90  # for anything to appear; generous for a loaded machine
CAPTION = "Ведрикс  !!!!!!!!"

# The caption beside each field, which a screen reader says for it.
FIELD_CAPTIONS = {
    "Edit1": "h1 (км)",
    "Edit2": "h2 (км)",
    "Edit3": "R планеты (км)",
    "Edit4": "mu планеты (км3/с2)",
    "Edit5": "dV1  (м/c)",
    "Edit6": "dV2  (м/c)",
    "Edit7": "Круговая скорость для h1+R планеты (м/c)",
    "Edit8": "Круговая скорость для h2+R планеты (м/c)",
    "Edit9": "dVsum  (м/с)",
    "Edit10": "Время перелета (с)",
    "Edit11": "Время перелета (ч)",
    "Edit12": "Время перелета (суток)",
    "Edit13": "i1 (угол наклона,град)",
    "Edit14": "i2 (угол наклона, град)",
    "Edit15": "dVп  (м/с) - Скорость для поворота плоскости орбиты.",
    "Edit16": "dVsum`  (м/с)",
    "Edit17": "Cкорость истечения  (м/с)",
    "Edit18": "Количество топлива (% от общей массы)",
}

# Initial texts, Earth checked, "." as the separator.
INITIAL_RESULTS = {
    "Edit3": "6371", "Edit4": "398560", "Edit18": "1.8001", "Edit16": "59.9453",
    "Edit15": "0", "Edit7": "7848.039", "Edit8": "7788.0929", "Edit9": "59.9453",
    "Edit5": "30.0301", "Edit6": "29.9152", "Edit10": "2620.4405", "Edit11": "0.7279",
    "Edit12": "0.0303",
}

# The Moon's radius and parameter under a decimal comma, and the circular
# speed 100.5 km above it: sqrt(4903.92e9 / 1837.9e3) m/s.
MOON_RESULTS_AT_100_5_KM = {"Edit3": "1737,4", "Edit4": "4903,92", "Edit7": "1633,4684"}

# A command line that the toolkit would obey if it ever saw it: another
# display, and a style sheet that overwrites the first field.
IGNORED_STYLE_SHEET = 'QLineEdit#Edit1 { qproperty-text: "styled"; }\n'


def wait_for(what, probe, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            found = probe()
        except Exception as error:  # the bus answers only once the program is up
            found, last_error = None, error
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}" + (f" (last: {last_error!r})" if last_error else ""))
        time.sleep(0.1)


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def do_action(accessible, *names):
    action = accessible.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for name in names:
        if name in available:
            action.doAction(available.index(name))
            return
    raise AssertionError(f"{accessible.name!r} offers none of {names}, only {available}")


class Session:
    """Xvfb, the accessibility bus and the program, ended in reverse order."""

    def __init__(self, program, locale, arguments):
        self.children = []
        # The bus sockets and the toolkit's runtime files, apart from those
        # of any other session on this machine.
        self.runtime_dir = tempfile.mkdtemp(prefix="manevr-runtime-")
        os.environ["XDG_RUNTIME_DIR"] = self.runtime_dir
        self.xvfb = self._start_xvfb()
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if locale:
            environment.update(LANG=locale, LC_ALL=locale)
        else:
            environment.pop("LC_ALL", None)
            environment.update(LANG="C.UTF-8", LC_NUMERIC="C.UTF-8")
        self.program = self._start([program] + arguments, env=environment)
        self.x = xdisplay.Display()

    def _start(self, command, **options):
        child = subprocess.Popen(command, **options)
        self.children.append(child)
        return child

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        xvfb = self._start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp"], pass_fds=[write_end])
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            byte = os.read(read_end, 1)
            if not byte:
                raise AssertionError("Xvfb ended before it named its display")
            number += byte
        os.close(read_end)
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        return xvfb

    def close(self):
        if getattr(self, "x", None) is not None:
            self.x.close()
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(30)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    # The program's top-level X windows that are on screen, by title.
    def viewable_windows(self):
        utf8 = self.x.intern_atom("UTF8_STRING")
        net_wm_name = self.x.intern_atom("_NET_WM_NAME")
        found = {}
        for window in self.x.screen().root.query_tree().children:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            name = window.get_full_property(net_wm_name, utf8)
            if name is not None:
                found[name.value.decode("utf-8")] = window
        return found

    def close_window(self, window):
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()


class ScreenReader(unittest.TestCase):
    program = None
    locale = None
    screenshot = None

    # One program for the whole class: the accessibility library keeps its
    # first bus for the life of this process. The tests run in name order
    # and the last one closes the window.
    @classmethod
    def setUpClass(cls):
        style_sheet = tempfile.NamedTemporaryFile("w", suffix=".qss", delete=False)
        style_sheet.write(IGNORED_STYLE_SHEET)
        style_sheet.close()
        cls.addClassCleanup(os.unlink, style_sheet.name)
        cls.session = Session(cls.program, cls.locale, ["-platform", "offscreen", "-stylesheet", style_sheet.name])
        cls.addClassCleanup(cls.session.close)
        cls.application = wait_for("the program on the accessibility bus", cls.find_application)
        cls.window = wait_for("its window", lambda: cls.find_child(cls.application, pyatspi.ROLE_FRAME, CAPTION))
        cls.fields = wait_for("its eighteen fields", cls.find_fields)
        cls.button = cls.find_descendant(cls.window, pyatspi.ROLE_PUSH_BUTTON, "Считать")

    @staticmethod
    def find_application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.name in ("manevr", "Manevr"):
                return application
        return None

    @staticmethod
    def find_child(parent, role, name):
        for i in range(parent.childCount):
            child = parent.getChildAtIndex(i)
            if child is not None and child.getRole() == role and child.name == name:
                return child
        return None

    @staticmethod
    def find_descendant(parent, role, name):
        for accessible in descendants(parent):
            if accessible.getRole() == role and accessible.name == name:
                return accessible
        raise AssertionError(f"no {role} named {name!r}")

    @classmethod
    def find_fields(cls):
        by_caption = {}
        for accessible in descendants(cls.window):
            if accessible.getRole() == pyatspi.ROLE_TEXT:
                by_caption.setdefault(accessible.name, []).append(accessible)
        if sum(map(len, by_caption.values())) < len(FIELD_CAPTIONS):
            return None
        if {name: len(found) for name, found in by_caption.items()} != {name: 1 for name in FIELD_CAPTIONS.values()}:
            raise AssertionError(f"fields by caption: {sorted(by_caption)}")
        by_caption = {name: found[0] for name, found in by_caption.items()}
        return {field: by_caption[caption] for field, caption in FIELD_CAPTIONS.items()}

    def type_into(self, field, text):
        self.fields[field].queryEditableText().setTextContents(text)
        wait_for(f"{field} to hold {text!r}", lambda: text_of(self.fields[field]) == text)

    def press_and_wait(self, last_written, old):
        do_action(self.button, "Press")
        wait_for(f"{last_written} to be written", lambda: text_of(self.fields[last_written]) != old)

    def open_boxes(self):
        return [child for child in (self.application.getChildAtIndex(i) for i in range(self.application.childCount))
                if child is not None and child.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)]

    def test_9_closing_the_window_ends_the_program_with_exit_code_0(self):
        self.assertEqual(self.open_boxes(), [])
        main_window = self.session.viewable_windows()[CAPTION]
        self.session.close_window(main_window)
        self.assertEqual(self.session.program.wait(WAIT_SECONDS), 0)

    def test_1_window_on_the_display_asked_for_and_only_it(self):
        windows = wait_for("the window on the X display", self.session.viewable_windows)
        # -platform offscreen on the command line would have kept it off the display.
        self.assertEqual(list(windows), [CAPTION])
        # -stylesheet would have overwritten the first field.
        self.assertEqual(text_of(self.fields["Edit1"]), "100")
        # What the menu entry's StartupWMClass names.
        self.assertEqual(windows[CAPTION].get_wm_class(), ("manevr", "manevr"))
        # The compiled-in icon, for the taskbar: width, height, then the pixels.
        icon = windows[CAPTION].get_full_property(self.session.x.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
        self.assertIsNotNone(icon)
        width, height = icon.value[0], icon.value[1]
        self.assertEqual((width, height), (64, 64))
        self.assertGreater(len(set(icon.value[2:2 + width * height])), 8)  # a picture, not a blank

    def test_2_computes_reports_a_failure_and_goes_on(self):
        if self.locale:
            self.skipTest("the results below are those with '.' as the separator")
        self.press_and_wait("Edit12", "")
        shown = {field: text_of(self.fields[field]) for field in INITIAL_RESULTS}
        self.assertEqual(shown, INITIAL_RESULTS)
        if self.screenshot:
            subprocess.run(["import", "-window", "root", "-crop", "720x500+40+80", "+repage", self.screenshot],
                           check=True, timeout=WAIT_SECONDS)

        self.type_into("Edit1", "abc")
        self.type_into("Edit18", "")
        do_action(self.button, "Press")
        box = wait_for("the error box", lambda: self.open_boxes())[0]
        self.assertEqual(box.name, "manevr")  # the title made of the file name
        # Over the program's window, although the press came from the bus and
        # no window manager made that window active.
        window = self.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        over = wait_for("the box to be placed", lambda: box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        off_centre = (abs(2 * over.x + over.width - 2 * window.x - window.width) // 2,
                      abs(2 * over.y + over.height - 2 * window.y - window.height) // 2)
        self.assertTrue(off_centre[0] <= window.width // 4 and off_centre[1] <= window.height // 4,
                        f"box at {over.x},{over.y} {over.width}x{over.height}, window at {window.x},{window.y} "
                        f"{window.width}x{window.height}")
        texts = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL]
        self.assertIn("'abc' is not a valid floating point value.", texts)
        do_action(self.find_descendant(box, pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
        wait_for("the error box to close", lambda: not self.open_boxes())
        self.assertEqual(text_of(self.fields["Edit18"]), "")  # the command stopped at Edit1

        self.type_into("Edit1", "100")
        self.press_and_wait("Edit18", "")
        self.assertEqual(text_of(self.fields["Edit18"]), "1.8001")

    def test_2_numbers_typed_and_shown_with_the_regional_comma(self):
        if not self.locale:
            self.skipTest("needs --locale with a decimal comma")
        do_action(self.find_descendant(self.window, pyatspi.ROLE_RADIO_BUTTON, "Луна"), "Toggle", "Press")
        moon = self.find_descendant(self.window, pyatspi.ROLE_RADIO_BUTTON, "Луна")
        wait_for("the Moon to be checked", lambda: moon.getState().contains(pyatspi.STATE_CHECKED))

        # Typed on the keyboard into the focused field, as a user types.
        window = self.session.viewable_windows()[CAPTION]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], check=True, timeout=WAIT_SECONDS)
        self.fields["Edit1"].queryComponent().grabFocus()
        wait_for("Edit1 to have the focus", lambda: self.fields["Edit1"].getState().contains(pyatspi.STATE_FOCUSED))
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace"], check=True, timeout=WAIT_SECONDS)
        subprocess.run(["xdotool", "type", "--delay", "20", "100,5"], check=True, timeout=WAIT_SECONDS)
        wait_for("Edit1 to hold the typed text", lambda: text_of(self.fields["Edit1"]) == "100,5")

        self.press_and_wait("Edit12", "")
        shown = {field: text_of(self.fields[field]) for field in MOON_RESULTS_AT_100_5_KM}
        self.assertEqual(shown, MOON_RESULTS_AT_100_5_KM)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--locale")
    parser.add_argument("--screenshot")
    options, rest = parser.parse_known_args()
    ScreenReader.program = os.path.abspath(options.program)
    ScreenReader.locale = options.locale
    ScreenReader.screenshot = options.screenshot
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
