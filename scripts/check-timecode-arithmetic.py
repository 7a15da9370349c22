#!/usr/bin/env python3
"""Fails when a timecode or a clock label is counted by hand outside Timecode.

Every text that names a position or a length as hours, minutes, seconds and frames
reads the same frame as the toolbar only when it is made by the one rule in
Core/Models/Timecode (`Timecode::readout`, `format`, `clockFields`, `clockText`):
the same frames per timecode second (30 at 29.97, 24 at 23.976), the same
drop-frame decision, the same handling of negative and huge values. A label
assembled by hand drifts from it (29 frames a second at 29.97, ";" at 25 fps).

Refused outside Core/Models/Timecode*.cpp, each spelling in code (comments are not
read; string literals only for the printf rule):
- a printf-style clock: two integer conversions joined by ":", ";" or "."
  ("%02d:%02d", "%lld:%02lld", "%02llu.%02llu");
- a clock field padded by hand: `.arg(value, 2, 10, QLatin1Char('0'))` or the same
  with QChar;
- seconds, minutes or hours taken by hand: an integer `% 60`, `% 3600`, `/ 3600`,
  `% 86400`, and their millisecond and hundredth forms (`/ 60'000`, `% 3'600'000`,
  `/ 360000`, `/ 6000`);
- a frame count taken modulo a rate (`frame % fps`, `% rate`, `% base`, `% perSecond`),
  or divided by a rate and then by 60 or 3600;
- a timecode read by hand: `* 3600` and `* 60` in one expression, or a table of
  `{3600, 60, 1}` weights.

A line that is not about time at all can say so with a comment on it or just above
it: `not a clock: <reason>`. Calendar dates and times of day (IsoDate, QTime) are
not positions in a timeline and live in Platform/Foundation/IsoDate.cpp, listed below.

Usage: check-timecode-arithmetic.py [root ...]   (default: src)
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import marked_lines, source_files  # noqa: E402

# Files that may count by hand, each with its reason.
ALLOWED = {
    "Core/Models/Timecode.cpp": "the one rule itself",
    "Core/Models/TimecodeClockText.cpp": "the one rule's shorter labels",
    "Platform/Foundation/IsoDate.cpp": "calendar dates and times of day, not timeline positions",
    "Platform/Media/SubtitleScript.cpp": "the subtitle renderer's own h:mm:ss.cc stamps, in the layer below Timecode",
}

_COMMENTS = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
_DIGIT_SEPARATOR = re.compile(r"(?<=\d)'(?=\d)")


def strip(text, keep_strings):
    """Comments blanked (and literals too unless `keep_strings`), line numbers kept."""
    def blank(m):
        token = m.group(0)
        if keep_strings and token[0] in "\"'":
            return token
        return re.sub(r"[^\n]", " ", token)
    return _COMMENTS.sub(blank, text)


INT_CONVERSION = r"%[-+ 0#]*\d*(?:ll|l|h|j|z)?[diu]"
RULES = [
    ("a printf-style clock", re.compile(r'"[^"\n]*' + INT_CONVERSION + r"[:;.]" + INT_CONVERSION), True),
    ("a clock field padded by hand",
     re.compile(r"\.arg\([^;]*?,\s*2\s*,\s*10\s*,\s*(?:QLatin1Char|QChar)\s*\(\s*u?'0'\s*\)"), True),
    ("seconds, minutes or hours taken by hand",
     re.compile(r"(?:%\s*\(?\s*(?:60|3600|86400|60000|3600000)\b(?!\s*\.\d)(?!\.)"
                r"|/\s*\(?\s*(?:3600|86400|60000|3600000|360000|6000)\b(?!\.))"), False),
    ("a frame count taken modulo a rate",
     re.compile(r"%\s*\(?\s*(?:m_)?(?:fps|rate|frameRate|framesPerSecond|base|timecodeBase\(\)|perSecond|"
                r"wholeFps|wholeRate)\b(?!\s*\()"), False),
    ("a frame count divided by a rate and then by 60 or 3600",
     re.compile(r"/\s*\(?\s*(?:m_)?\w*(?:fps|Fps|rate|Rate)\w*(?:\(\))?\s*\)?\s*/\s*(?:60|3600)\b(?!\.)"), False),
    ("a timecode read by hand",
     re.compile(r"\*\s*3600\b(?!\.)[^;\n]*\*\s*60\b(?!\.)|\{\s*3600\s*,\s*60\s*,\s*1\s*\}"), False),
]
MARK = re.compile(r"//[^\n]*\bnot a clock:\s*\S")


def violations(root):
    found = []
    for rel, path in source_files(root):
        if rel in ALLOWED:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        joined = _DIGIT_SEPARATOR.sub("", raw)
        texts = {True: strip(joined, True).split("\n"), False: strip(joined, False).split("\n")}
        marked = None
        for what, pattern, keep_strings in RULES:
            for number, line in enumerate(texts[keep_strings], 1):
                if not pattern.search(line):
                    continue
                if marked is None:
                    marked = marked_lines(raw.split("\n"), MARK)
                if number in marked:
                    continue
                found.append(f"{root}/{rel}:{number}: {what}; make the text with Timecode (readout, format, "
                             "clockFields, clockText), or say on the line why it is not a clock")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    if any(r.startswith("-") for r in roots):
        print("usage: check-timecode-arithmetic.py [root ...]", file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-timecode-arithmetic: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in sorted(set(found)):
        print(v)
    if found:
        print(f"{len(set(found))} timecode(s) counted by hand, see scripts/check-timecode-arithmetic.py.")
        return 1
    print("every timecode is made by Timecode")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
