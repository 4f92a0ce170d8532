"""What the real-display window tests share: waiting with a limit, the
processes a test starts, a private Xvfb and its top-level windows as any X
client sees them, and the few accessibility-bus steps a screen reader takes."""

import os
import subprocess
import time

from Xlib import X, display as xdisplay, protocol

# For anything to appear; generous for a loaded machine.
WAIT_SECONDS = int(os.environ.get("MANEVR_TEST_WAIT", "90"))


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """probe() until it gives something true, at most `seconds`; its errors
    count as not yet, since the bus answers only once the program is up."""
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            found = probe()
        except Exception as error:
            found, last_error = None, error
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}" + (f" (last: {last_error!r})" if last_error else ""))
        time.sleep(0.1)


class Processes:
    """The processes a test starts, ended together and in reverse order (the
    program before the servers it talks to), each given 30 s after SIGTERM."""

    def __init__(self):
        self.started = []

    def start(self, command, **options):
        child = subprocess.Popen(command, **options)
        self.started.append(child)
        return child

    def end(self):
        for child in reversed(self.started):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(30)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()


class XDisplay:
    """An Xvfb of its own (-displayfd picks a free display number), started
    by `start` (subprocess.Popen or a wrapper that ends it later), with an
    Xlib connection to it."""

    def __init__(self, start, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self.server = start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                             "-nolisten", "tcp"], pass_fds=[write_end])
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            byte = os.read(read_end, 1)
            if not byte:
                raise AssertionError("Xvfb ended before it named its display")
            number += byte
        os.close(read_end)
        self.size = (width, height)
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)

    def close(self):
        self.x.close()

    def viewable_windows(self):
        """The top-level windows on screen that have a title, as (title, window)."""
        utf8 = self.x.intern_atom("UTF8_STRING")
        net_wm_name = self.x.intern_atom("_NET_WM_NAME")
        found = []
        for window in self.x.screen().root.query_tree().children:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            name = window.get_full_property(net_wm_name, utf8)
            if name is not None:
                found.append((name.value.decode("utf-8"), window))
        return found

    def close_window(self, window):
        """Asks the window to close, as a window manager does (WM_DELETE_WINDOW)."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def child_with(parent, role, name):
    """The child of `parent` with that role and name, or None."""
    for i in range(parent.childCount):
        child = parent.getChildAtIndex(i)
        if child is not None and child.getRole() == role and child.name == name:
            return child
    return None


def descendant_with(parent, role, name=None):
    """The first descendant of `parent` with that role (and name), or None."""
    for accessible in descendants(parent):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            return accessible
    return None


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def do_action(accessible, *names):
    """Runs the first of the named actions that the accessible offers."""
    action = accessible.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for name in names:
        if name in available:
            action.doAction(available.index(name))
            return
    raise AssertionError(f"{accessible.name!r} offers none of {names}, only {available}")
