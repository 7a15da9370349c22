"""What may share a unity batch: used by scripts/unity-batches.py, which writes
the batches, and scripts/check-unity-alone.py, which checks the written ones."""
import os
import re

_declared = re.compile(r"^\s*(?:inline\s+|static\s+|constexpr\s+)*[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*\(", re.M)
_defined = re.compile(
    r"^(?:static\s+|inline\s+|constexpr\s+)*[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*\((?:[^;{}]|\{[^;{}]*\})*\)\s*(?:const\s*)?\n\{",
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


_local_type = re.compile(r"^(?:struct|class|enum(?:\s+class)?|union)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{]", re.M)
_local_value = re.compile(
    r"^(?:static\s+|inline\s+)*(?:constexpr|const)\s+[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*(?:=|\{|\[)", re.M)
_local_alias = re.compile(r"^(?:using|namespace)\s+([A-Za-z_]\w*)\s*=", re.M)
_local_using = re.compile(r"^using\s+(?:typename\s+)?[\w:]*::([A-Za-z_]\w*)\s*;", re.M)
# Types, aliases and constants declared inside a function: under -Wshadow (an error here) one
# named like another member's file-level type or constant does not compile.
_inner_type = re.compile(
    r"^[ \t]+(?:(?:struct|class|enum(?:\s+class)?|union)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{]|using\s+([A-Za-z_]\w*)\s*=)",
    re.M)
_inner_value = re.compile(
    r"^[ \t]+(?:static\s+)?(?:constexpr|const)\s+[\w:<>,\*& ]+?[\s\*&]([A-Za-z_]\w*)\s*(?:=|\{|\[)", re.M)


def _names(text):
    """Names a file declares, written from the first column: (functions, types and
    constants and aliases, using-declared names), and the types and constants it
    declares inside its functions. Two files whose names meet (`_clash`) cannot
    share a batch."""
    functions = {m.group(1) for m in _defined.finditer(text)} - _keywords
    values = set()
    for pattern in (_local_type, _local_value, _local_alias):
        values.update(m.group(1) for m in pattern.finditer(text))
    used = {m.group(1) for m in _local_using.finditer(text)}
    inner = {m.group(1) or m.group(2) for m in _inner_type.finditer(text)}
    inner.update(m.group(1) for m in _inner_value.finditer(text))
    return functions, values - _keywords, used - _keywords, inner - _keywords


def _clash(a, b):
    """Whether two members' `_names` meet: a name defined at file level in both; a
    using-declaration of a name the other defines (two of one name are fine); a
    type or constant inside a function named like the other's file-level type or
    constant (-Wshadow; a local value named like a function is not reported)."""
    fa, va, ua, ia = a
    fb, vb, ub, ib = b
    defined_a, defined_b = fa | va, fb | vb
    return bool(defined_a & defined_b or ua & defined_b or ub & defined_a or ia & vb or ib & va)


def _merge(into, names):
    for kept, more in zip(into, names):
        kept.update(more)


def name_clashes(members, text_of):
    """The members whose names meet an earlier member's (`_clash`): in one
    translation unit a second definition is an error, or, for a function of other
    parameters, an overload that can change a call."""
    seen, bad = (set(), set(), set(), set()), []
    for m in members:
        names = _names(text_of(m))
        if _clash(names, seen):
            bad.append(m)
        else:
            _merge(seen, names)
    return bad


def pack_lone(rels, text_of, support, batch, budget=0):
    """Packs files that could not stay in their batch into batches of their own, at
    most `batch` files each: no member calls another's support-named helper, no two
    define the same name, and none declares inside a function a name another
    defines at file level. Returns the packs, in order (first fit over the sorted
    files, so adding a file moves at most the files sorted after it)."""
    packs = []
    for rel in sorted(rels):
        text = text_of(rel)
        lines = text.count("\n")
        helpers = helpers_like_support(text, support)
        names = _names(text)
        for pack in packs:
            if len(pack["members"]) >= batch or _clash(names, pack["names"]):
                continue
            if budget and pack["lines"] + lines > budget:
                continue
            if any(calls(text, n) for n in pack["helpers"]):
                continue
            if any(calls(text_of(m), n) for m in pack["members"] for n in helpers):
                continue
            pack["members"].append(rel)
            pack["lines"] += lines
            _merge(pack["names"], names)
            pack["helpers"] |= helpers
            break
        else:
            packs.append({"members": [rel], "lines": lines, "names": tuple(set(n) for n in names),
                          "helpers": set(helpers)})
    return [p["members"] for p in packs]
