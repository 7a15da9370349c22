"""What the source checks' tests share: the tree's root, a check run over a tree
the test planted, and the planting itself."""

import os
import subprocess
import sys

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def check_path(script):
    """The path of a check in scripts/."""
    return os.path.join(SOURCE_ROOT, "scripts", script)


def run_script(check, *args):
    """Runs `check` (a path) with `args`, its output captured as text."""
    return subprocess.run([sys.executable, check, *args], capture_output=True, text=True)


def write_tree(root, files, transform=lambda text: text):
    """Writes each `relative path: text` of `files` below `root`."""
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(transform(text))


def check_each_case(test, run_check, cases):
    """Runs `run_check` over a tree holding each (relative path, text, accepted) case
    alone, and has `test` (a unittest case) expect its verdict, and the file named
    when it is refused."""
    import tempfile
    for rel, text, accepted in cases:
        with test.subTest(file=rel, text=text), tempfile.TemporaryDirectory() as root:
            write_tree(root, {rel: text})
            result = run_check(root)
            test.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
            if not accepted:
                test.assertIn(rel + ":", result.stdout)
