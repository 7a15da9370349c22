#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One timeline checkpoint the user saved under a name; identified by its file.
struct NamedVersion {
    /// Absolute path of the version's timeline file.
    QString url;
    /// The name the user gave, or the file's base name when its sidecar is unusable.
    QString name;
    /// The timeline file's modification time.
    QDateTime savedAt;
    Timeline timeline;
};

} // namespace oryn
