"""Source text as the source checks read it."""
import re

# Block comments, line comments, string and character literals (raw strings are
# rare enough here to be read as code).
_STRIPPED = re.compile(
    r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.DOTALL,
)


def code_only(text):
    """The text with comments and literals blanked, keeping line numbers."""
    return _STRIPPED.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
