"""Hand edits the move needs besides moving files and rewriting their paths: the
rooms' READMEs and the folder-order check's description of the rooms. Each is a
no-op once done, so a second run changes nothing. Returns the paths it changed."""
import os

# Whole files, copied from files/ beside this script.
COPIES = {
    "src/README.md": "src-README.md",
    "src/Actions/README.md": "Actions-README.md",
    "src/Milestones/README.md": "Milestones-README.md",
}

# (file, old text, new text): applied when the old text is there.
EDITS = [
    ("scripts/check-folder-order.py",
     "  2  Core/Models\n  3  Core/Engine\n",
     "  2  Core/Models               with its families (Timeline, Project, Media,\n"
     "                               Effects, Color, ...): one folder here\n"
     "  3  Core/Engine               with its rooms (Timeline, Project, Captions,\n"
     "                               Playback, Picture, ...): one folder here\n"),
    ("scripts/check-folder-order.py",
     "  6  features                  AI, Creator, Export, Media, Roadmap, Tools and any\n"
     "                               other top-level folder not named here: peers\n",
     "  6  features                  Actions, AI, Creator, Export, Media, Milestones,\n"
     "                               TimelineCanvas, Tools and any other top-level\n"
     "                               folder not named here: peers\n"),
    ("scripts/check-folder-order.py",
     "Folders of one rank are peers and may not include each other: what two of them\n"
     "share moves down to a lower folder.\n",
     "Folders of one rank are peers and may not include each other: what two of them\n"
     "share moves down to a lower folder. src/README.md says what each folder holds.\n"),
    ("src/Core/README.md",
     "Models, engine and stores: value types (Models), pure edit and analysis operations (Engine), "
     "observable state (Store) and panel stores under Store/<Family>/ (core layer, widget-free, in oryn_core).",
     "Models, engine and stores: value types by family (Models/<Family>/), pure edit and analysis "
     "operations (Engine, with the timeline engine in Engine/Timeline/), learning modules (Learning), "
     "observable state (Store) and panel stores under Store/<Family>/ (core layer, widget-free, in oryn_core)."),
    ("README.md",
     "Core folders, Core/Store, features, views, App); `scripts/check-folder-order.py` states\n"
     "the order and",
     "Core folders, Core/Store, features, views, App); `src/README.md` says what each folder\n"
     "holds, `scripts/check-folder-order.py` states the order and"),
]


# (file, line): lines added at the end of a list when missing. Files whose new unity
# batch holds a name they clash with are compiled alone.
APPENDS = [
    ("cmake/unity-alone.txt", "src/App/Launch/ProjectTemplate.cpp"),
    ("cmake/unity-alone.txt", "src/Actions/Apply/DualSystemSyncApply.cpp"),
    ("cmake/unity-alone.txt", "src/Actions/Handlers/AmbientBRollHandlers.cpp"),
    ("cmake/unity-alone.txt", "tests/Actions/Registry/CommandRegistryTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Actions/Registry/PanelRegistryTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Actions/Handlers/InspectorPropertyHandlersTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Actions/Handlers/EffectStackHandlersTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Actions/Handlers/InsertHandlersAmbientTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Core/Models/Timeline/TransitionEffectTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Core/Store/AIVision/AIColorizeStoreTest.cpp"),
    ("cmake/unity-alone.txt", "tests/Core/Models/Timeline/TimelineTest.cpp"),
]


def apply(root, here):
    changed = []
    for dest, line in APPENDS:
        path = os.path.join(root, dest)
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        if line not in text.splitlines():
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text + ("" if text.endswith("\n") or not text else "\n") + line + "\n")
            changed.append(dest)
    for dest, name in COPIES.items():
        with open(os.path.join(here, "files", name), encoding="utf-8") as f:
            text = f.read()
        path = os.path.join(root, dest)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            changed.append(dest)
    for dest, old, new in EDITS:
        path = os.path.join(root, dest)
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        if old in text and new not in text:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text.replace(old, new, 1))
            changed.append(dest)
        elif new not in text:
            raise SystemExit(f"move: {dest} has neither the text to replace nor its replacement:\n{old}")
    return changed
