#pragma once

#include "Core/Store/Inspector/ClipColorSession.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// Each clip's LUT stack, secondaries and colour versions for as long as the
/// editor runs, so they outlive the inspector (which is rebuilt on every change of
/// selection) and come back when the clip is selected again.
///
/// Saving a version captures the clip's grade as the document holds it (the seven
/// light values and the white balance) with copies of the stack and secondaries;
/// restoring one puts that grade back into the clip as one undo step "Restore
/// Color Version" and the stack and secondaries back into the session. A version
/// of a clip that is no longer in the timeline changes nothing.
///
/// Main thread only; one per editor store.
class ClipColorSessionStore : public QObject {
    Q_OBJECT
public:
    static ClipColorSessionStore& of(EditorStore& store);

    /// The clip's session (the empty one for a clip never edited here).
    ClipColorSession session(const QString& clipID) const;
    /// Appends a slot holding `lut`: a new slot id, on, at the LUT's own intensity.
    void addLUT(const QString& clipID, const ColorLUT& lut);
    void setLUTStack(const QString& clipID, const LUTStack& stack);
    void setSecondaries(const QString& clipID, const QList<SecondaryColorCorrection>& secondaries);
    /// "Version N" (N one more than the versions saved so far) of the clip's grade,
    /// made the active one; nothing when the clip is not in the current timeline.
    std::optional<ColorVersion> saveVersion(const QString& clipID);
    /// Brings the version back; false when the clip or the version is unknown.
    bool restoreVersion(const QString& clipID, const QString& versionID);

Q_SIGNALS:
    /// The session of `clipID` changed.
    void changed(const QString& clipID);

private:
    explicit ClipColorSessionStore(EditorStore& store);
    void update(const QString& clipID, ClipColorSession session);

    EditorStore& m_store;
    QHash<QString, ClipColorSession> m_sessions;
};

} // namespace oryn
