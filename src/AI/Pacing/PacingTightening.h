#pragma once

#include <QList>
#include <QString>

namespace oryn {

class EditorStore;

/// "Tighten pacing": the two longest clips of the storyline (gaps aside, equal
/// lengths in storyline order) lose a tenth of their length at their end, with
/// ripple, but never below half a second; a clip already at or under that floor
/// keeps its length. All of it is one undo step, "Tighten Pacing"; nothing changes
/// and no step is recorded when no clip can be shortened.
struct PacingTightening {
    struct TightenedClips {
        /// The two longest clips (fewer when the storyline has fewer).
        QList<QString> candidates;
        /// Those that were shortened.
        QList<QString> trimmed;
    };

    static inline const QString kStepName = QStringLiteral("Tighten Pacing");

    static TightenedClips tighten(EditorStore& store);
};

} // namespace oryn
