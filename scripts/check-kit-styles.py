#!/usr/bin/env python3
"""Fails when a panel or view gives a widget a style sheet written out as text.

Panels take their looks from the panel kit (Views/Components/PanelKit.h): a flat
button, a bare line edit, a text colour, a progress bar, a rounded background and
the others are named there once, with the theme's colours, so one look is spelled
one way and a change to it reaches every panel. A `setStyleSheet(...)` whose
argument holds a string literal (a style sheet written in place, with or without
`.arg(...)` of colours) is a look written by hand.

A sheet written as text somewhere else is the same look by hand: a helper that
returns `QStringLiteral("QSlider::groove...{...}")`, a `"color:%1;"` fragment
joined into a sheet later, rich text that colours a word with `style='color:...'`.
So any string literal holding style-sheet text fails too: a selector naming a Qt
widget class followed by its rule or one of its parts (`QLabel{`, `QSlider::handle`),
or a declaration of a colour, background, border, padding, margin or font
(`color: %1;`, `border-radius:4px;`, `style='color:...'`). Rich text colours a word
through the kit's helpers, which take the theme's colours by name.

The theme (Theme/) and the kit's own files (Views/Components/PanelKit*) are where
the named looks are written, and are not checked. A sheet passed on from a
variable or built by a kit function is not a literal and passes; clearing a sheet
(`setStyleSheet({})`, `setStyleSheet(QString())`, an empty literal) passes.

No file is let off, neither a literal handed to setStyleSheet nor style-sheet
text written in a string anywhere else.

A palette is a look too: a palette role given a colour written in place
(`palette.setColor(QPalette::Window, QColor::fromRgbF(0.1, 0.1, 0.1))`, `QColor(20, 20,
20)`, `QColor("#1C1C1E")`, `Qt::black`) keeps that colour in both schemes and past
every change of the theme. Palettes take the theme's colours (ZODColor) by name;
the few files listed below keep a colour of their own, each with the reason.

Painting is a look as well: a panel (Views/Panels/) that hands its painter a
colour written in place (`p.setPen(QColor(255, 255, 255, 31))`,
`p.fillRect(r, Qt::black)`, `QPen(QColor::fromRgbF(0.35f, 0.35f, 0.35f), 1)`,
`g.setColorAt(0, QColor("#FFD60A"))`, `ZODColor::literal(0.2, 0.2, 0.2)`) draws a
colour the theme does not know and will not change with it. Painter calls (setPen,
setBrush, fillRect, fillPath, setColorAt, a QPen or QBrush made) take the theme's
colours by name (ZODColor: `black()` and `white()` for shadows, dimming and marks
over pictures, the greys and hues by their tokens); the panels listed below
draw colours of their own, each with the reason.

Usage: check-kit-styles.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import source_files  # noqa: E402

# Where the named looks are written: the theme's folder and the kit's own files, by
# name (a new file whose name merely starts like theirs is checked as any other).
EXEMPT_FOLDERS = ("Theme/",)
EXEMPT_FILES = {
    "Views/Components/PanelKit.cpp", "Views/Components/PanelKit.h",
    "Views/Components/PanelKitLooks.cpp", "Views/Components/PanelKitLooks.h",
    "Views/Components/PanelKitPartLooks.cpp", "Views/Components/PanelKitPartLooks.h",
    "Views/Components/PanelKitStyles.cpp",
}

# Comments and string literals (raw strings included), in the order they start.
_TOKENS = re.compile(
    r'/\*.*?\*/|//[^\n]*|R"([^(\s]*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.DOTALL,
)
CALL = re.compile(r"\bsetStyleSheet\s*\(")
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|R"([^(\s]*)\(.*?\)\1"', re.DOTALL)


def without_comments(text):
    """The text with comments blanked (literals kept), keeping line numbers."""

    def blank(m):
        s = m.group(0)
        if s.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", s)
        return s

    return _TOKENS.sub(blank, text)


def argument_at(code, start):
    """The text between the parenthesis that opens at `start - 1` and its match."""
    depth = 1
    i = start
    while i < len(code) and depth:
        m = _TOKENS.match(code, i)
        if m:
            i = m.end()
            continue
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
        i += 1
    return code[start:i - 1]


def has_css_text(argument):
    for m in LITERAL.finditer(argument):
        if literal_text(m.group(0)).strip():
            return True
    return False


def literal_lines(text):
    """The line numbers of the setStyleSheet calls that are given literal text."""
    code = without_comments(text)
    lines = []
    for m in CALL.finditer(code):
        # A call inside a literal (a sheet's own text naming the function) is not code.
        if has_css_text(argument_at(code, m.end())):
            lines.append(code.count("\n", 0, m.start()) + 1)
    return lines


# A selector of a Qt widget class opening its rule or naming one of its parts:
# "QLabel{", "QLabel #name {", "QSlider::groove:horizontal", "QCheckBox:disabled{".
# The parts a style sheet names (its sub-controls), so "QPainter::begin" in a message
# is not taken for one.
PARTS = ("add-line|add-page|branch|chunk|close-button|corner|down-arrow|down-button|drop-down|float-button|"
         "groove|handle|icon|indicator|item|left-arrow|left-corner|menu-arrow|menu-button|menu-indicator|pane|"
         "right-arrow|right-corner|scroller|section|separator|sub-line|sub-page|tab-bar|tab|tearoff|tear|text|"
         "title|up-arrow|up-button")
SELECTOR = re.compile(r"\bQ[A-Z][A-Za-z]+(?:\s*\{|::(?:" + PARTS + r")(?![\w-])|(?::[a-z][\w-]*)+\s*[{,])")
# A declaration of one of the properties a look names, ended by ';' (or, inside a
# rich-text style attribute, by the attribute's end).
PROPERTY = r"(?<![\w-])(?:[a-z]+-)?(?:background|border|padding|margin|color|font)(?:-[a-z]+)*\s*:"
DECLARATION = re.compile(PROPERTY + r"\s*[^;:{}\s][^;:{}]*;")
STYLE_ATTRIBUTE = re.compile(r"\bstyle\s*=\s*(?:\\?[\"']|&quot;)?[^>]*?" + PROPERTY)


def literal_text(body):
    """What a literal holds, without its quotes (or a raw string's delimiters)."""
    if body.startswith("R"):
        return body[body.index("(") + 1:body.rindex(")")]
    return body[1:-1]


# Rich text that colours a word by the old font tag: `<font color="#f00">`, `<font color=%1>`.
FONT_COLOUR = re.compile(r"<\s*font\b[^>]*\bcolou?r\s*=", re.IGNORECASE)


def style_text_line(text):
    """The line of the first string literal that holds style-sheet text, or None."""
    code = without_comments(text)
    for m in _TOKENS.finditer(code):
        if not m.group(0).startswith(('"', 'R"')):
            continue  # a comment (blanked) or a character literal
        inner = literal_text(m.group(0))
        if SELECTOR.search(inner) or DECLARATION.search(inner) or STYLE_ATTRIBUTE.search(inner) \
                or FONT_COLOUR.search(inner):
            return code.count("\n", 0, m.start()) + 1
    return None


# A palette call: a role given a brush or a colour.
PALETTE_CALL = re.compile(r"\b(?:setColor|setBrush)\s*\(|\bQPalette\s*[({]")
# A colour written in place: a constructor or factory with numbers or a name, or a Qt global colour.
COLOUR_LITERAL = re.compile(
    r"\bQColor\s*(?:::\s*from(?:Rgb|RgbF|Rgba|Hsv|HsvF|Hsl|HslF|String)\s*)?[({]\s*(?:[-+.\d]|0x|\"|u?\"|QStringLiteral|QLatin1String)"
    r"|\bQt::(?:white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|dark\w+)\b"
)
# Files whose palettes keep a colour of their own, each with the reason.
PALETTE_EXCEPTIONS = {
    # The layer behind a sheet dims whatever is under it, in either scheme.
    "Views/Components/Presentation.cpp": "the sheet's dimming layer",
    # The submix board is drawn as a mixing console, darker than any ground of the theme.
    "Views/Panels/Audio/SubmixBoard/ORYNSubmixBoard.cpp": "the console's own greys",
    "Views/Panels/Audio/SubmixBoard/ORYNMasterChannel.cpp": "the console's own greys",
}


# A painter given a colour: a pen, a brush, a fill or a gradient stop, or a pen or brush made.
PAINTER_CALL = re.compile(r"\b(?:setPen|setBrush|fillRect|fillPath|setColorAt|setBackground)\s*\("
                          r"|\b(?:QPen|QBrush)\s*(?:\w+\s*)?[({]")
# A colour written in place, as for the palette, or by the theme's escape hatch.
PAINTER_COLOUR = re.compile(COLOUR_LITERAL.pattern + r"|\bZODColor::literal\s*\(|\bQColor\s*[({]\s*Qt::")
PANELS = "Views/Panels/"
# Panels that paint colours of their own, each with the reason.
PAINTER_COLOUR_EXCEPTIONS = {
    # The submix board is drawn as a mixing console, darker than any ground of the theme.
    "Views/Panels/Audio/SubmixBoard/ORYNBusChannel.cpp": "the console's own greys",
    "Views/Panels/Audio/SubmixBoard/VerticalFader.cpp": "the console's fader track and cap",
    # What these draw is a picture, not the panel: its colours are the picture's.
    "Views/Panels/Transitions/TransitionBrowser/TransitionPreviewCanvas.cpp": "a transition's preview frames (the "
                                                                               "film burn's orange)",
    "Views/Panels/Video/ChromaKey/ORYNChromaKeyPanel.cpp": "the alpha view's checkerboard, the usual ground that "
                                                           "shows transparency in either scheme",
}


def painter_literal_lines(text):
    """The lines of the painter calls given a colour written in place."""
    code = without_comments(text)
    lines = []
    for m in PAINTER_CALL.finditer(code):
        end = m.end()
        if code[end - 1] == "(":
            argument = argument_at(code, end)
        else:  # `QPen pen{...}` or `QBrush b(...)`
            close = "}" if code[end - 1] == "{" else ")"
            argument = code[end:code.find(close, end)]
        if PAINTER_COLOUR.search(argument):
            line = code.count("\n", 0, m.start()) + 1
            if line not in lines:
                lines.append(line)
    return lines


def palette_literal_line(text):
    """The line of the first palette call given a colour written in place, or None."""
    if "QPalette" not in text:
        return None
    code = without_comments(text)
    for m in PALETTE_CALL.finditer(code):
        argument = argument_at(code, m.end()) if code[m.end() - 1] == "(" else code[m.end():code.find(";", m.end())]
        if m.group(0).startswith("QPalette") or "QPalette::" in argument:
            if COLOUR_LITERAL.search(argument):
                return code.count("\n", 0, m.start()) + 1
    return None


def first_literal(text):
    if "setStyleSheet" not in text:
        return None
    lines = literal_lines(text)
    return lines[0] if lines else None


def violations(roots):
    found = []
    for root in roots:
        for rel, path in source_files(root):
            if rel.startswith(EXEMPT_FOLDERS) or rel in EXEMPT_FILES:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            line = first_literal(text)
            if line is not None:
                found.append(f"{root}/{rel}:{line}: sets a style sheet written as text; use a named look from "
                             "the panel kit (Views/Components/PanelKit.h), or add the look there")
            line = palette_literal_line(text) if rel not in PALETTE_EXCEPTIONS else None
            if line is not None:
                found.append(f"{root}/{rel}:{line}: gives a palette a colour written in place; take the "
                             "theme's colour by name (ZODColor), or add it to the theme")
            if rel.startswith(PANELS) and rel not in PAINTER_COLOUR_EXCEPTIONS:
                for line in painter_literal_lines(text):
                    found.append(f"{root}/{rel}:{line}: paints a colour written in place; take the theme's colour "
                                 "by name (ZODColor), or list the panel's own colours with their reason")
            line = style_text_line(text)
            if line is not None:
                found.append(f"{root}/{rel}:{line}: writes style-sheet text in a string; use a named look "
                             "from the panel kit (Views/Components/PanelKit.h), or add the look there")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    flags = [r for r in roots if r.startswith("-")]
    if flags:
        print("check-kit-styles: unknown option: " + ", ".join(flags), file=sys.stderr)
        return 2
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-kit-styles: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = violations(roots)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} place(s) write style sheets as text, see scripts/check-kit-styles.py.")
        return 1
    print("panels take their looks from the kit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
