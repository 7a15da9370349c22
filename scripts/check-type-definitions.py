#!/usr/bin/env python3
"""Fails when two source files define a type of the same qualified name.

Two definitions of one name in one program break the one-definition rule: the
linker keeps whichever inline member or vtable it meets first, so an object of one
layout is read with the other's. The compiler cannot see this across files, so
this guard reads the tree instead.

What counts: a struct, class, union or enum (scoped or not) defined with a body at
namespace scope, named by its namespace path, in a .h or .cpp file under the given
folders. What does not: forward declarations, types nested in a class or local to
a function (their names are qualified by the enclosing scope), types in an
anonymous namespace (private to their file), template specialisations and
explicit instantiations.

Usage: check-type-definitions.py [folder ...]   (default: src)
Exit status 0 when every name has one definition, 1 otherwise.
"""

import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
TYPE_KEYWORDS = {"struct", "class", "union", "enum"}
# Words that may stand between the keyword and the name: attributes are removed
# before, so what remains are export or alignment macros written in capitals.
NAME = re.compile(r"[A-Za-z_]\w*")
# A word, `::` or any other character that is not white space.
TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")


# One scan: a directive runs to the end of its line (continuations included); a
# digit separator (1'000) is not a character literal; a quoted literal ends at its
# quote or at the end of the line. A run of plain code (words that no quote
# follows, other characters than quotes, `#` and line breaks, slashes that open no
# comment) is one match and kept as it is: scanned token by token, the scan took
# most of the check's time.
_STRIP = re.compile(r"""
    (?P<directive>^[ \t]*\#(?:\\\n|\\(?!\n)|[^\\\n])*)
  | (?P<line>//[^\n]*)
  | (?P<block>/\*(?:.*?\*/|.*\Z))
  | (?P<raw>\b(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,36})\((?:.*?\)(?P=delim)"|.*\Z))
  | (?P<sep>(?<=[^\W_])')
  | (?P<quoted>(?P<q>["'])(?:\\[\s\S]|(?!(?P=q))[^\\\n])*(?:(?P=q)|\n|\Z))
  | (?P<plain>(?:(?>\w+)(?!["'])|[^\w"'/\n\#]+|/(?![/*]))+)
  | \w+ | [^\w"'/\n]+ | [\s\S]
""", re.VERBOSE | re.DOTALL | re.MULTILINE)


def _strip_one(m):
    kind = m.lastgroup
    text = m.group()
    if kind == "plain":
        return text
    if kind == "directive":
        return text[: len(text) - len(text.lstrip(" \t"))] + "\n" * text.count("\\\n")
    if kind == "line" or kind == "sep":
        return ""
    if kind == "block":
        return "\n" * text.count("\n")
    if kind == "raw" or kind == "delim":
        return '""' + "\n" * text.count("\n")
    if kind == "quoted" or kind == "q":
        return text[0] * 2
    return text


def strip_code(text):
    """Removes comments, string and character literals and preprocessor lines,
    keeping line breaks so line numbers still match."""
    return _STRIP.sub(_strip_one, text)


def tokens(code):
    line, last = 1, 0
    for m in TOKEN.finditer(code):
        start = m.start()
        line += code.count("\n", last, start)
        last = start
        yield m.group(), line


def drop_template_header(head):
    """Removes leading `template <...>` clauses, attributes and macro statements
    from a statement head. Returns the rest and whether a `template <>` (a specialisation) was seen."""
    specialisation = False
    while head:
        if head[0][0] == "template" and len(head) > 1 and head[1][0] == "<":
            depth, k = 0, 1
            while k < len(head):
                if head[k][0] == "<":
                    depth += 1
                elif head[k][0] == ">":
                    depth -= 1
                    if depth == 0:
                        break
                k += 1
            if k == 2:
                specialisation = True
            head = head[k + 1:]
        elif re.fullmatch(r"[A-Z][A-Z0-9_]*", head[0][0]) and len(head) > 1 and head[1][0] == "(":
            # A macro statement written without a semicolon, such as a logging
            # category declaration, ends up in front of the next declaration.
            depth, k = 0, 1
            while k < len(head):
                if head[k][0] == "(":
                    depth += 1
                elif head[k][0] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                k += 1
            head = head[k + 1:]
        elif head[0][0] == "[" and len(head) > 1 and head[1][0] == "[":
            k = 2
            while k < len(head) and head[k][0] != "]":
                k += 1
            head = head[k + 2:]
        else:
            break
    return head, specialisation


def classify(head):
    """What a `{` opens, given the tokens since the last `;`, `{` or `}`:
    ("namespace", name or "" for anonymous or extern "C"), ("type", name, line)
    with name None when the type is unnamed, qualified or specialised, or
    ("other",)."""
    if not head:
        return ("other",)
    words = [t for t, _ in head]
    if words[0] == "inline" and len(words) > 1 and words[1] == "namespace":
        head = head[1:]
        words = words[1:]
    if words[0] == "namespace":
        if len(words) == 1:
            return ("namespace", None)
        return ("namespace", "".join(words[1:]))
    if words[0] == "extern" and all(w == '"' for w in words[1:]):
        return ("namespace", "")
    head, specialisation = drop_template_header(head)
    words = [t for t, _ in head]
    if not words or words[0] not in TYPE_KEYWORDS:
        return ("other",)
    k = 1
    if words[0] == "enum" and k < len(words) and words[k] in ("class", "struct"):
        k += 1
    # Skip alignment or export macros: `struct alignas(16) Name`, `class EXPORT Name`.
    while k < len(words):
        if words[k] == "alignas" and k + 1 < len(words) and words[k + 1] == "(":
            depth = 0
            while k < len(words):
                if words[k] == "(":
                    depth += 1
                elif words[k] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                k += 1
            k += 1
            continue
        if (k + 1 < len(words) and NAME.fullmatch(words[k]) and words[k].isupper()
                and NAME.fullmatch(words[k + 1]) and words[k + 1] not in ("final",)):
            k += 1
            continue
        break
    if k >= len(words) or not NAME.fullmatch(words[k]) or words[k] == "final":
        return ("type", None, head[0][1])  # unnamed
    name, line = head[k]
    after = words[k + 1] if k + 1 < len(words) else "{"
    if specialisation or after in ("<", "::"):
        return ("type", None, line)
    # `struct Name value = {...}` or `struct Name* f() {` is a declaration that
    # uses the type, not its definition.
    if after not in ("{", ":", "final"):
        return ("other",)
    return ("type", name, line)


def definitions(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = strip_code(f.read())
    found = []
    stack = []  # one entry per open brace: ("namespace", name) / ("type",) / ("other",)
    head = []
    for tok, line in tokens(code):
        if tok == "{":
            kind = classify(head)
            at_namespace_scope = all(s[0] == "namespace" for s in stack)
            private = any(s[0] == "namespace" and s[1] is None for s in stack)
            if kind[0] == "type":
                if kind[1] and at_namespace_scope and not private:
                    names = [s[1] for s in stack if s[1]]
                    found.append(("::".join(names + [kind[1]]), line))
                stack.append(("type",))
            elif kind[0] == "namespace" and at_namespace_scope:
                stack.append(kind)
            else:
                stack.append(("other",))
            head = []
        elif tok == "}":
            if stack:
                stack.pop()
            head = []
        elif tok == ";":
            head = []
        else:
            head.append((tok, line))
    return found


def source_files(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def main(argv):
    roots = argv[1:] or ["src"]
    missing = [r for r in roots if not os.path.exists(r)]
    if missing:
        print("check-type-definitions: no such folder: " + ", ".join(missing), file=sys.stderr)
        return 2
    places = defaultdict(list)
    for path in source_files(roots):
        for name, line in definitions(path):
            places[name].append(f"{path}:{line}")
    duplicates = {name: where for name, where in places.items() if len(where) > 1}
    for name in sorted(duplicates):
        print(f"type {name} is defined more than once:")
        for where in duplicates[name]:
            print(f"  {where}")
    if duplicates:
        print(f"{len(duplicates)} type name(s) defined more than once; keep one definition "
              "and include it, or rename one of them.")
        return 1
    print(f"one definition per type: {len(places)} types checked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
