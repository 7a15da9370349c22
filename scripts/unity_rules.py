"""What may share a unity batch: used by scripts/unity-batches.py, which writes
the batches, and scripts/check-unity-alone.py, which checks the written ones."""
import os
import re

_declared = re.compile(r"^\s*(?:inline\s+|static\s+|constexpr\s+)*[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*\(", re.M)
_defined = re.compile(
    r"^(?:static\s+|inline\s+|constexpr\s+)*[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*\((?:[^;{}]|\{\})*\)\s*(?:const\s*)?\n\{",
    re.M)
_own_moc = re.compile(r'#include "[^"]*\.moc"')
_keywords = {"if", "for", "while", "switch", "return", "operator"}


def support_names(project):
    """Function names the shared test support declares (every header under tests/)."""
    names = set()
    for folder, _, files in os.walk(os.path.join(project, "tests")):
        for name in files:
            if name.endswith(".h"):
                with open(os.path.join(folder, name), errors="replace") as f:
                    names.update(m.group(1) for m in _declared.finditer(f.read()))
    return names - _keywords


def helpers_like_support(text, support):
    """The file's own function definitions that are named like a support function."""
    return {m.group(1) for m in _defined.finditer(text)} & support


def includes_own_moc(text):
    return _own_moc.search(text) is not None


def calls(text, name):
    """Whether the text calls (or defines) `name` unqualified, where a helper of an
    earlier file in the batch would take part in the lookup."""
    return re.search(r"(?<![\w.>:])" + re.escape(name) + r"\s*\(", text) is not None


def conflicts(members, text_of, support):
    """The members whose support-named helpers a later member of the batch calls."""
    bad = []
    for i, m in enumerate(members):
        names = helpers_like_support(text_of(m), support)
        if names and any(calls(text_of(later), n) for later in members[i + 1:] for n in names):
            bad.append(m)
    return bad


def order_batch(members, text_of, support):
    """Orders a batch so that files with support-named helpers come last; returns
    (batch, files to compile alone): a helper file that a later member would
    still see calling its helper's name is taken out."""
    plain = [m for m in members if not helpers_like_support(text_of(m), support)]
    risky = [m for m in members if m not in plain]
    kept, lone = [], []
    for m in reversed(risky):
        names = helpers_like_support(text_of(m), support)
        if any(calls(text_of(later), n) for later in kept for n in names):
            lone.append(m)
        else:
            kept.insert(0, m)
    return plain + kept, sorted(lone)
