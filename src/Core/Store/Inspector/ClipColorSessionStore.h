#pragma once

#include "Core/Store/AdvancedColorState.h"
#include "Core/Store/Inspector/ClipColorSession.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// Each clip's colour versions for as long as the editor runs, beside the clip's
/// LUT stack and secondaries, which the clip itself holds (its
/// "advanced_color_grade" effect), so the picture draws them and they come back
/// whenever the clip is selected again.
///
/// Saving a version captures the clip's grade as the document holds it (the seven
/// light values and the white balance) with copies of its stack and secondaries;
/// restoring one puts all of that back into the clip as one undo step "Restore
/// Color Version". A version of a clip that is no longer in the timeline changes
/// nothing.
///
/// Main thread only; one per editor store.
class ClipColorSessionStore : public QObject {
    Q_OBJECT
public:
    static ClipColorSessionStore& of(EditorStore& store);

    /// The clip's session: its stored stack and secondaries (empty for a clip not in
    /// the current timeline) and the versions saved here.
    ClipColorSession session(const QString& clipID) const;
    /// Appends a slot holding `lut` (a new slot id, on, at the LUT's own intensity)
    /// to the clip's stack, as one step "Add LUT: " + the LUT's name.
    void addLUT(const QString& clipID, const ColorLUT& lut);
    /// Each replaces that part of the clip's state as one step "Advanced Color".
    void setLUTStack(const QString& clipID, const LUTStack& stack);
    void setSecondaries(const QString& clipID, const QList<SecondaryColorCorrection>& secondaries);
    /// "Version N" (N one more than the versions saved so far) of the clip's grade,
    /// made the active one; nothing when the clip is not in the current timeline.
    std::optional<ColorVersion> saveVersion(const QString& clipID);
    /// Brings the version back; false when the clip or the version is unknown.
    bool restoreVersion(const QString& clipID, const QString& versionID);

Q_SIGNALS:
    /// The versions of `clipID` changed (its stack and secondaries change with the
    /// document: follow the store's timeline).
    void changed(const QString& clipID);

private:
    /// The versions saved for one clip.
    struct SavedVersions {
        QList<ColorVersion> versions;
        std::optional<QString> active;
        bool operator==(const SavedVersions&) const = default;
    };

    explicit ClipColorSessionStore(EditorStore& store);
    void update(const QString& clipID, SavedVersions saved);
    /// Writes `state` into the clip as one step `name`; false when the clip is gone.
    bool write(const QString& clipID, const AdvancedColorState& state, const QString& name);

    EditorStore& m_store;
    QHash<QString, SavedVersions> m_versions;
};

} // namespace oryn
