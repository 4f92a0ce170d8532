#!/usr/bin/python3
"""The program with a real screen reader: Orca, keyboard only.

Starts a private Xvfb, the accessibility bus, a window manager (openbox, so
that the window is activated as on a desktop), speech-dispatcher with its
espeak-ng module playing to ALSA's null device, Orca, and the program; then
presses real keys (xdotool) and reads what Orca said from its debug output,
the "SPEECH OUTPUT: '...'" lines. Everything the tools write goes to a
scratch home and runtime folder that the test removes.

Checked: the first field's value is heard whole when the window opens, the
results after a press and the error box's message are heard whole, and word
and line navigation in a filled field (End, Ctrl+Left, Ctrl+Right, Home,
Shift+End) leaves the program answering.

Run inside a D-Bus session of its own:
    dbus-run-session -- /usr/bin/python3 orca_test.py --program build/gcc/ui/manevr
--transcript FILE keeps every utterance, one a line, in the order spoken.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import Xatom

# The real displays' harness, shared with the Windows program's tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from real_display import WAIT_SECONDS, Processes, XDisplay, wait_for

CAPTION = "Ведрикс  !!!!!!!!"
# Orca's line for each utterance, its voice after it.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?(?:\{.*\})?$")
MESSAGE = "'abc' is not a valid floating point value."

# The focus order with Earth checked, from Edit1, and what each stop is
# called: a Tab walk round the window comes back to Edit1.
FOCUS_ORDER = ["h1 (км)", "h2 (км)", "Земля", "R планеты (км)", "mu планеты (км3/с2)", "dV1  (м/c)",
               "dV2  (м/c)", "Круговая скорость для h1+R планеты (м/c)",
               "Круговая скорость для h2+R планеты (м/c)", "Считать", "dVsum  (м/с)", "Время перелета (с)",
               "Время перелета (ч)", "Время перелета (суток)", "i1 (угол наклона,град)",
               "i2 (угол наклона, град)", "dVп  (м/с) - Скорость для поворота плоскости орбиты.",
               "dVsum`  (м/с)", "Cкорость истечения  (м/с)", "Количество топлива (% от общей массы)"]

# The values of the fields after a press with the initial texts, Earth checked.
RESULTS = {"R планеты (км)": "6371", "mu планеты (км3/с2)": "398560", "dV1  (м/c)": "30.0301",
           "Круговая скорость для h2+R планеты (м/c)": "7788.0929", "Время перелета (с)": "2620.4405",
           "Количество топлива (% от общей массы)": "1.8001"}


def spoken_whole(value, utterance):
    """Whether the utterance has the value as a number of its own, not a part of a longer one."""
    # A full stop after it ends the utterance; one between digits is part of a number.
    return re.search(r"(?<!\d)(?<!\d[.,])" + re.escape(value) + r"(?!\d|[.,]\d)", utterance) is not None


def cut_short(value, utterance):
    """Whether the utterance has the value less its last character, as a number of its own."""
    return len(value) > 1 and spoken_whole(value[:-1], utterance)


# Orca, its debug output written line by line so that the test reads each
# utterance as it is made (Orca opens the file with a block buffer). Orca
# refuses to start while any process of the same user on the machine is
# named orca (its otherOrcas asks `pgrep -u UID -x orca`), such as the Orca
# of another build's test running at the same time; in the session of its
# own that the test makes, the Orca it starts is the only one, so that
# check answers none.
ORCA = ["/usr/bin/python3", "-c", """
import builtins, runpy, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
block_buffered_open = builtins.open
def line_buffered_open(file, mode="r", *rest, **named):
    if file == log:
        return block_buffered_open(file, mode, 1, *rest, **named)
    return block_buffered_open(file, mode, *rest, **named)
builtins.open = line_buffered_open
sys.argv[0] = "/usr/bin/orca"
main = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"]
if "otherOrcas" in main.__globals__:
    main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
"""]


class SpeechLog:
    """Orca's debug output, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def utterances(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return [m.group(1) for m in (SPOKEN.search(line.rstrip('\n')) for line in log) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        """From here on: what `since_mark` gives."""
        self.seen = len(self.utterances())

    def since_mark(self):
        return self.utterances()[self.seen:]

    def wait_for(self, what, predicate):
        """The utterances since the mark once one of them fulfils the predicate."""
        return wait_for(what, lambda: (lambda said: said if any(map(predicate, said)) else None)(self.since_mark()))


class Session:
    """The servers, the screen reader and the program, ended in reverse order."""

    def __init__(self, program):
        self.processes = Processes()
        try:
            self._open(program)
        except BaseException:
            self.close()
            raise

    def _open(self, program):
        self.scratch = tempfile.mkdtemp(prefix="manevr-orca-")
        folders = {name: os.path.join(self.scratch, name) for name in ("home", "config", "data", "cache", "runtime")}
        for folder in folders.values():
            os.makedirs(folder, mode=0o700)
        for inherited in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "LC_ALL"):
            os.environ.pop(inherited, None)
        os.environ.update(HOME=folders["home"], XDG_CONFIG_HOME=folders["config"], XDG_DATA_HOME=folders["data"],
                          XDG_CACHE_HOME=folders["cache"], XDG_RUNTIME_DIR=folders["runtime"],
                          GSETTINGS_BACKEND="memory", LANG="C.UTF-8", NO_AT_BRIDGE="0")
        self.xserver = XDisplay(self._start)
        os.environ["DISPLAY"] = self.xserver.name
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._start_speech()
        self.speech = SpeechLog(os.path.join(self.scratch, "orca-debug.out"))
        orca_output = os.path.join(self.scratch, "orca.out")
        with open(orca_output, "w") as output:
            self.orca = self._start(ORCA + ["--disable", "braille", "--disable", "braille-monitor",
                                             "--enable", "position-speaking", "--user-prefs", os.path.join(self.scratch, "orca"),
                                             "--debug-file", self.speech.path], stdout=output, stderr=output)
        wait_for("Orca to speak", lambda: self.speech.utterances() or self.orca.poll() is not None)
        if self.orca.poll() is not None:
            with open(orca_output, encoding="utf-8", errors="replace") as output:
                raise AssertionError(f"Orca ended with {self.orca.returncode}: {output.read()}")
        self.program = self._start([program], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))

    def _start_speech(self):
        """speech-dispatcher on a socket of its own, speaking with espeak-ng into ALSA's null device."""
        config = os.path.join(self.scratch, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config)
        with open(os.path.join(config, "speechd.conf"), "a", encoding="utf-8") as conf:
            conf.write('\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                       'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        socket = os.path.join(self.scratch, "speechd.sock")
        self.speechd_log = os.path.join(self.scratch, "speechd-log")
        os.makedirs(self.speechd_log)
        self._start(["speech-dispatcher", "--run-single", "--communication-method", "unix_socket",
                     "--socket-path", socket, "--timeout", "0", "--config-dir", config, "--log-dir",
                     self.speechd_log, "--log-level", "4"])
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket))

    def speech_played(self):
        with open(os.path.join(self.speechd_log, "speech-dispatcher.log"), encoding="utf-8", errors="replace") as log:
            text = log.read()
        return "Initialized for server audio for espeak-ng" in text and "Sent to audio." in text

    def _start(self, command, **options):
        return self.processes.start(command, **options)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True, timeout=WAIT_SECONDS)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=WAIT_SECONDS)

    def window(self):
        """The program's window, which the window manager lists among its clients."""
        x = self.xserver.x
        clients = x.screen().root.get_full_property(x.intern_atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        utf8, net_wm_name = x.intern_atom("UTF8_STRING"), x.intern_atom("_NET_WM_NAME")
        for window in (x.create_resource_object("window", id) for id in (clients.value if clients else [])):
            name = window.get_full_property(net_wm_name, utf8)
            if name is not None and name.value.decode("utf-8") == CAPTION:
                return window
        return None

    def close(self):
        if getattr(self, "xserver", None) is not None:
            self.xserver.close()
        self.processes.end()
        if os.environ.get("MANEVR_KEEP_SCRATCH"):
            print("kept", self.scratch, file=sys.stderr)
        else:
            shutil.rmtree(self.scratch, ignore_errors=True)


class WithOrca(unittest.TestCase):
    program = None
    transcript = None

    @classmethod
    def setUpClass(cls):
        cls.session = Session(cls.program)
        cls.addClassCleanup(cls.session.close)
        cls.addClassCleanup(cls.keep_transcript)
        cls.speech = cls.session.speech

    @classmethod
    def keep_transcript(cls):
        if cls.transcript:
            with open(cls.transcript, "w", encoding="utf-8") as out:
                out.writelines(line + "\n" for line in cls.speech.utterances())

    def focus_and_hear(self, keys, caption, value=None):
        """Presses the keys and waits until Orca names the field or button that
        takes the focus, or says the field's value."""
        self.speech.mark()
        self.session.keys(*keys)
        return self.speech.wait_for(f"Orca to announce {caption!r}",
                                    lambda said: caption in said or (value and spoken_whole(value, said)))

    def hear(self, what, predicate):
        """What Orca has said since the mark, once one utterance fulfils the
        predicate (Orca speaks a while after the focus moves), plus what it
        says within the next second, so that a cut-short form said after the
        whole one is heard too."""
        self.speech.wait_for(what, predicate)
        time.sleep(1)
        return self.speech.since_mark()

    def assert_heard_whole(self, value, said):
        self.assertTrue(any(spoken_whole(value, u) for u in said), f"{value!r} not heard whole in {said}")
        self.assertFalse(any(cut_short(value, u) and not spoken_whole(value, u) for u in said),
                         f"{value!r} heard short in {said}")

    def answers(self):
        """The program still handles input: Tab moves the focus and Orca hears of it."""
        self.speech.mark()
        self.session.keys("Tab")
        self.speech.wait_for("the program to move the focus on Tab", lambda said: FOCUS_ORDER[1] in said)
        self.speech.mark()
        self.session.keys("shift+Tab")
        self.speech.wait_for("the program to move the focus back", lambda said: FOCUS_ORDER[0] in said)

    def test_1_the_first_value_heard_whole_when_the_window_opens(self):
        self.speech.wait_for("Orca to announce the first field", lambda said: FOCUS_ORDER[0] in said)
        wait_for("the window", self.session.window)
        # Orca says the value after the caption, a while later on a loaded machine.
        self.assert_heard_whole("100", self.hear("the first field's value", lambda said: spoken_whole("100", said)))
        # Spoken, not only written down: espeak-ng's samples reach the (null) sound device.
        wait_for("espeak-ng's speech played", self.session.speech_played)

    def test_2_word_and_line_navigation_leave_the_program_answering(self):
        # Each from the field as the focus leaves it, the whole text selected
        # and the caret at its end, where Orca asks for the word and the line.
        for keys in (["End"], ["ctrl+Left"], ["Home", "ctrl+Right"], ["Home"], ["Home", "shift+End"],
                     ["End", "ctrl+Left", "ctrl+Right"]):
            self.speech.mark()
            self.session.keys(*keys)
            time.sleep(1)
            self.answers()

    def test_3_a_tab_walk_round_a_press_and_the_results_heard_whole(self):
        # Round the window and back to the first field.
        for caption in FOCUS_ORDER[1:] + FOCUS_ORDER[:1]:
            self.focus_and_hear(["Tab"], caption)
        # Pressed with Space, then the results one Tab after another.
        for caption in FOCUS_ORDER[1:FOCUS_ORDER.index("Считать") + 1]:
            self.focus_and_hear(["Tab"], caption)
        self.session.keys("space")
        time.sleep(2)  # the thirteen fields written
        for caption in FOCUS_ORDER[FOCUS_ORDER.index("Считать") + 1:] + FOCUS_ORDER[:FOCUS_ORDER.index("Считать")]:
            self.focus_and_hear(["Tab"], caption, RESULTS.get(caption))
            if caption in RESULTS:
                value = RESULTS[caption]
                self.assert_heard_whole(value, self.hear(f"{caption!r} read", lambda said: spoken_whole(value, said)))
            elif caption == "Земля":
                # Third from the top of the ten, in the group Orca names on the way in.
                self.hear("the button's place", lambda said: "3 of 10" in said)
                self.hear("the group's name", lambda said: "Небесное тело" in said)
            else:
                time.sleep(1)  # what Orca says of this stop said before the next Tab

    def test_4_the_error_box_heard_whole(self):
        # From the field before the button back to the first one, its text replaced.
        for caption in reversed(FOCUS_ORDER[:FOCUS_ORDER.index("Считать") - 1]):
            self.focus_and_hear(["shift+Tab"], caption)
        self.session.keys("Home", "shift+End")
        self.session.type("abc")
        for caption in FOCUS_ORDER[1:FOCUS_ORDER.index("Считать") + 1]:
            self.focus_and_hear(["Tab"], caption)
        self.speech.mark()
        self.session.keys("space")
        said = self.speech.wait_for("Orca to read the error box", lambda said: MESSAGE in said)
        self.speech.mark()
        self.session.keys("Return")
        self.speech.wait_for("the focus back on the button", lambda said: "Считать" in said)

    def test_9_closing_the_window_ends_the_program_with_exit_code_0(self):
        self.session.xserver.close_window(self.session.window())
        self.assertEqual(self.session.program.wait(WAIT_SECONDS), 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--transcript")
    options = parser.parse_args()
    WithOrca.program = os.path.abspath(options.program)
    WithOrca.transcript = options.transcript and os.path.abspath(options.transcript)
    names = sorted(name for name in dir(WithOrca) if name.startswith("test_"))
    result = unittest.TextTestRunner(verbosity=2).run(
        unittest.TestSuite(WithOrca(name) for name in names))
    sys.exit(0 if result.wasSuccessful() and result.testsRun == len(names) else 1)


if __name__ == "__main__":
    main()
