"""The steps a user takes in the Kelvo Voro window, each done with real input and checked on the
screen: where the window's parts are, what each of them looks like in a given state, and a
session that performs a step and waits until the screen shows its outcome.

Probes look for kinds of pixels in small boxes (warm text, lit toggles, the threshold's red,
dialog fills), positions computed from parameter values and changes between screenshots; none
compares a picture with a stored one.
"""

import os
import time

from kelvo_window import (Box, CheckFailed, Pointer, Screenshot, blue, brighter_than, near, visible_windows,
                          wait_until, warm, window_box)

STEP_TIMEOUT = 5.0
MENU_REST_SECONDS = 0.35


class Layout:
    """Window coordinates of the parts the steps use."""

    MODE_TOGGLE = Box(1019, 79, 81, 73)
    PROCESS_TOGGLE = Box(1019, 178, 81, 73)
    # The picture's captions under each toggle: the left one lights for "off", the right one for "on".
    MODE_CAPTIONS = Box(1020, 128, 85, 16).split_at_x(1062)
    PROCESS_CAPTIONS = Box(1020, 228, 85, 16).split_at_x(1062)
    # Where the process toggle's thumb sits while it is off; drawn dimmed while the toggle is disabled.
    PROCESS_THUMB_OFF = Box(1024, 205, 24, 20)
    MODE_NAME = Box(670, 80, 135, 12)

    THRESHOLD_KNOB = Box(150, 104, 67, 67)
    PAD = Box(433, 111, 142, 144)
    # The ratio's value right of its caption "Compression Ratio:" under the pad.
    RATIO_TEXT = Box(535, 308, 100, 20)
    # A strip of the labelled threshold line (620, 94, 345 x 172) left of its caption pill, and
    # the line's travel.
    THRESHOLD_LINE_STRIP = Box(625, 94, 75, 172)
    THRESHOLD_TRAVEL = (102, 258)
    THRESHOLD_RANGE = (-40.0, 0.0)

    CURVE_BOX = Box(572, 262, 35, 22)
    KNEE_TEXT = Box(915, 259, 140, 26)
    KNEE_POPUP = Box(880, 285, 145, 30)

    PRESET_LIST = Box(420, 8, 188, 27)
    PRESET_LIST_TEXT = Box(424, 10, 150, 23)
    SAVE_BUTTON = Box(612, 8, 58, 27)
    DELETE_BUTTON = Box(674, 8, 58, 27)

    DIALOG = Box(380, 50, 490, 275)
    DIALOG_TITLE = Box(413, 65, 438, 38)
    DIALOG_MESSAGE = Box(400, 110, 450, 100)
    NAME_FIELD = Box(413, 150, 438, 38)
    CANCEL_BUTTON = Box(416, 245, 188, 38)
    OK_BUTTON = Box(650, 245, 188, 38)


DIALOG_FILL = (0x3D, 0x43, 0x4E)
THRESHOLD_RED = near((0xF9, 0x65, 0x65), 30)
DOT_RED = near((0xFF, 0x65, 0x65), 30)
CURVE_ITEMS = ["Lin", "Log"]

# Each mode as the window shows it: which caption lights under each toggle ("left", "right" or
# none), whether each toggle is lit and whether the process toggle can be used.
MODES = {
    "stereo": dict(mode_caption="left", process_caption=None, mode_on=False, process_on=False, process_enabled=False),
    "mid": dict(mode_caption="right", process_caption="left", mode_on=True, process_on=False, process_enabled=True),
    "side": dict(mode_caption="right", process_caption="right", mode_on=True, process_on=True, process_enabled=True),
}


def mode_of(values):
    """The mode a set of parameter values selects."""
    if values["midSideMode"] < 0.5:
        return "stereo"

    return "side" if values["midSideProcess"] >= 0.5 else "mid"


# Probes -------------------------------------------------------------------------------------------

def lit_caption(shot, captions):
    """Which of a toggle's two captions is lit: "left", "right", None or "both"."""
    left, right = (shot.count(box, warm) > 8 for box in captions)
    return {(True, False): "left", (False, True): "right", (False, False): None, (True, True): "both"}[(left, right)]


def mode_problems(shot, mode):
    expected = MODES[mode]
    seen = dict(mode_caption=lit_caption(shot, Layout.MODE_CAPTIONS),
                process_caption=lit_caption(shot, Layout.PROCESS_CAPTIONS),
                mode_on=shot.count(Layout.MODE_TOGGLE, blue) > 200,
                process_on=shot.count(Layout.PROCESS_TOGGLE, blue) > 200)

    # Disabled, the whole toggle is drawn at 40 % opacity: its thumb never gets bright.
    if not seen["process_on"]:
        seen["process_enabled"] = shot.count(Layout.PROCESS_THUMB_OFF, brighter_than(150)) > 20
    else:
        seen["process_enabled"] = True

    return [f"{key}: {seen[key]} instead of {value}" for key, value in expected.items() if seen[key] != value]


def threshold_line_y(shot):
    """Mean height of the rows the threshold line's red fills across most of the strip."""
    strip = Layout.THRESHOLD_LINE_STRIP
    rows = [y for y in range(strip.y, strip.bottom)
            if sum(1 for x in range(strip.x, strip.right) if THRESHOLD_RED(shot.pixel(x, y))) > strip.width // 2]
    return sum(rows) / len(rows) if rows else None


def expected_threshold_line_y(threshold):
    low, high = Layout.THRESHOLD_RANGE
    top, bottom = Layout.THRESHOLD_TRAVEL
    return top + (bottom - top) * (high - threshold) / (high - low)


def threshold_at_line_y(y):
    low, high = Layout.THRESHOLD_RANGE
    top, bottom = Layout.THRESHOLD_TRAVEL
    return high - (y - top) * (high - low) / (bottom - top)


def dot_centre(shot):
    found = shot.bounds(Layout.PAD, DOT_RED)
    return found.exact_centre if found else None


def expected_dot_centre(threshold):
    low, high = Layout.THRESHOLD_RANGE
    proportion = (threshold - low) / (high - low)
    pad = Layout.PAD
    return (pad.x + pad.width * proportion, pad.y + pad.height * (1 - proportion))


def threshold_problems(shot, threshold, tolerance=3.0):
    """The threshold line and the pad's dot where `threshold` puts them."""
    problems = []
    line = threshold_line_y(shot)
    expected_line = expected_threshold_line_y(threshold)

    if line is None or abs(line - expected_line) > tolerance:
        problems.append(f"threshold line at y {line} instead of {expected_line:.1f} for {threshold:.2f} dB")

    dot = dot_centre(shot)
    expected_dot = expected_dot_centre(threshold)

    if dot is None or max(abs(a - b) for a, b in zip(dot, expected_dot)) > tolerance + 1:
        problems.append(f"pad dot at {dot} instead of ({expected_dot[0]:.1f}, {expected_dot[1]:.1f}) for {threshold:.2f} dB")

    return problems


def curve_text(shot):
    return shot.bounds(Layout.CURVE_BOX, warm)


def dialog_shown(shot):
    return shot.share(Layout.DIALOG, near(DIALOG_FILL, 4)) > 0.5


def dialog_problems(shot, title=False, message=False, typed=False):
    """A dialog over the window: its box, and the title "Save preset", the orange question or
    text typed in the name field where asked for."""
    problems = [] if dialog_shown(shot) else ["no dialog box"]

    if title and shot.count(Layout.DIALOG_TITLE, brighter_than(200)) < 20:
        problems.append("no title above the name field")

    if message and shot.count(Layout.DIALOG_MESSAGE, warm) < 20:
        problems.append("no question in the box")

    if typed and shot.count(Layout.NAME_FIELD, brighter_than(150)) < 20:
        problems.append("no name in the field")

    return problems


# The session --------------------------------------------------------------------------------------

class EditorSession:
    """Performs steps in the running Standalone and waits, against a deadline, until the screen
    shows what each should; a step that does not show it raises CheckFailed."""

    def __init__(self, app, report=print):
        self.app = app
        self.report = report
        self.started = time.monotonic()
        self.curve_text_bottoms = {}

    def shot(self):
        return self.app.screenshot()

    def expect(self, description, problems_in, timeout=STEP_TIMEOUT):
        """Waits until `problems_in(screenshot)` lists no problem; returns that screenshot."""
        last = {}

        def settled():
            last["shot"] = self.shot()
            last["problems"] = problems_in(last["shot"])
            return not last["problems"]

        if not wait_until(settled, timeout, interval=0.1):
            raise CheckFailed(f"{description}: " + "; ".join(last["problems"]), last["shot"])

        self.report(f"  ok {time.monotonic() - self.started:5.1f} s  {description}")
        return last["shot"]

    def expect_file(self, description, condition, timeout=STEP_TIMEOUT):
        if not wait_until(condition, timeout, interval=0.1):
            raise CheckFailed(description, self.shot())

        self.report(f"  ok {time.monotonic() - self.started:5.1f} s  {description}")

    # Modes ------------------------------------------------------------------------------------

    def wait_for_mode(self, mode, threshold=None):
        def problems(shot):
            found = mode_problems(shot, mode)
            return found + (threshold_problems(shot, threshold) if threshold is not None else [])

        return self.expect(f"the window shows {mode}" + (f" at {threshold:.2f} dB" if threshold is not None else ""),
                           problems)

    def wait_for_values(self, values, description):
        """The window shows a set of parameter values: their mode, the shown section's
        threshold and the curve."""
        mode = mode_of(values)
        threshold = values[mode + "Threshold"]
        curve = CURVE_ITEMS[round(values["curve"])]

        def problems(shot):
            return mode_problems(shot, mode) + threshold_problems(shot, threshold) + self.curve_problems(shot, curve)

        return self.expect(f"{description}: {mode}, {threshold:.2f} dB, \"{curve}\"", problems)

    def click_toggle(self, toggle, mode):
        """Clicks a mode toggle; the captions and toggles show `mode` and the mode's name above
        the analyser changes."""
        before = self.shot()
        self.app.click(toggle)
        self.wait_for_mode(mode)
        return self.expect(f"the mode name changes for {mode}",
                           lambda shot: [] if shot.count_different(before, Layout.MODE_NAME) > 5 else ["unchanged"])

    # Controls ----------------------------------------------------------------------------------

    def drag_threshold_knob(self, pixels_down, threshold_before):
        """Drags the threshold knob down; the knob turns, and the threshold line and the pad's
        dot move down to a lower threshold. Returns that threshold as the screen shows it."""
        before = self.shot()
        knob = Layout.THRESHOLD_KNOB.centre
        self.app.drag(knob, (knob[0], knob[1] + pixels_down))

        def problems(shot):
            found = [] if shot.count_different(before, Layout.THRESHOLD_KNOB) > 50 else ["the knob did not turn"]
            line = threshold_line_y(shot)

            if line is None or line < expected_threshold_line_y(threshold_before) + 10:
                found.append(f"the threshold line stayed at y {line}")

            return found

        shot = self.expect("the threshold knob turns and the threshold line moves down", problems)
        shown = threshold_at_line_y(threshold_line_y(shot))
        self.expect("the pad's dot follows the threshold", lambda s: threshold_problems(s, shown))
        return shown

    def drag_pad_dot_up(self, pixels_up, threshold, pixels_per_step=2):
        """Grabs the pad's dot and drags it straight up in small steps, as a slow hand does; the
        ratio text under the pad changes and the dot stays where the threshold puts it."""
        before = self.shot()
        dot = before.bounds(Layout.PAD, DOT_RED)

        if dot is None:
            raise CheckFailed("no dot on the pad", before)

        start = dot.centre
        self.app.drag(start, (start[0], start[1] - pixels_up), steps=pixels_up // pixels_per_step)

        def problems(shot):
            changed = shot.count_different(before, Layout.RATIO_TEXT) > 5
            return ([] if changed else ["the ratio text is unchanged"]) + threshold_problems(shot, threshold)

        self.expect(f"a slow drag up the pad changes the ratio text and leaves the threshold at {threshold:.2f} dB",
                    problems)

    def open_popup_menu(self, box):
        """Clicks a combo box and waits for its menu window; returns its screen box."""
        self.app.click(box)
        menus = wait_until(lambda: visible_windows("menu"), STEP_TIMEOUT)

        if not menus:
            raise CheckFailed("no popup menu window opened", self.shot())

        return window_box(menus[0])

    def pick_from_popup_menu(self, box, index, expected_lines):
        """Opens the menu of a combo box and clicks its line of text number `index`; the menu
        must show `expected_lines` lines of text."""
        menu = self.open_popup_menu(box)

        def lines_shown():
            lines = Screenshot.take().text_lines(menu)
            return lines if len(lines) == expected_lines else None

        lines = wait_until(lines_shown, STEP_TIMEOUT)

        if not lines:
            found = len(Screenshot.take().text_lines(menu))
            raise CheckFailed(f"the menu shows {found} lines of text instead of {expected_lines}", self.shot())

        # The menu takes no click in its first quarter second (a button released right after
        # the press that opened it would otherwise pick an item), so the pointer rests on the
        # item first, as a hand would.
        top, bottom = lines[index]
        item = (menu.x + menu.width // 2, (top + bottom) // 2)
        Pointer.move(*item)
        time.sleep(MENU_REST_SECONDS)
        Pointer.click(*item)

        if not wait_until(lambda: not visible_windows("menu"), STEP_TIMEOUT):
            raise CheckFailed("the popup menu stayed open", self.shot())

    def note_curve(self, item):
        """Remembers where the curve text ends at the bottom while it shows `item`."""
        text = curve_text(self.shot())

        if text is None:
            raise CheckFailed("no curve text", self.shot())

        self.curve_text_bottoms[item] = text.bottom

    def curve_problems(self, shot, item):
        """"Log" reaches below the baseline with its g and "Lin" does not, so the text's bottom
        tells which item shows without reading it."""
        text = curve_text(shot)

        if text is None:
            return ["no curve text"]

        if item in self.curve_text_bottoms:
            expected = self.curve_text_bottoms[item]
            return [] if abs(text.bottom - expected) <= 1 else [f"curve text ends at {text.bottom}, not {expected}"]

        log_bottom = self.curve_text_bottoms["Log"]
        return [] if text.bottom < log_bottom - 1 else [f"curve text ends at {text.bottom}, as low as \"Log\""]

    def pick_curve(self, item):
        """Picks an item from the curve menu, a window of its own; the curve box shows it."""
        self.pick_from_popup_menu(Layout.CURVE_BOX, CURVE_ITEMS.index(item), len(CURVE_ITEMS))
        self.expect(f"the curve box shows \"{item}\"", lambda shot: self.curve_problems(shot, item))
        self.note_curve(item)

    def type_knee(self, text):
        """Clicks the knee text, types a value and Return: while editing, a fader hangs below the
        text; after Return it is gone and the text shows the new value."""
        before = self.shot()
        self.app.click(Layout.KNEE_TEXT)
        self.expect("the knee text opens for typing with its fader below",
                    lambda shot: [] if shot.count_different(before, Layout.KNEE_POPUP) > 30 else ["no fader"])
        self.wait_for_keyboard_focus()
        Pointer.type_text(text)
        Pointer.key("Return")

        def problems(shot):
            found = [] if shot.count_different(before, Layout.KNEE_POPUP) < 10 else ["the fader is still shown"]
            return found + ([] if shot.count_different(before, Layout.KNEE_TEXT) > 5 else ["the knee text is unchanged"])

        self.expect(f"the knee text shows the typed {text} and its fader is gone", problems)

    # Presets --------------------------------------------------------------------------------------

    def open_save_dialog(self):
        self.app.click(Layout.SAVE_BUTTON)
        return self.expect("the save dialog opens", lambda shot: dialog_problems(shot, title=True))

    def type_preset_name(self, name):
        self.wait_for_keyboard_focus()
        Pointer.key("ctrl+a")
        Pointer.type_text(name)
        return self.expect(f"the name field shows \"{name}\"", lambda shot: dialog_problems(shot, title=True, typed=True))

    def save_preset(self, name):
        """Saves the current values under a new name through the save dialog; the dialog closes,
        the file appears and the preset list shows the name."""
        before = self.shot()
        self.open_save_dialog()
        self.type_preset_name(name)
        self.app.click(Layout.OK_BUTTON)
        self.expect_file(f"{name}.preset appears in the preset folder", lambda: os.path.exists(self.app.preset_file(name)))
        self.wait_for_dialog_closed()

        def listed(shot):
            return [] if shot.count_different(before, Layout.PRESET_LIST_TEXT) > 20 else ["the list shows no new name"]

        self.expect("the preset list shows the saved preset", listed)

    def ask_overwrite(self, name):
        """Saves under an existing name: the dialog asks before replacing the file."""
        self.open_save_dialog()
        self.type_preset_name(name)
        self.app.click(Layout.OK_BUTTON)
        return self.expect("the save dialog asks \"Overwrite preset?\"", lambda shot: dialog_problems(shot, message=True))

    def cancel_dialog(self):
        self.app.click(Layout.CANCEL_BUTTON)
        self.wait_for_dialog_closed()

    def wait_for_keyboard_focus(self):
        if not wait_until(self.app.has_keyboard_focus, STEP_TIMEOUT):
            raise CheckFailed("the window never got the keyboard focus back", self.shot())

    def wait_for_dialog_closed(self):
        self.expect("the dialog closes", lambda shot: ["the dialog is still shown"] if dialog_shown(shot) else [])

    def pick_preset(self, index, list_length):
        """Picks entry `index` of the preset list (its lines of text: "User", the user presets,
        "Factory", the factory presets) from its popup menu."""
        self.pick_from_popup_menu(Layout.PRESET_LIST, index, list_length)

    def ask_delete(self):
        self.app.click(Layout.DELETE_BUTTON)
        return self.expect("the delete question opens", lambda shot: dialog_problems(shot, message=True))

    def delete_preset(self, name):
        self.ask_delete()
        self.app.click(Layout.OK_BUTTON)
        self.expect_file(f"{name}.preset is deleted", lambda: not os.path.exists(self.app.preset_file(name)))
        self.wait_for_dialog_closed()
