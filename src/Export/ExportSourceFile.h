#pragma once

#include <QString>

namespace oryn {

/// A file the timeline plays, which no export may replace: the media of a clip or
/// the proxy made for it, with the clip named the way the user knows it.
struct ExportSourceFile {
    enum class Role { media, proxy };

    QString path;
    QString clipName;
    Role role = Role::media;

    bool operator==(const ExportSourceFile&) const = default;
};

} // namespace oryn
