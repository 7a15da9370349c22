#!/usr/bin/env python3
"""Fails on a text that writes a count's plural by hand. Every count goes through
CountText (Platform/Foundation/CountText.h), which picks the form from the number,
so that no text reads "1 clips", "2 clip" or "0 clip". Held, in string literals:

- a word run straight into "(s)" or "(es)": "clip(s)" reads "1 clip(s)";
- a number's placeholder before a counted noun in the plural, straight on or
  after one or two words that describe it: "%1 clips", "%1 new clips",
  "%1 color effects", all of which read wrong for one; the counted nouns are those
  any text of the tree counts through CountText, and a short list of the
  editor's own, so a noun counted the right way in one text is held in every other;
- the same after a number written out and joined: QString::number(n) + " clips";
- a word run straight into a placeholder after a count's: "%1 clip%2", whose
  ending comes from somewhere that repeats the plural rule.

And in code, the plural rule itself written out:

- a choice on a count compared with 1 between texts that differ only by a
  plural ending or a word agreeing with the count: n == 1 ? "" : "s",
  n != 1 ? "s" : "", n == 1 ? " clip" : " clips", n == 1 ? "y" : "ies",
  n == 1 ? "is" : "are", n == 1 ? "1 clip" : "%1 clips" (CountText::noun and
  CountText::verb write each of these);
- such a choice where one side is already CountText and the other spells out
  one ("1 clip"), which CountText writes the same;
- if (n != 1) text += "s".

A choice between two whole sentences (each begins with a capital or a number and
ends with a full stop, a question or an exclamation mark) is the way to say
something that differs by more than an ending, and is not held.

Comments are not checked, so a comment may quote an old text. A line marked
// not a count (or the line below such a comment) is not held.

Usage: check-count-texts.py [root ...]   (default: src)
Each root is a source tree whose paths are read relative to it.
Exit status 0 when nothing is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import code_only, marked_lines, source_files  # noqa: E402

# A word run straight into "(s)" or "(es)".
HAND_PLURAL = re.compile(r"[A-Za-z]\((?:s|es)\)")
# A number's placeholder before a counted noun's plural: "%1 clips" reads "1 clips"
# for one. Held for every noun the tree counts with CountText anywhere, and the
# editor's own below.
COUNTED_NOUNS = {"clip", "frame", "track", "marker", "file", "item", "word", "caption", "effect", "gap", "keyframe",
                 "layer", "project", "event", "title", "transition", "segment", "beat", "chapter", "scene", "shot"}
COUNT_TEXT_CALL = re.compile(r'\bCountText\s*::\s*(?:of|noun)\s*\([^;]*?,\s*u8?"([A-Za-z][A-Za-z -]*)"')
PLACEHOLDER = re.compile(r"%L?\d+")
# The words that may stand between a count and its noun are those that describe
# it ("new", "selected", "color"); these others end the count's phrase.
NOT_DESCRIBING = {"of", "in", "on", "at", "to", "from", "into", "onto", "across", "for", "with", "by", "and", "or",
                  "per", "than", "over", "under", "out", "the", "a", "an", "are", "is", "was", "were", "has", "have",
                  "had", "be", "been", "between", "before", "after", "behind", "among", "around", "near", "within",
                  "without", "through", "along", "via", "each", "all", "every", "as", "if", "so", "but", "not", "no",
                  "left", "long", "apart", "away", "ago", "times", "x"}
WORD = re.compile(r"[A-Za-z][A-Za-z-]*")
# A number written out and joined to a literal that goes on with a plural:
# QString::number(n) + QStringLiteral(" clips"), which reads "1 clips" as well.
JOINED_NUMBER = re.compile(r"QString\s*::\s*number\s*\([^;]*\)\s*\+\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|u8?)?\s*$")
# A word run into a placeholder that follows a count's placeholder: "%1 clip%2".
GLUED_ENDING = re.compile(r"%L?\d+\s+(?:\S+\s+){0,3}?[a-z]{2,}%L?\d+(?![A-Za-z0-9])")
NOT_A_COUNT = re.compile(r"//[^\n]*\bnot a count\b")

# A comparison of a count with one, right before a choice's "?": n == 1, n != 1,
# n > 1, n <= 1, n < 2, n >= 2 (with closing brackets between).
COMPARED_WITH_ONE = re.compile(r"(?:==|!=|<=|(?<![-=>])>)\s*1(?![\w.'])\s*\)*\s*$|(?:(?<![<])<|>=)\s*2(?![\w.'])\s*\)*\s*$")
# The words that change with the count besides the noun, one form for one and the
# other for any other count.
AGREEING = {"is": "are", "was": "were", "has": "have", "it": "they", "its": "their", "this": "these",
            "that": "those", "does": "do", "itself": "themselves"}
IRREGULAR = {"child": "children", "person": "people", "man": "men", "woman": "women", "index": "indices",
             "medium": "media", "axis": "axes", "vertex": "vertices", "matrix": "matrices", "analysis": "analyses"}
# What may wrap a literal in a choice's side without making it code.
LITERAL_WRAPPERS = re.compile(r"\b(?:QStringLiteral|QLatin1StringView|QLatin1String|QStringView|QString|QLatin1Char"
                              r"|QChar|u8|u|U|L|_s|_L1|tr)\b|[(){}+\s]")
ARG_CALL = re.compile(r"\.\s*arg\s*\(")
# if (n != 1) text += "s";
APPENDED_ENDING = re.compile(r"\bif\s*\(")
ENDING_LITERAL = re.compile(r'^\s*\w+\s*(?:\+=|\.\s*append\s*\()\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|QLatin1Char\s*\(|u8?)?\s*'
                            r'(?:"(?:s|es|ies)"|\'s\')')


def plural_forms(nouns):
    """plural -> noun for each noun: +s, +es after s/x/ch/sh, -y +ies."""
    forms = {}
    for noun in nouns:
        if noun.endswith("y") and noun[-2:-1] not in "aeiou":
            forms[noun[:-1] + "ies"] = noun
        elif noun.endswith(("s", "x", "ch", "sh")):
            forms[noun + "es"] = noun
        else:
            forms[noun + "s"] = noun
    return forms


def counted_nouns(root):
    """The nouns every text of the tree counts through CountText, and the base list."""
    nouns = set(COUNTED_NOUNS)
    for _, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "CountText" in text:
            nouns.update(m.group(1).split()[-1].lower() for m in COUNT_TEXT_CALL.finditer(text))
    return nouns


def counted_noun_after(words, plurals):
    """The counted noun in the plural among the first words after a count, straight
    on or after one or two words that describe it; None when there is none."""
    for word in (w.lower() for w in words[:3]):
        if word in plurals:
            return plurals[word]
        if word in NOT_DESCRIBING or word in plurals.values():
            return None
    return None


def words_after(text):
    """The words that start `text`, up to its first mark that is no word or space."""
    found = []
    for m in re.finditer(r"\s*([A-Za-z][A-Za-z-]*)(?=[^A-Za-z-]|$)", text):
        if m.start() != (found[-1][1] if found else 0):
            break
        found.append((m.group(1), m.end()))
        if len(found) == 3:
            break
    return [w for w, _ in found]


def hand_counts(text, plurals, marked):
    """(line, noun) for each string literal that puts a number before a counted
    noun's plural."""
    found = []
    for m in _TOKENS.finditer(text):
        token = m.group(0)
        if not token.startswith('"'):
            continue
        line = text.count("\n", 0, m.start()) + 1
        if line in marked:
            continue
        body = token[1:-1]
        if body[:1].isspace() and JOINED_NUMBER.search(text[max(0, m.start() - 160):m.start()]):
            noun = counted_noun_after(words_after(body), plurals)
            if noun:
                found.append((line, noun))
                continue
        for place in PLACEHOLDER.finditer(body):
            noun = counted_noun_after(words_after(body[place.end():]), plurals)
            if noun:
                found.append((line, noun))
                break
    return found


def glued_endings(text, marked):
    """The lines of the string literals that run a word into a placeholder after a
    count's placeholder ("%1 clip%2")."""
    lines = []
    for m in _TOKENS.finditer(text):
        token = m.group(0)
        line = text.count("\n", 0, m.start()) + 1
        if token.startswith('"') and line not in marked and GLUED_ENDING.search(token):
            lines.append(line)
    return lines


DESCRIBED_PLACEHOLDER = re.compile(r"%L?\d+\s+(?:more|other|new|extra|additional|further|remaining)\b")
COUNT_TEXT_OF = re.compile(r"\bCountText\s*::\s*of\s*\(")


def counts_before_describing_words(text, marked):
    """The lines of the string literals whose placeholder, followed by a describing
    word ("+ %1 more"), takes a whole count from CountText::of: "+ 2 files more"."""
    lines = []
    for m in _TOKENS.finditer(text):
        token = m.group(0)
        if not token.startswith('"') or not DESCRIBED_PLACEHOLDER.search(token):
            continue
        line = text.count("\n", 0, m.start()) + 1
        end = text.find(";", m.end())
        if line not in marked and COUNT_TEXT_OF.search(text[m.end():end if end >= 0 else len(text)]):
            lines.append(line)
    return lines


# Comments, string literals and character literals, in the order they start.
_TOKENS = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
_LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')


def hand_plurals(text):
    """The line numbers of the string literals in `text` that hold a hand-made plural."""
    lines = []
    for m in _TOKENS.finditer(text):
        token = m.group(0)
        if token.startswith('"') and HAND_PLURAL.search(token):
            lines.append(text.count("\n", 0, m.start()) + 1)
    return lines


def without_comments(text):
    return _TOKENS.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else re.sub(r"[^\n]", " ", m.group(0)), text)


def side_end(code, start, ends_at_colon):
    """Where the side of a choice that starts at `start` ends: at its ":" for the
    first side, at the first ",", ")", ";", "]" or "}" outside brackets for the second."""
    depth = 0
    nested = 0
    i = start
    while i < len(code):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return i
            depth -= 1
        elif depth == 0:
            if c == "?":
                nested += 1
            elif c == ":" and code[i + 1:i + 2] != ":" and code[i - 1:i] != ":":
                if nested:
                    nested -= 1
                elif ends_at_colon:
                    return i
                else:
                    return i
            elif c in ",;" and not ends_at_colon:
                return i
            elif c == ";":
                return i
        i += 1
    return len(code)


def side_text(raw, code):
    """What a side of a choice writes when it is text alone (literals in their
    wrappers, maybe with .arg calls), or None when it is other code."""
    rest = code
    for m in reversed(list(ARG_CALL.finditer(code))):
        close = _closing(code, code.index("(", m.start()))
        rest = rest[:m.start()] + " " * (close + 1 - m.start()) + rest[close + 1:]
    if LITERAL_WRAPPERS.sub("", rest).strip():
        return None
    parts = [m.group(0)[1:-1] for m in _LITERAL.finditer(raw)]
    return "".join(parts)


def _closing(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return len(code) - 1


def _tokens(text):
    return re.findall(r"%L?\d+|\w+|[^\w\s]", text)


def _plural_of(one, other):
    one, other = one.lower(), other.lower()
    return (other in (one + "s", one + "es") or (one.endswith("y") and other == one[:-1] + "ies")
            or IRREGULAR.get(one) == other)


def _is_count(word):
    return word == "1" or PLACEHOLDER.fullmatch(word) is not None


def differ_by_plural(one, other):
    """Whether two texts differ only by plural endings and words agreeing with the
    count (and a written 1 against a placeholder), at least once."""
    # Read once as the words they are and once run on from a word before them, as
    # an ending ("s are" after "file") is.
    return any(_differ_by_plural(_tokens(before + one), _tokens(before + other)) for before in ("", "x"))


def _differ_by_plural(a, b):
    if len(a) != len(b):
        return False
    changed = False
    for x, y in zip(a, b):
        if x == y:
            continue
        if _is_count(x) and _is_count(y):
            continue
        if (_plural_of(x, y) or _plural_of(y, x) or AGREEING.get(x.lower()) == y.lower()
                or AGREEING.get(y.lower()) == x.lower()):
            changed = True
            continue
        return False
    return changed


def whole_sentence(text):
    text = text.strip()
    return bool(re.match(r"^(?:[A-Z0-9]|%L?\d)", text)) and text.endswith((".", "!", "?", "…", "\\u2026"))


def plural_choices(text, marked):
    """The lines of the choices on a count compared with one that write the plural
    rule out by hand."""
    raw = without_comments(text)
    code = code_only(text)
    lines = []
    for q in (m.start() for m in re.finditer(r"\?", code)):
        if not COMPARED_WITH_ONE.search(code[max(0, q - 120):q]):
            continue
        colon = side_end(code, q + 1, True)
        if colon >= len(code) or code[colon] != ":":
            continue
        end = side_end(code, colon + 1, False)
        first = side_text(raw[q + 1:colon], code[q + 1:colon])
        second = side_text(raw[colon + 1:end], code[colon + 1:end])
        line = text.count("\n", 0, q) + 1
        if line in marked:
            continue
        sides = [(first, code[q + 1:colon]), (second, code[colon + 1:end])]
        counted = any(t is None and "CountText" in c for t, c in sides)
        spelled_one = any(t is not None and re.match(r"^\s*1\s+[A-Za-z]", t) for t, _ in sides)
        if counted and spelled_one:
            lines.append(line)
            continue
        if first is None or second is None:
            continue
        if whole_sentence(first) and whole_sentence(second):
            continue
        if differ_by_plural(first, second):
            lines.append(line)
    return lines


def appended_endings(text, marked):
    """The lines of `if (n != 1) text += "s";` and its kind."""
    code = code_only(text)
    lines = []
    for m in APPENDED_ENDING.finditer(code):
        close = _closing(code, m.end() - 1)
        if not COMPARED_WITH_ONE.search(code[m.end():close]):
            continue
        line = text.count("\n", 0, close) + 1
        if line not in marked and ENDING_LITERAL.match(text[close + 1:close + 120]):
            lines.append(line)
    return lines


def violations(root):
    found = []
    plurals = plural_forms(counted_nouns(root))
    for rel, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        marked = marked_lines(text.split("\n"), NOT_A_COUNT)
        if HAND_PLURAL.search(text):
            for number in hand_plurals(text):
                found.append(f"{root}/{rel}:{number}: a count written with a hand-made plural; "
                             "use CountText::of(n, u\"noun\")")
        for number, noun in hand_counts(text, plurals, marked):
            found.append(f"{root}/{rel}:{number}: a number written before \"{noun}\" in the plural, which reads "
                         f"\"1 {next(p for p, n in plurals.items() if n == noun)}\" for one; use CountText::of(n, u\"{noun}\") (or mark a placeholder that "
                         "is no number // not a count)")
        for number in glued_endings(text, marked):
            found.append(f"{root}/{rel}:{number}: a word run into a placeholder after a count (\"%1 clip%2\"), whose "
                         "ending repeats the plural rule somewhere else; use CountText::of(n, u\"clip\")")
        for number in counts_before_describing_words(text, marked):
            found.append(f"{root}/{rel}:{number}: a whole count put before a describing word (\"+ %1 more\" with "
                         "CountText::of reads \"+ 2 files more\"); write the number, the word, then CountText::noun")
        for number in sorted(set(plural_choices(text, marked) + appended_endings(text, marked))):
            found.append(f"{root}/{rel}:{number}: the plural rule written out by hand (n == 1 ? \"\" : \"s\"); use "
                         "CountText::of, CountText::noun or CountText::verb, which pick the form from the count")
    return found


def main(argv):
    roots = argv[1:] or ["src"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-count-texts: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = [v for root in roots for v in violations(root)]
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} {'text writes' if len(found) == 1 else 'texts write'} a count's plural by hand, "
              "see scripts/check-count-texts.py.")
        return 1
    print("every count text takes its plural from CountText")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
