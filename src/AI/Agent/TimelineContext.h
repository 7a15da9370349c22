#pragma once

#include <QString>

namespace oryn {

struct Timeline;

/// A one-line summary of the open timeline that goes with a typed command to the
/// language-model command service, so the model knows what it is editing.
struct TimelineContext {
    /// Clips of the primary storyline plus the connected clips.
    qint64 clipCount = 0;
    double durationSeconds = 0;
    bool hasAudio = false;
    bool hasVideo = false;
    /// The clips' semantic roles with their counts (`"dialogue"×3, "broll"×2`),
    /// "unassigned" when no clip has one, "none" without a timeline. Each role is
    /// quotedRole(); past kMaxRoles roles the rest are counted ("and 4 more").
    QString roleBreakdown = QStringLiteral("none");

    static constexpr qsizetype kMaxRoles = 12;
    static constexpr qsizetype kMaxRoleLength = 40;
    /// `role` as data for the model: its first kMaxRoleLength characters (an
    /// ellipsis marks a cut) in double quotes, with quotes, backslashes, line
    /// breaks and other control or format characters escaped.
    static QString quotedRole(const QString& role);

    /// The summary of `timeline`; none gives the empty summary with roles "none".
    static TimelineContext from(const Timeline* timeline);

    /// "Timeline has N clips, duration ~Ss. Audio: true, Video: false. Roles: …."
    /// A duration that is not a finite number within the integer range reads 0.
    QString description() const;

    bool operator==(const TimelineContext&) const = default;
};

} // namespace oryn
