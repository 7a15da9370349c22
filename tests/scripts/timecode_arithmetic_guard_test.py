#!/usr/bin/env python3
"""The timecode check fails on each planted spelling of a timecode or clock label
counted by hand, and passes on the same text made by Timecode, on a line that says
why it is not a clock, inside Timecode itself, and on comments and other numbers."""

import os
import subprocess
import sys
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-timecode-arithmetic.py")

# Every case: the file, its text, whether the check accepts it.
CASES = [
    # printf-style clocks
    ("Core/Store/A.cpp", 'return QString::asprintf("%02lld:%02lld", m, s);\n', False),
    ("Core/Store/A.cpp", 'std::snprintf(t, sizeof t, "%lld:%02lld", a, b);\n', False),
    ("Core/Store/A.cpp", 'return QString::asprintf("%02d:%02d:%02d;%02d", h, m, s, f);\n', False),
    ("Core/Store/A.cpp", 'return QString::asprintf("%s%02llu:%02llu.%02llu", x, a, b, c);\n', False),
    # fields padded by hand
    ("Views/Panels/P.cpp", "return u\"%1:%2\"_s.arg(m).arg(s, 2, 10, QLatin1Char('0'));\n", False),
    ("Views/Panels/P.cpp", "return QStringLiteral(\"%1\").arg(v, 2, 10, QChar(u'0'));\n", False),
    # seconds, minutes and hours by hand
    ("Export/E.cpp", "const qint64 s = whole % 60;\n", False),
    ("Export/E.cpp", "const qint64 h = whole / 3600;\n", False),
    ("Export/E.cpp", "const qint64 m = (whole % 3600) / 60;\n", False),
    ("Export/E.cpp", "const qint64 m = ms / 60'000 % 60;\n", False),
    ("Export/E.cpp", "const qint64 h = ms / 3'600'000;\n", False),
    ("Export/E.cpp", "const qint64 h = cs / 360000;\n", False),
    ("Export/E.cpp", "const qint64 d = s % 86400;\n", False),
    # frames by a rate
    ("Core/Models/M.cpp", "const qint64 ff = frame % fps;\n", False),
    ("Core/Models/M.cpp", "const qint64 ff = frames % m_rate;\n", False),
    ("Core/Models/M.cpp", "const qint64 ff = f % rate.timecodeBase();\n", False),
    ("Core/Models/M.cpp", "const qint64 ff = f % perSecond;\n", False),
    ("Core/Models/M.cpp", "const qint64 minutes = frame / fps / 60;\n", False),
    ("Core/Models/M.cpp", "const qint64 minutes = frames / frameRate() / 60;\n", False),
    # read by hand
    ("App/Editor/R.cpp", "seconds = numbers[0] * 3600 + numbers[1] * 60 + numbers[2];\n", False),
    ("App/Editor/R.cpp", "static constexpr qint64 kWeights[3] = {3600, 60, 1};\n", False),
    # made by Timecode, or not a clock
    ("Core/Store/A.cpp", 'return Timecode::readout(frame, fps, u"mm:ss:ff");\n', True),
    ("Core/Store/A.cpp", "return Timecode::clockText(Timecode::unitFields(s), u\"m:ss\");\n", True),
    ("Core/Models/Timecode.cpp", "out.putNumber(totalSeconds % 60, 2);\n", True),
    ("Core/Models/TimecodeClockText.cpp", "return hours * 3600 + minutes * 60 + seconds;\n", True),
    ("Creator/C.cpp", 'when = phrase(seconds / 3600, "hour"); // not a clock: an age in words\n', True),
    ("Creator/C.cpp", "// not a clock: a pitch spread\nconst int pitch = 20 + int(r % 60);\n", True),
    ("Creator/C.cpp", "// not a clock:\nconst int pitch = 20 + int(r % 60);\n", False),
    ("Core/Store/A.cpp", "// the old code did frame % fps and \"%02d:%02d\"\n", True),
    ("Core/Store/A.cpp", "const double minutes = seconds / 60.0; const double h = x / 3600.0;\n", True),
    ("Core/Store/A.cpp", "const qint64 k = (index % n + n) % n; const double x = 24 * 3600 * 120;\n", True),
    ("Core/Store/A.cpp", 'return QString::asprintf("%.1f dB", value);\n', True),
]


class TimecodeArithmeticCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for rel, text, accepted in CASES:
            with self.subTest(file=rel, text=text), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: text})
                result = run_script(CHECK, root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn(rel + ":", result.stdout)

    def test_the_repository_passes(self):
        result = subprocess.run([sys.executable, CHECK, "src"], cwd=SOURCE_ROOT, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_missing_folder_is_an_error(self):
        self.assertEqual(run_script(CHECK, os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
