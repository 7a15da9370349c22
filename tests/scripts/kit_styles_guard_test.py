#!/usr/bin/env python3
"""The kit-styles check fails on a setStyleSheet given a style sheet written as text
in any panel or view; it passes on a named kit look, a sheet from a variable or a
kit function, a cleared sheet, a literal in a comment, and in the theme and the
kit's own files. No list lets a file off that.

It also fails on style-sheet text in any string literal (a helper's sheet, a
declaration fragment, a rich-text style attribute) but not on literals that only
look alike; the files listed as still to convert are let off that alone, and the
list only shrinks.

A panel that hands its painter a colour written in place (a pen, a brush, a fill, a
gradient stop, by components, by integers, by name, as a Qt colour or through the
theme's literal) fails; the theme's colours by name pass, and so do the panels
listed with the reason for colours of their own, and files outside the panels."""

import os
import subprocess
import sys
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-kit-styles.py")

PANEL = "Views/Panels/Audio/Gain/ORYNGainPanel.cpp"

PLAIN = 'void f(QPushButton* b)\n{\n    b->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));\n}\n'
WITH_COLOUR = ('void f(QLabel* l)\n{\n    l->setStyleSheet(\n        QStringLiteral("color: %1;")\n'
               '            .arg(PanelKit::css(ZODColor::accent())));\n}\n')
UTF16 = 'void f(QLabel* l)\n{\n    l->setStyleSheet(u"background:%1;"_s.arg(Kit::css(fill)));\n}\n'
RAW = 'void f(QLabel* l)\n{\n    l->setStyleSheet(R"(QLabel { color: red; })");\n}\n'
OWN = 'void Panel::build()\n{\n    setStyleSheet(QStringLiteral("QWidget#card{background:#222;}"));\n}\n'
ON_OBJECT = 'void f(QLabel& l)\n{\n    l.setStyleSheet("color: red;");\n}\n'
CHOSEN = 'void f(QLabel* l, bool on)\n{\n    l->setStyleSheet(on ? QStringLiteral("color: red;") : QString());\n}\n'
NAMED = 'void f(QPushButton* b)\n{\n    PanelKit::styleFlatButton(b);\n}\n'
FROM_KIT = 'void f(QWidget* w)\n{\n    w->setStyleSheet(PanelKit::controlStyleSheet(10));\n}\n'
FROM_VARIABLE = 'void f(QWidget* w, const QString& sheet)\n{\n    w->setStyleSheet(sheet);\n}\n'
CLEARED = ('void f(QWidget* w)\n{\n    w->setStyleSheet(QString());\n    w->setStyleSheet({});\n'
           '    w->setStyleSheet(QStringLiteral(""));\n}\n')
COMMENTED = ('void f(QWidget* w)\n{\n    // was: w->setStyleSheet(QStringLiteral("color: red;"));\n'
             '    /* w->setStyleSheet("color: red;"); */\n    w->setStyleSheet(sheetOf(w));\n}\n')
NESTED = 'void f(QWidget* w)\n{\n    w->setStyleSheet(sheetFor(w, QStringLiteral("flat")));\n}\n'


def run_check(root, *options):
    return subprocess.run([sys.executable, CHECK, *options, root], capture_output=True, text=True)


def check_cases(test, cases):
    """Each case alone in a panel's file: accepted or not, and the line named."""
    for name, text, accepted, line in cases:
        with test.subTest(case=name), tempfile.TemporaryDirectory() as root:
            write_tree(root, {PANEL: text})
            result = run_check(root)
            test.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
            if not accepted:
                test.assertIn(f"{PANEL}:{line}:", result.stdout)


# Every case: the file's text, whether the check accepts it in an unlisted panel,
# and the line it names when it does not.
CASES = [
    ("a fixed sheet", PLAIN, False, 3),
    ("a sheet of kit colours", WITH_COLOUR, False, 3),
    ("a UTF-16 literal", UTF16, False, 3),
    ("a raw string", RAW, False, 3),
    ("the widget's own sheet", OWN, False, 3),
    ("on an object", ON_OBJECT, False, 3),
    ("one branch of a choice", CHOSEN, False, 3),
    ("a named look", NAMED, True, None),
    ("a kit function's sheet", FROM_KIT, True, None),
    ("a sheet from a variable", FROM_VARIABLE, True, None),
    ("a cleared sheet", CLEARED, True, None),
    ("only in comments", COMMENTED, True, None),
    ("a literal handed to a helper", NESTED, False, 3),
    ("after a named look", NAMED + PLAIN, False, 7),
]


class KitStyles(unittest.TestCase):
    def test_each_case_alone(self):
        check_cases(self, CASES)

    def test_the_theme_and_the_kit_write_the_named_looks(self):
        for rel in ("Theme/ORYNButtonStyles.cpp", "Views/Components/PanelKit.cpp",
                    "Views/Components/PanelKitStyles.cpp"):
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: PLAIN})
                result = run_check(root)
                self.assertEqual(result.returncode, 0, result.stdout)
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Views/Components/KitGallery.cpp": PLAIN})
            self.assertEqual(run_check(root).returncode, 1)

    def test_no_file_is_let_off(self):
        # The last files converted, and a list handed in as the check once took one.
        last = ["App/Editor/UI/ORYNToolbar.cpp", "Views/Editor/Inspector/InspectorKit.cpp",
                "Views/Panels/Transitions/SceneTransition/TransitionSuggestionRow.cpp"]
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {rel: PLAIN for rel in last})
            result = run_check(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            for rel in last:
                self.assertIn(f"{rel}:3:", result.stdout)
            with tempfile.NamedTemporaryFile("w", suffix=".txt") as listed:
                listed.write("".join(f"{rel}\n" for rel in last))
                listed.flush()
                self.assertEqual(run_check(root, "--to-convert", listed.name).returncode, 2)


# Style-sheet text outside a setStyleSheet call: the file's text, whether the check
# accepts it, and the line it names when it does not.
TEXT_CASES = [
    ("a helper's sheet", 'QString look()\n{\n    return QStringLiteral("QToolButton{border:none;}");\n}\n',
     False, 3),
    ("a part of a control", 'const char* kGroove =\n    "QSlider::groove:horizontal";\n', False, 2),
    ("a state's rule", 'QString s = u"QCheckBox:disabled { opacity: 1 }"_s;\n', False, 1),
    ("a colour fragment", 'QString c(const QColor& k)\n{\n    return QStringLiteral("color:%1;").arg(k.name());\n}\n',
     False, 3),
    ("a corner fragment", 'auto r = QStringLiteral(" border-radius: 4px;");\n', False, 1),
    ("a font fragment", 'auto f = QStringLiteral("font-weight:600;");\n', False, 1),
    ("rich text colouring a word",
     'QString w(const QString& c)\n{\n    return QStringLiteral("<span style=\'color:%1\'>on</span>").arg(c);\n}\n',
     False, 3),
    ("rich text in double quotes", 'auto t = QStringLiteral("<b style=\\"background: red\\">x</b>");\n', False, 1),
    ("a raw string", 'auto t = R"(QLabel { padding: 2px; })";\n', False, 1),
    ("rich text by the font tag", 'auto t = QStringLiteral("<font color=\\"#e33\\">late</font>");\n', False, 1),
    ("the font tag with an argument", 'auto t = QStringLiteral("<FONT COLOR=%1>x</FONT>").arg(c);\n', False, 1),
    ("the font tag for a face", 'auto t = QStringLiteral("<font face=\\"mono\\">x</font>");\n', True, None),
    ("after a character quote", "char q = '\"';\nauto t = QStringLiteral(\"margin:0;\");\n", False, 2),
    ("a call named in text", 'auto m = QStringLiteral("QMetaObject::invokeMethod failed");\n', True, None),
    ("a function named like a part", 'auto m = QStringLiteral("QPainter::textLayout");\n', True, None),
    ("a class named in text", 'auto m = QStringLiteral("QLabel is shown; QSlider too");\n', True, None),
    ("a word before a colon", 'auto m = QStringLiteral("Text color: %1, border: none");\n', True, None),
    ("a capitalised label", 'auto m = QStringLiteral("Background: Blur;");\n', True, None),
    ("a JSON key", 'auto k = QStringLiteral("\\"color\\": 3,");\n', True, None),
    ("quotes around a quote", "QByteArray q(const QByteArray& v)\n{\n    return '\"' + v + '\"';\n}\n"
     "auto k = QStringLiteral(\"colour\");\n", True, None),
    ("only in a comment", '// was: QStringLiteral("color:%1;")\nint x = 0;\n', True, None),
]


class StyleText(unittest.TestCase):
    def test_each_case_alone(self):
        check_cases(self, TEXT_CASES)

    def test_the_theme_and_the_kit_write_style_text(self):
        for rel in ("Theme/ORYNButtonStyles.cpp", "Views/Components/PanelKitPartLooks.cpp"):
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: TEXT_CASES[0][1]})
                self.assertEqual(run_check(root).returncode, 0)

    def test_a_file_named_like_the_kit_is_checked(self):
        for rel in ("Views/Components/PanelKitExtras.cpp", "Views/Components/PanelKit2.h", "Themes/Looks.cpp"):
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: TEXT_CASES[0][1]})
                result = run_check(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{rel}:3:", result.stdout)

    def test_no_file_is_let_off_style_text(self):
        # The last files converted, and a list handed in as the check once took one.
        last = ["Views/Panels/AI/ClipVision/ClipVisionKit.cpp", "Views/Components/SliderRow.cpp"]
        fragment = TEXT_CASES[3][1]
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {rel: fragment for rel in last})
            result = run_check(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            for rel in last:
                self.assertIn(f"{rel}:3:", result.stdout)
            with tempfile.NamedTemporaryFile("w", suffix=".txt") as listed:
                listed.write("".join(f"{rel}\n" for rel in last))
                listed.flush()
                self.assertEqual(run_check(root, "--text-to-convert", listed.name).returncode, 2)


# Palettes: the file's text, whether the check accepts it, and the line it names when it does not.
PALETTE_CASES = [
    ("a colour by components", "QPalette p = w->palette();\np.setColor(QPalette::Window, QColor::fromRgbF(0.1, 0.1, 0.1));\n",
     False, 2),
    ("a colour by integers", "QPalette p;\np.setColor(QPalette::WindowText, QColor(200, 200, 200));\n", False, 2),
    ("a colour by name", 'QPalette p;\np.setColor(QPalette::Base, QColor("#1C1C1E"));\n', False, 2),
    ("a Qt colour", "QPalette p;\np.setColor(QPalette::Text, Qt::white);\n", False, 2),
    ("a brush of a colour", "QPalette p;\np.setBrush(QPalette::Window, QColor(20, 20, 20));\n", False, 2),
    ("a group and a role", "QPalette p;\np.setColor(QPalette::Disabled, QPalette::Text, QColor(0x808080));\n", False, 2),
    ("split over lines", "QPalette p;\np.setColor(QPalette::Window,\n           on ? ZODColor::accent() : QColor(10, 10, 10));\n",
     False, 2),
    ("a palette made of a colour", "w->setPalette(QPalette(QColor(30, 30, 30)));\n", False, 1),
    ("a theme colour", "QPalette p;\np.setColor(QPalette::Window, ZODColor::bgPanel());\n", True, None),
    ("a theme colour faded", "QPalette p;\np.setColor(QPalette::Window, ZODColor::withOpacity(ZODColor::primary(), 0.06));\n",
     True, None),
    ("no fill", "QPalette p;\np.setColor(QPalette::Window, QColor(Qt::transparent));\n", True, None),
    ("a pen, not a palette", "QPalette p;\nQPen pen;\npen.setColor(QColor(255, 0, 0));\n", True, None),
    ("only in a comment", "QPalette p; // was p.setColor(QPalette::Window, Qt::black)\n", True, None),
]


class PaletteColours(unittest.TestCase):
    def test_each_case_alone(self):
        for name, text, accepted, line in PALETTE_CASES:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {PANEL: text})
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn(f"{PANEL}:{line}:", result.stdout)

    def test_the_theme_writes_its_colours(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Theme/EditorTheme.cpp": PALETTE_CASES[0][1]})
            self.assertEqual(run_check(root).returncode, 0)


# Painters: the file's text, whether the check accepts it in a panel, and the line it names when it does not.
PAINTER_CASES = [
    ("a pen by integers", "void C::paintEvent(QPaintEvent*)\n{\n    QPainter p(this);\n"
     "    p.setPen(QPen(QColor(255, 255, 255, 31), 0.5));\n}\n", False, 4),
    ("a Qt colour fill", "QPainter p(this);\np.fillRect(rect(), Qt::black);\n", False, 2),
    ("a brush by components", "p.setBrush(QColor::fromRgbF(0.14f, 0.14f, 0.14f));\n", False, 1),
    ("a gradient stop by name", 'g.setColorAt(0.4, QColor("#FFD60A"));\n', False, 1),
    ("the theme's literal", "p.setPen(QPen(ZODColor::literal(0.2, 0.2, 0.2), 2));\n", False, 1),
    ("a Qt colour faded", "p.setPen(ZODColor::withOpacity(Qt::white, 0.3));\n", False, 1),
    ("a pen made by name", "QPen pen(Qt::white, 1.6);\np.setPen(pen);\n", False, 1),
    ("a brush made in braces", "const QBrush b{QColor(0, 0, 0, 40)};\n", False, 1),
    ("one branch of a choice", "p.setBrush(on ? ZODColor::accent() : QColor(80, 220, 120));\n", False, 1),
    ("split over lines", "p.fillPath(shape,\n           QColor(0, 0, 0, 77));\n", False, 1),
    ("a theme colour", "p.setPen(QPen(ZODColor::textSecond(), 1));\n", True, None),
    ("black and white by name", "p.fillRect(r, ZODColor::black());\np.setPen(ZODColor::withOpacity(ZODColor::white(), 0.5));\n",
     True, None),
    ("a colour handed in", "void paint(QPainter& p, const QColor& c)\n{\n    p.setBrush(c);\n}\n", True, None),
    ("no pen", "p.setPen(Qt::NoPen);\np.setBrush(Qt::NoBrush);\n", True, None),
    ("only in a comment", "// was p.fillRect(r, Qt::black)\np.fillRect(r, ZODColor::black());\n", True, None),
]


class PainterColours(unittest.TestCase):
    def test_each_case_alone(self):
        check_cases(self, PAINTER_CASES)

    def test_every_line_is_named(self):
        text = "p.fillRect(r, Qt::black);\np.setPen(ZODColor::textSecond());\np.setBrush(QColor(1, 2, 3));\n"
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {PANEL: text})
            result = run_check(root)
            self.assertIn(f"{PANEL}:1:", result.stdout)
            self.assertIn(f"{PANEL}:3:", result.stdout)
            self.assertNotIn(f"{PANEL}:2:", result.stdout)

    def test_listed_panels_and_other_views_paint_their_own(self):
        text = PAINTER_CASES[1][1]
        for rel, accepted in (("Views/Panels/Audio/SubmixBoard/VerticalFader.cpp", True),
                              ("Views/Editor/Viewer/ViewerPictureArea.cpp", True),
                              ("Views/Panels/Audio/SubmixBoard/ORYNNewStrip.cpp", False)):
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: text})
                self.assertEqual(run_check(root).returncode, 0 if accepted else 1)


if __name__ == "__main__":
    unittest.main()
