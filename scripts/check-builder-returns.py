#!/usr/bin/env python3
"""Fails on a lambda that returns a joined string without naming its return type.

    const auto ago = [](qint64 n) { return CountText::of(n, u"day") + QStringLiteral(" ago"); };

The tree builds with QT_USE_QSTRINGBUILDER, so `a + b` over strings is not a
QString but a QStringBuilder: a view holding references to both sides, joined
only when it is converted. A lambda without `-> QString` deduces the builder as
its return type, and the temporaries it refers to (the QStringLiteral, the
result of CountText::of) are gone when the lambda returns: the caller joins
freed memory. Name the type: `[](qint64 n) -> QString { … }`.

The check reads lambdas whose body is one return statement with no return type
given, and flags the return when a `+` at its top level joins something that
holds text (a literal, QString, QStringLiteral, QLatin1…, CountText, tr() or
.arg()). A return wrapped in a type (`QString(a + b)`, `Result{a + b}`), a
choice (`c ? QString() : a + b`), a comparison, a std::string or arithmetic is
left alone. Comments and
string literals are not read as code.

Usage: check-builder-returns.py [root ...]   (default: src tests bench)
Exit status 0 when no such lambda is found, 1 otherwise, 2 on a bad argument.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_text import closing, code_only, source_files  # noqa: E402

LAMBDA_PARAMETERS = re.compile(r"\]\s*\(")
SPECIFIERS = re.compile(r"\s*(?:(?:mutable|constexpr|noexcept)\b\s*)*")
RETURN = re.compile(r"\s*return\b")
TEXT = re.compile(r'"|\bQString\b|\bQStringLiteral\b|\bQLatin1\w*|\bCountText\b|\btr\s*\(|\.\s*arg\s*\(|\b_s\b|\bQStringView\b')
STD_STRING = re.compile(r"\bstd::(?:to_)?string\b|\btoStdString\b")


def top_level(expression, shown=None):
    """`shown` (the same text as `expression`, literals kept; by default
    `expression` itself) with the inside of every bracket pair of `expression`
    taken out."""
    shown = expression if shown is None else shown
    out, depth = [], 0
    for ch, keep in zip(expression, shown):
        if ch in "({[":
            if depth == 0:
                out.append(keep)
            depth += 1
        elif ch in ")}]":
            depth = max(0, depth - 1)
            if depth == 0:
                out.append(keep)
        elif depth == 0:
            out.append(keep)
    return "".join(out)


def joins_text(code_expression, raw_expression):
    outer = top_level(code_expression)
    if "?" in outer or not re.search(r"(?<![+])\+(?![+=])", outer):
        return False
    # A comparison's result is a bool; a std::string joined is a std::string.
    if re.search(r"==|!=|<=|>=|&&|\|\||\s[<>]\s", outer) or STD_STRING.search(raw_expression):
        return False
    # The first token a type's name followed by its brackets wraps the whole return.
    if re.fullmatch(r"\s*(?:[A-Za-z_]\w*::)*[A-Za-z_]\w*\s*[({][)}]\s*", outer):
        return False
    return bool(TEXT.search(top_level(code_expression, raw_expression)))


def findings(raw):
    code = code_only(raw)
    found = []
    for m in LAMBDA_PARAMETERS.finditer(code):
        open_at = m.end() - 1
        close_at = closing(code, open_at, "()")
        if close_at >= len(code):
            continue
        after = SPECIFIERS.match(code, close_at + 1).end()
        if after >= len(code) or code[after] != "{":
            continue
        body_end = closing(code, after, "{}")
        if body_end >= len(code):
            continue
        body = code[after + 1:body_end]
        r = RETURN.match(body)
        if not r:
            continue
        start = after + 1 + r.end()
        end = code.find(";", start)
        if end < 0 or end > body_end or code[end + 1:body_end].strip():
            continue
        if joins_text(code[start:end], raw[start:end]):
            found.append(code.count("\n", 0, m.start()) + 1)
    return found


def main(argv):
    roots = argv[1:] or ["src", "tests", "bench"]
    missing = [r for r in roots if not os.path.isdir(r)]
    if missing:
        print("check-builder-returns: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    found = []
    for root in roots:
        for rel, path in source_files(root):
            with open(path, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            for line in findings(raw):
                found.append(f"{root}/{rel}:{line}: a lambda returns a joined string without a return type, so it "
                             "returns a view of temporaries that are gone when it returns; write -> QString")
    for v in found:
        print(v)
    if found:
        print(f"found: {len(found)}; see scripts/check-builder-returns.py.")
        return 1
    print("no lambda returns a joined string as a view")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
