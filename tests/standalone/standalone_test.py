"""Runs the Kelvo Voro Standalone application in a real X window and goes through the window as
a user would, with real pointer and key input: a slow drag up the transfer-curve pad, the mode
toggles, the threshold knob, the curve menu, the knee text, saving a preset (and the question
before replacing it), a factory preset from the list, the saved preset again, deleting it, and
closing the application. Each step is checked on screenshots, on the files the application
writes and on the parameter state it stores when it quits. Exits with 1 at the first step that
fails, after saving the screen as it was then.

Run it on a display with a window manager, for example
    scripts/with-private-display.sh python3 -B tests/standalone/standalone_test.py --app <Standalone> \
        --factory-presets resources/FactoryPresets.xml --artifacts <folder>
"""

import os
import signal
import sys
import time
import traceback

from editor_session import CURVE_ITEMS, EditorSession, Layout
from kelvo_window import (CheckFailed, Screenshot, StandaloneApp, parse_arguments, read_factory_presets, read_preset_file,
                          read_standalone_state)

PRESET_NAME = "Drive Test"
KNEE_TEXT = "4.5"
THRESHOLD_DRAG_PIXELS = 100
# Far enough up to take the ratio from 1:1.0 to 1:1.16 (shown as "1:1.2"); each pixel more or
# less moves it by about 0.002.
PAD_DRAG_PIXELS = 140
PAD_DRAGGED_RATIO = 1.16
WHOLE_RUN_SECONDS = 120


def expect_values(description, values, expected, tolerance=1e-4):
    wrong = [f"{key} = {values.get(key)} instead of {value}" for key, value in expected.items()
             if key not in values or abs(values[key] - value) > tolerance]

    if wrong:
        raise CheckFailed(f"{description}: " + "; ".join(wrong))

    print(f"  ok           {description}")


def drive(app, factory_presets, log_path):
    app.start(log_path)
    session = EditorSession(app)
    defaults = {"midSideMode": 0.0, "midSideProcess": 0.0, "curve": 1.0, "stereoThreshold": 0.0}
    session.note_curve(CURVE_ITEMS[1])
    session.wait_for_values(defaults, "the window opens with the default values")

    session.drag_pad_dot_up(PAD_DRAG_PIXELS, defaults["stereoThreshold"])
    session.click_toggle(Layout.MODE_TOGGLE, "mid")
    session.click_toggle(Layout.PROCESS_TOGGLE, "side")
    threshold = session.drag_threshold_knob(THRESHOLD_DRAG_PIXELS, 0.0)
    session.pick_curve("Lin")
    session.type_knee(KNEE_TEXT)

    session.save_preset(PRESET_NAME)
    preset_file = app.preset_file(PRESET_NAME)
    saved = read_preset_file(preset_file)
    # Only the side section's threshold and knee moved: the side panel was the one shown.
    expect_values("the preset file holds mode, process, threshold, curve and knee", saved,
                  {"midSideMode": 1.0, "midSideProcess": 1.0, "curve": 0.0, "sideKnee": float(KNEE_TEXT),
                   "sideThreshold": threshold, "midThreshold": 0.0, "stereoThreshold": 0.0, "midKnee": 0.0},
                  tolerance=0.3)
    expect_values("the preset file holds the ratio the slow pad drag set", saved, {"stereoRatio": PAD_DRAGGED_RATIO},
                  tolerance=0.03)

    saved_bytes = open(preset_file, "rb").read()
    session.ask_overwrite(PRESET_NAME)
    session.cancel_dialog()

    if open(preset_file, "rb").read() != saved_bytes:
        raise CheckFailed("cancelling the overwrite question changed the preset file")

    # The list's lines: "User", the one user preset, "Factory", then the factory presets.
    list_length = 3 + len(factory_presets)
    factory_name, factory_values = factory_presets[0]
    session.pick_preset(3, list_length)
    session.wait_for_values(factory_values, f"the factory preset \"{factory_name}\" shows")

    session.pick_preset(1, list_length)
    session.wait_for_values(saved, f"the user preset \"{PRESET_NAME}\" shows again")
    session.delete_preset(PRESET_NAME)

    exit_code = app.close()

    if exit_code != 0:
        raise CheckFailed(f"the Standalone quit with code {exit_code}")

    state_type, state = read_standalone_state(app.settings_file)

    if state_type != "KelvoComp":
        raise CheckFailed(f"the stored state is a {state_type!r} tree")

    # Loading the user preset after the factory one brought every value back.
    expect_values(f"the state stored at quitting holds the values of \"{PRESET_NAME}\"", state, saved)


def save_screen(shot, path):
    try:
        (shot or Screenshot.take()).save_png(path)
    except Exception as problem:
        print(f"(no screenshot of the failure: {problem})", file=sys.stderr)


def main():
    arguments = parse_arguments(__doc__.splitlines()[0], "--artifacts", "folder for the log and a screenshot of a failure")
    failure_shot = os.path.join(arguments.folder, "failure.png")
    log_path = os.path.join(arguments.folder, "standalone.log")

    if os.path.exists(failure_shot):
        os.remove(failure_shot)

    def out_of_time(*_):
        raise CheckFailed(f"the whole run took longer than {WHOLE_RUN_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(WHOLE_RUN_SECONDS)
    started = time.monotonic()

    with StandaloneApp(arguments.app) as app:
        try:
            drive(app, read_factory_presets(arguments.factory_presets), log_path)
        except Exception as failure:
            if not isinstance(failure, CheckFailed):
                traceback.print_exc()

            save_screen(getattr(failure, "screenshot", None), failure_shot)
            print(f"FAILED: {failure}", file=sys.stderr)
            print(f"(screen at the failure: {failure_shot}; application output: {log_path})", file=sys.stderr)
            return 1
        finally:
            signal.alarm(0)

    print(f"The Standalone went through every step in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
