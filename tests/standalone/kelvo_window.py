"""Drives the Kelvo Voro Standalone application in a real X window.

Pointer and keys go through xdotool, which feeds them to the X server's test extension, so the
application receives them exactly as it would from a mouse and a keyboard. Screenshots of the
whole screen come from ImageMagick's `import`; probes read them at the plug-in window's own
coordinates, whose origin is found on the screen below the Standalone's title bar and its
"Audio input is muted" bar.

Every wait polls against a deadline, so nothing here can hang.
"""

import argparse
import os
import re
import struct
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zlib

EDITOR_WIDTH = 1250
EDITOR_HEIGHT = 375
TOP_BAR_COLOUR = (0x24, 0x28, 0x32)


class CheckFailed(Exception):
    """The application did not show or do what a step expects."""

    def __init__(self, message, screenshot=None):
        super().__init__(message)
        self.screenshot = screenshot


def run(*command, timeout=10):
    return subprocess.run(command, check=True, capture_output=True, timeout=timeout).stdout


def wait_until(condition, timeout, interval=0.05):
    """Polls `condition` until it returns something truthy and returns that; the last result
    (falsy) once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout

    while True:
        result = condition()

        if result or time.monotonic() > deadline:
            return result

        time.sleep(interval)


# Pixel predicates ---------------------------------------------------------------------------

def near(colour, tolerance):
    return lambda c: all(abs(a - b) <= tolerance for a, b in zip(c, colour))


def warm(c):
    """The orange and red of values, captions and the threshold, anti-aliased edges included."""
    return c[0] > c[2] + 40 and c[0] > 110


def blue(c):
    """The lit track of a toggle that is on."""
    return c[2] > c[0] + 80 and c[2] > 150


def brighter_than(level):
    return lambda c: max(c) > level


class Box:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    @property
    def exact_centre(self):
        return (self.x + (self.width - 1) / 2, self.y + (self.height - 1) / 2)

    def split_at_x(self, x):
        return Box(self.x, self.y, x - self.x, self.height), Box(x, self.y, self.right - x, self.height)

    def __repr__(self):
        return f"Box({self.x}, {self.y}, {self.width}, {self.height})"


class Screenshot:
    """An RGB picture of the screen, read at coordinates relative to an origin (the plug-in
    window's top-left corner once it is known)."""

    def __init__(self, width, height, rgb, origin=(0, 0)):
        self.width, self.height, self.rgb, self.origin = width, height, rgb, origin

    @staticmethod
    def take():
        data = run("import", "-window", "root", "-depth", "8", "ppm:-", timeout=20)
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)

        if match is None or match.group(3) != b"255":
            raise CheckFailed("import gave no 8-bit PPM picture of the screen")

        return Screenshot(int(match.group(1)), int(match.group(2)), data[match.end():])

    def relative_to(self, origin):
        return Screenshot(self.width, self.height, self.rgb, origin)

    def pixel(self, x, y):
        x += self.origin[0]
        y += self.origin[1]

        if not (0 <= x < self.width and 0 <= y < self.height):
            raise CheckFailed(f"pixel {x},{y} lies outside the screen")

        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def pixels(self, box):
        for y in range(box.y, box.bottom):
            for x in range(box.x, box.right):
                yield x, y, self.pixel(x, y)

    def count(self, box, predicate):
        return sum(1 for _, _, c in self.pixels(box) if predicate(c))

    def share(self, box, predicate):
        return self.count(box, predicate) / (box.width * box.height)

    def bounds(self, box, predicate):
        """The smallest box holding every pixel of `box` that matches; None when none does."""
        xs, ys = [], []

        for x, y, c in self.pixels(box):
            if predicate(c):
                xs.append(x)
                ys.append(y)

        if not xs:
            return None

        return Box(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def count_different(self, other, box, tolerance=24):
        same = near((0, 0, 0), tolerance)
        return sum(1 for x, y, c in self.pixels(box)
                   if not same(tuple(abs(a - b) for a, b in zip(c, other.pixel(x, y)))))

    def text_lines(self, box, contrast=60):
        """Row ranges (top, bottom) of the lines of text in `box`: rows holding a pixel that
        stands out from the row's left end by more than `contrast`, merged where adjacent."""
        lines = []

        for y in range(box.y, box.bottom):
            ground = self.pixel(box.x, y)
            inked = any(max(abs(a - b) for a, b in zip(self.pixel(x, y), ground)) > contrast
                        for x in range(box.x + 1, box.right))

            if inked and lines and lines[-1][1] == y - 1:
                lines[-1] = (lines[-1][0], y)
            elif inked:
                lines.append((y, y))

        return lines

    def save_png(self, path, box=None):
        """Writes the picture, or the part `box` of it, as an 8-bit RGB PNG file."""
        box = box or Box(-self.origin[0], -self.origin[1], self.width, self.height)
        rows = []

        for y in range(box.y + self.origin[1], box.bottom + self.origin[1]):
            start = (y * self.width + box.x + self.origin[0]) * 3
            rows.append(b"\0" + self.rgb[start:start + box.width * 3])

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        header = struct.pack(">IIBBBBB", box.width, box.height, 8, 2, 0, 0, 0)

        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                       + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# Input and windows -----------------------------------------------------------------------------

class Pointer:
    """The X pointer and keyboard, moved and pressed through the server's test extension."""

    @staticmethod
    def move(x, y):
        # Without --sync, which waits for a motion that never comes when the pointer is there
        # already; xdotool flushes its requests before it exits, so later input follows this.
        run("xdotool", "mousemove", str(x), str(y))

    @classmethod
    def click(cls, x, y):
        cls.move(x, y)
        run("xdotool", "click", "1")

    @classmethod
    def drag(cls, start, end, steps=20, step_delay=0.01):
        """Presses at `start`, moves in even steps to `end` and releases there."""
        cls.move(*start)
        run("xdotool", "mousedown", "1")

        for step in range(1, steps + 1):
            cls.move(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps)
            time.sleep(step_delay)

        run("xdotool", "mouseup", "1")

    @staticmethod
    def type_text(text):
        run("xdotool", "type", "--delay", "30", text)

    @staticmethod
    def key(*names):
        run("xdotool", "key", "--delay", "30", *names)


def visible_windows(name):
    """Ids of the mapped windows whose name is exactly `name`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$"],
                           capture_output=True, timeout=10)
    return found.stdout.decode().split()


def window_box(window):
    """A window's screen rectangle."""
    values = dict(re.findall(r"^(\w+)=(\d+)$", run("xdotool", "getwindowgeometry", "--shell", window).decode(), re.M))
    return Box(int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))


def find_editor_origin(shot):
    """Screen position of the plug-in window's top-left corner: the first screen row holding
    a run of exactly EDITOR_WIDTH pixels of the top bar's fill (the bar's first row, which
    nothing is drawn on)."""
    run_bytes = bytes(TOP_BAR_COLOUR) * EDITOR_WIDTH
    start = shot.rgb.find(run_bytes)

    while start >= 0:
        x, y = (start // 3) % shot.width, (start // 3) // shot.width

        if start % 3 == 0 and x + EDITOR_WIDTH <= shot.width:
            before = shot.pixel(x - 1, y) if x > 0 else None
            after = shot.pixel(x + EDITOR_WIDTH, y) if x + EDITOR_WIDTH < shot.width else None

            if TOP_BAR_COLOUR not in (before, after):
                return (x, y)

        start = shot.rgb.find(run_bytes, start + 1)

    return None


# Files the application writes --------------------------------------------------------------

def parameters_of(element):
    """The <PARAM id=".." value=".."/> children of a state or preset element: {id: value}."""
    return {p.get("id"): float(p.get("value")) for p in element.iter("PARAM")}


def read_preset_file(path):
    return parameters_of(ElementTree.parse(path).getroot())


def read_factory_presets(path):
    """The factory presets in the order the preset list shows them: [(name, {id: value})]."""
    return [(preset.get("presetName"), parameters_of(preset)) for preset in ElementTree.parse(path).getroot()]


JUCE_BASE64_DIGITS = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode_juce_base64(text):
    """The framework's own base-64 text ("<size>.<digits>", six bits per digit, least
    significant first) back to bytes."""
    size, _, digits = text.partition(".")
    value = 0

    for position, digit in enumerate(digits):
        value |= JUCE_BASE64_DIGITS.index(digit) << (6 * position)

    return (value & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")


class BinaryTreeReader:
    """Reads the framework's binary value-tree stream into (type, {property: value}, [children])."""

    def __init__(self, data):
        self.data, self.position = data, 0

    def take(self, count):
        if self.position + count > len(self.data):
            raise ValueError("the value-tree stream ends early")

        chunk = self.data[self.position:self.position + count]
        self.position += count
        return chunk

    def string(self):
        end = self.data.index(b"\0", self.position)
        text = self.data[self.position:end].decode("utf-8")
        self.position = end + 1
        return text

    def compressed_int(self):
        header = self.take(1)[0]
        value = int.from_bytes(self.take(header & 0x7F), "little")
        return -value if header & 0x80 else value

    def variant(self):
        size = self.compressed_int()
        payload = self.take(size)
        marker, body = payload[0], payload[1:]
        readers = {1: lambda: int.from_bytes(body, "little", signed=True),
                   2: lambda: True,
                   3: lambda: False,
                   4: lambda: struct.unpack("<d", body)[0],
                   5: lambda: body.rstrip(b"\0").decode("utf-8"),
                   6: lambda: int.from_bytes(body, "little", signed=True)}
        return readers.get(marker, lambda: body)()

    def tree(self):
        tree_type = self.string()
        properties = {}

        for _ in range(self.compressed_int()):
            name = self.string()
            properties[name] = self.variant()

        children = [self.tree() for _ in range(self.compressed_int())]
        return tree_type, properties, children


def read_standalone_state(settings_file):
    """The plug-in state the Standalone stored in its settings when it closed: (tree type,
    {parameter id: value})."""
    stored = ElementTree.parse(settings_file).getroot().find("VALUE[@name='filterState']")

    if stored is None:
        raise CheckFailed(f"{settings_file} holds no plug-in state")

    tree_type, _, children = BinaryTreeReader(decode_juce_base64(stored.get("val"))).tree()
    return tree_type, {child[1]["id"]: float(child[1]["value"]) for child in children if child[0] == "PARAM"}


# The application -----------------------------------------------------------------------------

def parse_arguments(description, folder_option, folder_help):
    """The command line of a program that runs the Standalone: the executable, the factory
    presets it embeds and a folder for what the program writes (created here)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--app", required=True, help="the Standalone executable")
    parser.add_argument("--factory-presets", required=True, help="resources/FactoryPresets.xml")
    parser.add_argument(folder_option, required=True, dest="folder", help=folder_help)
    arguments = parser.parse_args()
    os.makedirs(arguments.folder, exist_ok=True)
    return arguments


class StandaloneApp:
    """The Standalone application and its window, started with a temporary home and XDG
    folders of its own. Used in a `with` block, which stops it and removes the folders."""

    WINDOW_NAME = "Kelvo Voro"

    def __init__(self, executable):
        self.executable = executable
        self.home_folder = tempfile.TemporaryDirectory(prefix="kelvo-standalone-")
        self.home = self.home_folder.name
        self.process = None
        self.log = None
        self.window = None
        self.origin = None

    @property
    def preset_folder(self):
        return os.path.join(self.home, ".local", "share", "Kelvo Effect", "Kelvo Voro")

    def preset_file(self, name):
        return os.path.join(self.preset_folder, name + ".preset")

    @property
    def settings_file(self):
        # The Standalone keeps its settings, the plug-in state among them, in ~/.config.
        return os.path.join(self.home, ".config", "Kelvo Voro.settings")

    def start(self, log_path, timeout=30):
        config, data = os.path.join(self.home, ".config"), os.path.join(self.home, ".local", "share")

        for folder in (config, data):
            os.makedirs(folder, exist_ok=True)

        environment = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=data)
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen([self.executable], env=environment, stdout=self.log, stderr=subprocess.STDOUT)

        def shown():
            if self.process.poll() is not None:
                raise CheckFailed(f"the Standalone exited at start with code {self.process.returncode}")

            windows = visible_windows(self.WINDOW_NAME)
            origin = find_editor_origin(Screenshot.take()) if windows else None
            return (windows[0], origin) if origin else None

        result = wait_until(shown, timeout, interval=0.2)

        if not result:
            raise CheckFailed(f"no Standalone window showing the plug-in window within {timeout} s", Screenshot.take())

        self.window, self.origin = result

    def screenshot(self):
        return Screenshot.take().relative_to(self.origin)

    def has_keyboard_focus(self):
        """True when the display sends key presses to the application's window. A popup menu
        that has just closed hands the focus back a moment later: keys typed before then go to
        no window of the application."""
        return run("xdotool", "getwindowfocus").decode().strip() == self.window

    def at(self, x, y):
        """Screen position of a point of the plug-in window."""
        return (self.origin[0] + x, self.origin[1] + y)

    def click(self, box):
        Pointer.click(*self.at(*box.centre))

    def drag(self, start, end, **options):
        Pointer.drag(self.at(*start), self.at(*end), **options)

    def close_button(self):
        """Screen box of the red cross in the Standalone's own title bar (the strip of the
        window above the plug-in window and the notification bar)."""
        window = window_box(self.window)
        title_bar = Box(window.right - 60, window.y, 60, 30)
        cross = Screenshot.take().bounds(title_bar, lambda c: c[0] > 120 and c[0] > 4 * max(c[1], c[2]))

        if cross is None:
            raise CheckFailed("no close button in the Standalone's title bar", Screenshot.take())

        return cross

    def close(self, timeout=15):
        """Clicks the title bar's close button and waits for the application to quit; returns
        its exit code."""
        Pointer.click(*self.close_button().centre)

        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the Standalone did not quit within {timeout} s of its close button")

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)

        if self.log is not None:
            self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()
        self.home_folder.cleanup()
