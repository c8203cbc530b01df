# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end tests share: a local HTTP server that logs what it
serves, the veloxa process with private folders, and X11 window helpers."""
import ctypes
import ctypes.util
import http.server
import os
import pathlib
import signal
import subprocess
import threading
import time
import unittest


class PageServer:
    """Serves pages from a dict on 127.0.0.1, port chosen by the system."""

    def __init__(self, pages):
        self.pages = pages
        self.log = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.log.append(self.path)
                body = server.pages.get(self.path.split("?")[0])
                if body is None:
                    self.send_error(404)
                    return
                data = body.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def close(self):
        self.httpd.shutdown()


def _wait_scale():
    text = os.environ.get("VELOXA_TEST_WAIT_SCALE", "")
    try:
        scale = float(text) if text else 1.0
    except ValueError:
        scale = 0.0
    if not scale >= 1:
        raise SystemExit(f'VELOXA_TEST_WAIT_SCALE must be a number of at least 1, not "{text}"')
    return scale


# How many times longer every wait and pause is: a slower build (the
# sanitized one) sets VELOXA_TEST_WAIT_SCALE for its tests.
WAIT_SCALE = _wait_scale()


def wait_for(condition, timeout=30.0, what="condition"):
    deadline = time.monotonic() + timeout * WAIT_SCALE
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def drive_c():
    return pathlib.Path(os.environ["XDG_DATA_HOME"]) / "veloxa" / "drive_c"


def last_address_file():
    return drive_c() / "Windows" / "System" / "last.dll"


def pause(seconds):
    """Gives something the program should not do the time to happen."""
    time.sleep(seconds * WAIT_SCALE)


class Program(subprocess.Popen):
    """The program under test. It inherits G_DEBUG=fatal-criticals, so a
    critical ends it at once, as a crash does; the test's cleanup, which
    ends it, fails the test when it ended that way by itself before, also
    after the test's last check. A wait for its end is scaled as every wait
    is."""

    signalled = False

    def wait(self, timeout=None):
        return super().wait(None if timeout is None else timeout * WAIT_SCALE)

    def send_signal(self, sig):
        ended = self.poll()
        if ended is not None and ended < 0 and not self.signalled:
            raise AssertionError(f"the program died of signal {-ended} ({signal.Signals(-ended).name})")
        self.signalled = True
        super().send_signal(sig)


def start_veloxa(binary, *arguments, stderr=None, **options):
    """The program, with its command-line arguments; options go to Popen."""
    return Program([binary, *arguments], stderr=stderr, **options)


def find_window(title_prefix):
    """The ids of mapped windows whose title starts with title_prefix."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + _regex(title_prefix)],
                           capture_output=True, text=True)
    return [int(w) for w in found.stdout.split()]


def window_title(window):
    return subprocess.run(["xdotool", "getwindowname", str(window)],
                          capture_output=True, text=True).stdout.rstrip("\n")


def _regex(text):
    return "".join("\\" + c if c in r"\.^$|?*+()[]{}" else c for c in text)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _send_client_message(window, message_type, data, to_root=False):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    assert display, "no X display"
    event = _Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, message_type, 0)
    event.client.format = 32
    for index, value in enumerate(data):
        event.client.data[index] = x11.XInternAtom(display, value, 0) if isinstance(value, bytes) else value
    if to_root:
        # SubstructureRedirectMask | SubstructureNotifyMask: the window manager's.
        x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, (1 << 20) | (1 << 19), ctypes.byref(event))
    else:
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def close_window(window):
    """Asks the window to close as its close box does (WM_DELETE_WINDOW)."""
    _send_client_message(window, b"WM_PROTOCOLS", [b"WM_DELETE_WINDOW", 0])  # 0: CurrentTime


def restore_window(window):
    """Asks the window manager to restore a maximized window, as its
    title bar's restore button does."""
    _send_client_message(window, b"_NET_WM_STATE",
                         [0, b"_NET_WM_STATE_MAXIMIZED_VERT", b"_NET_WM_STATE_MAXIMIZED_HORZ", 1], to_root=True)


def start_window_manager():
    """Openbox on the test's display, running once it has said so on the root window."""
    openbox = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                    capture_output=True, text=True).stdout,
             what="the window manager")
    return openbox


def geometry(window):
    """Where the window lies on the screen, without its frame: x, y, width, height."""
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def window_atoms(window, property_name):
    """The atom names an ATOM-list property of the window holds."""
    value = subprocess.run(["xprop", "-id", str(window), property_name], capture_output=True, text=True).stdout
    return [atom.strip() for atom in value.split("=", 1)[1].split(",")] if "=" in value else []


def window_pid(window):
    """The process id the window names as its owner, or None."""
    value = subprocess.run(["xprop", "-id", str(window), "_NET_WM_PID"], capture_output=True, text=True).stdout
    return int(value.split("=", 1)[1]) if "=" in value else None


def active_window():
    result = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else None


def accessible_app(name="veloxa", timeout=30.0):
    """The running program as assistive tools see it."""
    import pyatspi

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(find, timeout, what=f"{name} on the accessibility bus")


def find_accessible(root, role, name, parent_name=None):
    """The first control with this role and name (under a parent of that name)."""
    import pyatspi

    def matches(node):
        if node is None or node.name != name or node.getRoleName() != role:
            return False
        return parent_name is None or (node.parent is not None and node.parent.name == parent_name)

    return pyatspi.findDescendant(root, matches)


def has_state(node, state_name):
    import pyatspi
    return node.getState().contains(getattr(pyatspi, state_name))


def click_accessible(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("click", "activate", "press"):
            action.doAction(index)
            return
    action.doAction(0)


def choose_menu(app, *path):
    """Opens each menu of the path in turn, as a user does, and clicks the
    last item."""
    parent = None
    for depth, name in enumerate(path):
        role = "menu item" if depth == len(path) - 1 else "menu"
        node = wait_for(lambda: find_accessible(app, role, name, parent), timeout=5, what=f"menu {name}")
        click_accessible(node)
        pause(0.3)
        parent = name
    return node


def extents(node):
    """The control's place on the screen and its size: x, y, width, height."""
    import pyatspi
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def screen_center(node):
    import pyatspi
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def read_whole_tree(node):
    """Reads every control under node as a screen reader's review does:
    name, role, states, place and children. Returns how many it read."""
    import pyatspi
    if node is None:
        return 0
    node.name, node.getRoleName(), node.getState().getStates()
    try:
        node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        pass
    return 1 + sum(read_whole_tree(node.getChildAtIndex(index)) for index in range(node.childCount))


def write_last_address(address):
    """The address the next start opens, as the main window's closing wrote it."""
    last = last_address_file()
    last.parent.mkdir(parents=True, exist_ok=True)
    last.write_bytes(address.encode() + b"\r\n")


class VeloxaTest(unittest.TestCase):
    """A case that starts the built program (binary, from the command line)
    and ends what it started when it ends."""
    binary = None

    def start_window_manager(self):
        openbox = start_window_manager()
        self.addCleanup(openbox.wait)
        self.addCleanup(openbox.terminate)

    def serve(self, pages):
        server = PageServer(pages)
        self.addCleanup(server.close)
        return server

    def start_veloxa(self, *arguments, **options):
        veloxa = start_veloxa(self.binary, *arguments, **options)
        # Gone, with its windows, before the next test looks for its own.
        self.addCleanup(veloxa.wait)
        self.addCleanup(veloxa.kill)
        return veloxa

    @staticmethod
    def main_window_of(veloxa):
        return wait_for(lambda: [w for w in find_window("[Veloxa 5.0] - ") if window_pid(w) == veloxa.pid],
                        what="the main window")[0]
