"""Source text as the source checks read it."""
import os
import re

# Block comments, line comments, string and character literals (raw strings are
# rare enough here to be read as code). A quote after a digit or a letter is a
# digit separator (1'200'000), not a character literal, unless the letters are a
# character literal's prefix (L'x', u'x', U'x', u8'x').
_STRIPPED = re.compile(
    r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"'
    r"|(?:(?<![0-9A-Za-z_])|(?<=\bL)|(?<=\bu)|(?<=\bU)|(?<=\bu8))'(?:\\.|[^'\\\n])*'",
    re.DOTALL,
)


def code_only(text):
    """The text with comments and literals blanked, keeping line numbers."""
    return _STRIPPED.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def source_files(root, suffixes=SOURCE_SUFFIXES):
    """Each C++ source below root, in a stable order: its path relative to root
    (with forward slashes) and its path to open."""
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(suffixes):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def closing(code, open_at, pair="()"):
    """The position of the bracket that closes the one at `open_at` (`pair` names
    both), or the end of `code` when none does."""
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == pair[0]:
            depth += 1
        elif code[i] == pair[1]:
            depth -= 1
            if depth == 0:
                return i
    return len(code)


_LINE_COMMENT = re.compile(r"^\s*//")


def marked_lines(raw_lines, mark):
    """The numbers of the lines a comment matching `mark` speaks for: the comment's
    own line, or the code line after a run of comment lines holding it."""
    marked = set()
    for i, line in enumerate(raw_lines):
        if not mark.search(line):
            continue
        marked.add(i + 1)
        if _LINE_COMMENT.match(line):
            j = i + 1
            while j < len(raw_lines) and _LINE_COMMENT.match(raw_lines[j]):
                j += 1
            marked.add(j + 1)
    return marked
