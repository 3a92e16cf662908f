"""Takes the README's screenshots from the real Standalone window: the plug-in window in its three
modes (a factory preset's values, then the mode toggles) and with each preset dialog open. Every
state is reached with real input and checked as the Standalone drive checks it before its
picture is taken, so a picture never shows a state the window did not reach.

Run it on a display with a window manager (scripts/render-screenshots.sh does).
"""

import os
import sys

from editor_session import EditorSession, Layout
from kelvo_window import (EDITOR_HEIGHT, EDITOR_WIDTH, Box, CheckFailed, Pointer, StandaloneApp, parse_arguments,
                          read_factory_presets)

FACTORY_PRESET = "Bass"
PRESET_NAME = "My mix"


def take(app, folder, name):
    """Saves the plug-in window as it shows now, with the pointer moved off it."""
    Pointer.move(0, 0)
    path = os.path.join(folder, name + ".png")
    app.screenshot().save_png(path, Box(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT))
    print(f"  wrote {path}")


def render(app, factory_presets, folder, log_path):
    app.start(log_path)
    session = EditorSession(app)
    session.note_curve("Log")
    names = [name for name, _ in factory_presets]
    values = dict(factory_presets)[FACTORY_PRESET]

    # No user preset yet: the list shows "User", "Factory" and the factory presets.
    session.pick_preset(2 + names.index(FACTORY_PRESET), 2 + len(names))
    session.wait_for_values(values, f"the factory preset \"{FACTORY_PRESET}\" shows")
    take(app, folder, "stereo")

    session.click_toggle(Layout.MODE_TOGGLE, "mid")
    session.wait_for_mode("mid", values["midThreshold"])
    take(app, folder, "mid")

    session.click_toggle(Layout.PROCESS_TOGGLE, "side")
    session.wait_for_mode("side", values["sideThreshold"])
    take(app, folder, "side")

    session.open_save_dialog()
    session.type_preset_name(PRESET_NAME)
    take(app, folder, "save-dialog")
    app.click(Layout.OK_BUTTON)
    session.expect_file(f"{PRESET_NAME}.preset is saved", lambda: os.path.exists(app.preset_file(PRESET_NAME)))
    session.wait_for_dialog_closed()

    session.ask_overwrite(PRESET_NAME)
    take(app, folder, "overwrite-question")
    session.cancel_dialog()

    session.ask_delete()
    take(app, folder, "delete-question")
    app.click(Layout.OK_BUTTON)
    session.expect_file(f"{PRESET_NAME}.preset is deleted", lambda: not os.path.exists(app.preset_file(PRESET_NAME)))


def main():
    arguments = parse_arguments(__doc__.splitlines()[0], "--out", "folder for the pictures")

    with StandaloneApp(arguments.app) as app:
        try:
            render(app, read_factory_presets(arguments.factory_presets), arguments.folder,
                   os.path.join(app.home, "app.log"))
        except CheckFailed as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1

    return 0


if __name__ == "__main__":
    sys.exit(main())
