#!/usr/bin/python3
"""The program as a screen reader user meets it, on a real display.

Starts its own display server, the accessibility bus, then the program as a
process, and works it only through the accessibility bus, as a screen reader
does: finds the program and its window, the fields by the captions beside
them, presses the button, reads the results and the error box, and
dismisses the box. Then the window is asked to close as a desktop asks it,
and the program must end with exit code 0.

Two platforms:

- X11 (the default): a private Xvfb, and nothing else the program could use.
  The window is closed as a window manager closes it (WM_DELETE_WINDOW).
- Wayland (--wayland): a headless weston beside a private Xvfb, so that the
  program has both and must choose Wayland on its own. What X11 tells any
  client (the windows, their class, their geometry) a Wayland compositor
  keeps to itself; the test reads the compositor's protocol log instead.
  The compositor has no seat, so nothing can be typed on a keyboard: text is
  entered through the accessibility bus. Wayland has no close message that
  one client can send to another; the weston module weston_close.so asks
  every window to close (xdg_toplevel.close) on SIGUSR1, as a compositor's
  close button does. Clients do not know where their windows are, so the
  error box is checked to be a child window of the main window rather than
  measured to lie over it.

Run inside a D-Bus session of its own:
    dbus-run-session -- /usr/bin/python3 screen_reader_test.py --program build/gcc/ui/manevr
Options: --entry FILE --path DIR starts the program as its menu entry does
(the entry's Exec line, looked up in DIR before PATH) instead of --program;
--wayland --weston-module FILE runs it on Wayland; --locale ru_RU.UTF-8 runs
it under that locale and enters the numbers with the locale's decimal comma
(typed on the keyboard on X11); --screenshot FILE keeps a picture of the
screen with the computed window.
"""

import argparse
import configparser
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

import pyatspi
from Xlib import Xatom

# The real displays' harness, shared with the Windows program's tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from real_display import (WAIT_SECONDS, Processes, XDisplay, child_with, descendant_with, descendants,
                          do_action, text_of, wait_for)

CAPTION = "Ведрикс  !!!!!!!!"
# The client area of the 683 x 445 window with its frame, on either platform.
WINDOW_SIZE = (675, 418)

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

# Field texts for the text queries: empty, one character, blanks, words and
# sentences, and as long as a field holds. The toolkit's own line edit never
# answers a word or line query at the end of the text; every query must be
# answered within this many seconds (a guard against a frozen program, not a
# measure of speed).
QUERY_TEXTS = ["", "7", "   ", "7788.0929", "12 345,5  Ok. 7.5!",
               ("7788.0929 Ok. " * 2341)[:32767]]
QUERY_SECONDS = 10
BOUNDARIES = {"char": pyatspi.TEXT_BOUNDARY_CHAR, "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
              "word end": pyatspi.TEXT_BOUNDARY_WORD_END, "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END, "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
              "line end": pyatspi.TEXT_BOUNDARY_LINE_END}


def answered(what, call, *arguments):
    """call(*arguments), which must return within QUERY_SECONDS."""
    outcome = {}

    def run():
        try:
            outcome["value"] = call(*arguments)
        except Exception as error:
            outcome["error"] = error

    worker = threading.Thread(target=run, daemon=True)
    worker.start()
    worker.join(QUERY_SECONDS)
    if worker.is_alive():
        raise AssertionError(f"{what}: no answer within {QUERY_SECONDS} s")
    if "error" in outcome:
        raise AssertionError(f"{what}: {outcome['error']!r}")
    return outcome["value"]


def query_offsets(length):
    """Every offset of a short text; the ends and a sample of a long one. Two beyond the end."""
    if length <= 64:
        return range(length + 3)
    return sorted(set(range(40)) | set(range(length - 40, length + 3)) | set(range(0, length, 1021)))


# A command line that the toolkit would obey if it ever saw it: another
# display, and a style sheet that overwrites the first field.
IGNORED_STYLE_SHEET = 'QLineEdit#Edit1 { qproperty-text: "styled"; }\n'


class MenuEntry:
    """The program's desktop entry: how the menu starts it and names its windows."""

    def __init__(self, path):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str  # keys are case-sensitive
        parser.read(path, encoding="utf-8")
        self.fields = parser["Desktop Entry"]
        self.id = os.path.basename(path).removesuffix(".desktop")
        self.command = shlex.split(self.fields["Exec"])
        if any("%" in word for word in self.command):
            raise AssertionError(f"{path}: Exec takes no file or URL, yet has field codes: {self.fields['Exec']}")


class XServer(XDisplay):
    """A private Xvfb; the test reads its windows as any X client can."""

    def by_title(self):
        return dict(self.viewable_windows())

    def close_window_titled(self, title):
        self.close_window(self.by_title()[title])

    def screenshot(self, path):
        # The window opens at its stored place, 65,105.
        subprocess.run(["import", "-display", self.name, "-window", "root", "-crop", "720x500+40+80", "+repage",
                        path], check=True, timeout=WAIT_SECONDS)


class Toplevel:
    def __init__(self):
        self.title = self.app_id = self.parent = None


class Weston:
    """A headless weston; the test reads what clients asked of it from its protocol log."""

    SOCKET = "manevr-test"
    # weston 14 names the client's process too: "client 0x55d0 (PID 42) rq ...".
    REQUEST = re.compile(r"\]\[proto\] client (\S+)(?: \(PID \d+\))? rq xdg_toplevel@(\d+)\.(\w+)\((.*)\)$")

    def __init__(self, start, runtime_dir, module):
        self.runtime_dir = runtime_dir
        self.log = os.path.join(runtime_dir, "weston.log")
        # --use-pixman: the headless output keeps real pixels, for screenshots;
        # --debug lets weston-screenshooter take them.
        self.weston = start(["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
                             f"--socket={self.SOCKET}", "--width=1280", "--height=1024", "--idle-time=0",
                             "--debug", f"--log={self.log}", "--logger-scopes=log,proto", f"--modules={module}"])
        wait_for("the compositor's socket", lambda: self.weston.poll() is None and
                 os.path.exists(os.path.join(runtime_dir, self.SOCKET)))

    # The xdg_toplevel windows that exist, in the order they were made.
    def toplevels(self):
        windows = {}
        with open(self.log, encoding="utf-8", errors="replace") as log:
            for line in log:
                request = self.REQUEST.search(line.rstrip("\n"))
                if request is None:
                    continue
                client, number, name, argument = request.groups()
                key = (client, number)
                if name == "destroy":
                    windows.pop(key, None)
                    continue
                window = windows.setdefault(key, Toplevel())
                if name == "set_title":
                    window.title = argument.strip('"')
                elif name == "set_app_id":
                    window.app_id = argument.strip('"')
                elif name == "set_parent":
                    parent = re.fullmatch(r"xdg_toplevel@(\d+)", argument)
                    window.parent = windows.get((client, parent.group(1))) if parent else None
        return list(windows.values())

    def windows_by_title(self):
        return {window.title: window for window in self.toplevels() if window.title is not None}

    def close_every_window(self):
        # The signal weston_close.c waits for (weston 14 ends on SIGUSR2).
        self.weston.send_signal(signal.SIGUSR1)

    def screenshot(self, path):
        folder = tempfile.mkdtemp(dir=self.runtime_dir)
        subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=WAIT_SECONDS,
                       env=dict(os.environ, WAYLAND_DISPLAY=self.SOCKET))
        (picture,) = glob.glob(os.path.join(folder, "*.png"))
        shutil.move(picture, path)


class Session:
    """The display servers, the accessibility bus and the program, ended in reverse order."""

    def __init__(self, command, locale, wayland_module, path):
        self.processes = Processes()
        # The bus sockets, the compositor's socket and the toolkit's runtime
        # files, apart from those of any other session on this machine.
        self.runtime_dir = tempfile.mkdtemp(prefix="manevr-runtime-")
        os.environ["XDG_RUNTIME_DIR"] = self.runtime_dir
        for inherited in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"):
            os.environ.pop(inherited, None)
        self.xserver = XServer(self._start)
        os.environ["DISPLAY"] = self.xserver.name  # for the X tools and the accessibility bus
        self.weston = Weston(self._start, self.runtime_dir, wayland_module) if wayland_module else None
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # The toolkit chooses the platform itself, as in a desktop session.
        environment = dict(os.environ, QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if self.weston:
            environment.update(WAYLAND_DISPLAY=Weston.SOCKET, XDG_SESSION_TYPE="wayland")
        if path:
            environment["PATH"] = path + os.pathsep + environment.get("PATH", os.defpath)
        if locale:
            environment.update(LANG=locale, LC_ALL=locale)
        else:
            environment.pop("LC_ALL", None)
            environment.update(LANG="C.UTF-8", LC_NUMERIC="C.UTF-8")
        self.program = self._start(command, env=environment)

    def _start(self, command, **options):
        return self.processes.start(command, **options)

    def close(self):
        if getattr(self, "xserver", None) is not None:
            self.xserver.close()
        self.processes.end()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)


class ScreenReader(unittest.TestCase):
    command = None
    entry = None
    path = None
    locale = None
    wayland_module = None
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
        cls.session = Session(cls.command + ["-platform", "offscreen", "-stylesheet", style_sheet.name],
                              cls.locale, cls.wayland_module, cls.path)
        cls.addClassCleanup(cls.session.close)
        cls.application = wait_for("the program on the accessibility bus", cls.find_application)
        cls.window = wait_for("its window", lambda: child_with(cls.application, pyatspi.ROLE_FRAME, CAPTION))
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
    def find_descendant(parent, role, name):
        accessible = descendant_with(parent, role, name)
        if accessible is None:
            raise AssertionError(f"no {role} named {name!r}")
        return accessible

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

    # The name by which the desktop matches the windows to the menu entry:
    # on X11 the class of WM_CLASS against StartupWMClass, on Wayland the
    # app id against the entry's file name.
    def expected_window_names(self):
        if self.entry:
            return self.entry.fields["StartupWMClass"], self.entry.id
        return "manevr", "manevr"

    def type_into(self, field, text):
        self.fields[field].queryEditableText().setTextContents(text)
        wait_for(f"{field} to hold {text!r}", lambda: text_of(self.fields[field]) == text)

    def press_and_wait(self, last_written, old):
        do_action(self.button, "Press")
        wait_for(f"{last_written} to be written", lambda: text_of(self.fields[last_written]) != old)

    def open_boxes(self):
        return [child for child in (self.application.getChildAtIndex(i) for i in range(self.application.childCount))
                if child is not None and child.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)]

    def test_1_window_on_the_display_asked_for_and_only_it(self):
        window_class, app_id = self.expected_window_names()
        extents = self.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((extents.width, extents.height), WINDOW_SIZE)
        # -stylesheet would have overwritten the first field.
        self.assertEqual(text_of(self.fields["Edit1"]), "100")
        if self.session.weston:
            windows = wait_for("the window and its app id on the compositor",
                               lambda: all(w.app_id for w in self.session.weston.toplevels()) and
                               self.session.weston.windows_by_title())
            self.assertEqual(list(windows), [CAPTION])
            self.assertEqual(windows[CAPTION].app_id, app_id)
            # Given both, the program chose Wayland: nothing of it on the X display.
            self.assertEqual(self.session.xserver.by_title(), {})
            # Wayland has no window icon: the desktop shows the entry's Icon.
            return
        windows = wait_for("the window on the X display", self.session.xserver.by_title)
        # -platform offscreen on the command line would have kept it off the display.
        self.assertEqual(list(windows), [CAPTION])
        self.assertEqual(windows[CAPTION].get_wm_class(), (window_class, window_class))
        # The compiled-in icon, for the taskbar: width, height, then the pixels.
        x = self.session.xserver.x
        icon = windows[CAPTION].get_full_property(x.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
        self.assertIsNotNone(icon)
        width, height = icon.value[0], icon.value[1]
        self.assertEqual((width, height), (64, 64))
        self.assertGreater(len(set(icon.value[2:2 + width * height])), 8)  # a picture, not a blank

    def test_2_computes_reports_a_failure_and_goes_on(self):
        self.press_and_wait("Edit12", "")
        shown = {field: text_of(self.fields[field]) for field in INITIAL_RESULTS}
        self.assertEqual(shown, INITIAL_RESULTS)
        if self.screenshot:
            (self.session.weston or self.session.xserver).screenshot(self.screenshot)

        self.type_into("Edit1", "abc")
        self.type_into("Edit18", "")
        do_action(self.button, "Press")
        box = wait_for("the error box", lambda: self.open_boxes())[0]
        self.assertEqual(box.name, "manevr")  # the title made of the file name
        if self.session.weston:
            # A child window of the main window, which the compositor keeps over it.
            placed = wait_for("the box on the compositor, as the child of a window",
                              lambda: getattr(self.session.weston.windows_by_title().get("manevr"), "parent", None))
            self.assertEqual(placed.title, CAPTION)
        else:
            # Over the program's window, although the press came from the bus
            # and no window manager made that window active.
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
        do_action(self.find_descendant(self.window, pyatspi.ROLE_RADIO_BUTTON, "Луна"), "Toggle", "Press")
        moon = self.find_descendant(self.window, pyatspi.ROLE_RADIO_BUTTON, "Луна")
        wait_for("the Moon to be checked", lambda: moon.getState().contains(pyatspi.STATE_CHECKED))

        if self.session.weston:
            # No keyboard on a compositor without a seat: one character at a
            # time at the caret, through the bus.
            editable = self.fields["Edit1"].queryEditableText()
            editable.deleteText(0, len(text_of(self.fields["Edit1"])))
            for position, character in enumerate("100,5"):
                editable.insertText(position, character, 1)
        else:
            # Typed on the keyboard into the focused field, as a user types.
            window = self.session.xserver.by_title()[CAPTION]
            subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], check=True, timeout=WAIT_SECONDS)
            self.fields["Edit1"].queryComponent().grabFocus()
            wait_for("Edit1 to have the focus", lambda: self.fields["Edit1"].getState().contains(pyatspi.STATE_FOCUSED))
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace"], check=True,
                           timeout=WAIT_SECONDS)
            subprocess.run(["xdotool", "type", "--delay", "20", "100,5"], check=True, timeout=WAIT_SECONDS)
        wait_for("Edit1 to hold the typed text", lambda: text_of(self.fields["Edit1"]) == "100,5")

        self.press_and_wait("Edit12", "")
        shown = {field: text_of(self.fields[field]) for field in MOON_RESULTS_AT_100_5_KM}
        self.assertEqual(shown, MOON_RESULTS_AT_100_5_KM)

    def test_3_attribute_runs_cover_the_text(self):
        # One run over the whole text, however it is asked for, so that a
        # reader speaks the value once and whole.
        text = self.fields["Edit16"].queryText()
        for value in QUERY_TEXTS[1:]:
            self.type_into("Edit16", value)
            length = len(value)
            for offset in query_offsets(length):
                if offset >= length:
                    continue
                for run in (text.getAttributes, lambda at: text.getAttributeRun(at, False),
                            lambda at: text.getAttributeRun(at, True)):
                    _, start, end = answered(f"attributes at {offset} of {length}", run, offset)
                    self.assertEqual((start, end), (0, length), f"attribute run at {offset} of {length}")
        self.type_into("Edit16", "")

    def test_4_every_text_query_answered_at_every_offset(self):
        text = self.fields["Edit16"].queryText()
        for value in QUERY_TEXTS:
            self.type_into("Edit16", value)
            length = len(value)
            for offset in query_offsets(length):
                for name, boundary in BOUNDARIES.items():
                    where = f"{name} at {offset} of {length} characters"
                    at, start, end = answered(where, text.getTextAtOffset, offset, boundary)
                    if offset > length:
                        self.assertEqual(at, "", where)
                        continue
                    self.assertEqual(at, value[start:end] if start >= 0 else "", where)
                    if offset < length:
                        self.assertTrue(start <= offset < end, f"{where}: {start}..{end}")
                    elif name != "char" and length > 0:
                        # At the end: what the caret stands after, to its end.
                        self.assertEqual(end, length, where)
                        self.assertNotEqual(at, "", where)
                    if name.startswith(("word", "line")) and " " not in value:
                        self.assertEqual(at, value, where)
                    for before_or_after in (text.getTextBeforeOffset, text.getTextAfterOffset):
                        near, start, end = answered(f"{before_or_after.__name__}: {where}", before_or_after,
                                                    offset, boundary)
                        self.assertEqual(near, value[start:end] if start >= 0 else "", where)
        self.type_into("Edit16", "")

    def test_9_closing_the_window_ends_the_program_with_exit_code_0(self):
        self.assertEqual(self.open_boxes(), [])
        if self.session.weston:
            self.session.weston.close_every_window()
        else:
            self.session.xserver.close_window_titled(CAPTION)
        self.assertEqual(self.session.program.wait(WAIT_SECONDS), 0)


def main():
    parser = argparse.ArgumentParser()
    started = parser.add_mutually_exclusive_group(required=True)
    started.add_argument("--program")
    started.add_argument("--entry")
    parser.add_argument("--path", help="where the entry's command is looked up first")
    parser.add_argument("--wayland", action="store_true")
    parser.add_argument("--weston-module")
    parser.add_argument("--locale")
    parser.add_argument("--screenshot")
    options = parser.parse_args()
    if options.wayland and not options.weston_module:
        parser.error("--wayland needs --weston-module")
    if options.entry:
        ScreenReader.entry = MenuEntry(options.entry)
        ScreenReader.command = ScreenReader.entry.command
        ScreenReader.path = os.path.abspath(options.path) if options.path else None
    else:
        ScreenReader.command = [os.path.abspath(options.program)]
    ScreenReader.locale = options.locale
    ScreenReader.wayland_module = os.path.abspath(options.weston_module) if options.wayland else None
    ScreenReader.screenshot = options.screenshot

    # The results with "." are checked without a locale, the comma under one.
    second = ("test_2_numbers_typed_and_shown_with_the_regional_comma" if options.locale
              else "test_2_computes_reports_a_failure_and_goes_on")
    names = ["test_1_window_on_the_display_asked_for_and_only_it", second,
             "test_3_attribute_runs_cover_the_text", "test_4_every_text_query_answered_at_every_offset",
             "test_9_closing_the_window_ends_the_program_with_exit_code_0"]
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(ScreenReader(name) for name in names))
    sys.exit(0 if result.wasSuccessful() and result.testsRun == len(names) else 1)


if __name__ == "__main__":
    main()
