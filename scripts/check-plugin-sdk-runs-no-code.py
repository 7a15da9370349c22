#!/usr/bin/env python3
"""Fails when the plugin catalogue (src/App/PluginSDK) names a way to load or run
code: dlopen (or its header), QLibrary, QPluginLoader, QProcess or a script engine
(QJSEngine, QQmlEngine).

The catalogue reads one manifest per bundle and nothing else of it; a bundle's
code is never linked, loaded or started. Comments are not checked.

Usage: check-plugin-sdk-runs-no-code.py [folder]   (default: src/App/PluginSDK)
Exit status 0 when none is named, 1 otherwise.
"""

import os
import re
import sys

FORBIDDEN = re.compile(r"\b(dlopen|dlmopen|dlsym|dlfcn\.h|QLibrary|QPluginLoader|QProcess|QJSEngine|QQmlEngine"
                       r"|QScriptEngine)\b")
COMMENTS = re.compile(r"/\*.*?\*/|//[^\n]*", re.DOTALL)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "src/App/PluginSDK"
    found = []
    seen = 0
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            seen += 1
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                code = COMMENTS.sub("", f.read())
            for match in FORBIDDEN.finditer(code):
                found.append(f"{path}: {match.group(1)}")
    if seen == 0:
        print(f"no sources under {root}")
        return 1
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
