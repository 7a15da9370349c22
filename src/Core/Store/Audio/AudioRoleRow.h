#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oryn {

/// One role of the audio roles list: a built-in role, one of the user's custom roles
/// or a role clips of the timeline carry. `key` is the role as clips carry it (lower
/// case); mute and solo are the editor's role monitoring.
struct AudioRoleRow {
    QString key;
    QString name; ///< shown: the key with its first letter of each word in capitals
    QColor color;
    bool isBuiltIn = false;
    bool isCustom = false; ///< one of the user's roles (can be deleted)
    bool isMuted = false;
    bool isSoloed = false;
    int clipCount = 0; ///< sounding clips of the current timeline with this role
    std::optional<double> measuredLUFS; ///< integrated loudness from the last analysis

    bool operator==(const AudioRoleRow&) const = default;
};

} // namespace oryn
