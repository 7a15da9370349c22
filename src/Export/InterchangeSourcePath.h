#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace oryn {

/// The local file that an asset's source location names, as an absolute path.
///
/// Accepted: "file:///abs/path", "file://localhost/abs/path", "file:/abs/path" and a
/// bare "/abs/path", percent-decoded ("My%20Clip" gives "My Clip"; text that does
/// not decode is kept as written) and cleaned of "." and ".." segments. Anything
/// else gives none: other schemes (http:, concat:, ...), other hosts, relative
/// paths and paths holding a NUL character. Documents come from outside, so a
/// source must never steer the media layer to a network or a pseudo-protocol.
std::optional<QString> localPathFromSource(QStringView source);

/// A relative source ("2997fps.mov", "Media/a%20b.mov") as a file in the
/// document's folder `folder` (absolute). Refused, as none: an empty folder, a
/// source with a scheme or an absolute path, a "." or ".." segment (a document
/// may name files beside it and below, never climb out of its folder), an empty
/// segment, a NUL character, an escape that does not decode, or a link (in the
/// path or at its end) that leads out of the folder.
std::optional<QString> localPathFromRelativeSource(QStringView source, const QString& folder);

} // namespace oryn
