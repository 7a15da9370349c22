#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The file name a save panel proposes, made from text the user or a document
/// gave (a project's name, a marker's, a preset's): always one name inside the
/// folder the panel shows, never a path.
///
/// - "/" and "\" become "-"; a run of dots becomes one dot, so no ".." is left;
/// - line breaks, tabs and spaces of every kind become one space; every other
///   character a label would escape (control, format and bidi characters, what
///   draws nothing: ShownText's rules) is removed;
/// - leading dots and spaces go (no hidden file), and trailing spaces;
/// - the name is cut, at a character's edge, to 255 bytes, keeping the extension;
/// - an empty result is the fallback name.
namespace ProposedFileName {

/// The most bytes a file name holds on the common file systems.
inline constexpr qsizetype kMaxBytes = 255;

/// `name` (which may end in an extension) made into a proposed file name.
QString of(const QString& name, const QString& fallback = QStringLiteral("Untitled"));
/// `base` + "." + `extension`, each made fit; the base gives way to keep the extension.
QString withExtension(const QString& base, const QString& extension,
                      const QString& fallback = QStringLiteral("Untitled"));
/// What keeps `name` from being a proposed file name as of() makes them; none when it is one.
std::optional<QString> problem(const QString& name);

} // namespace ProposedFileName

} // namespace oryn
