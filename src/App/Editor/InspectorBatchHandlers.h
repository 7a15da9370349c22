#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorSession;
struct BatchInspectorCallbacks;
struct Clip;
struct PanelApplyContext;

/// Which inspector the window shows and the edits of the batch inspector.
///
/// Every handler does nothing without a current timeline and changes the
/// timeline only through the store. Delete is one undo step for all selected
/// clips; role and enable/disable make one step per clip, each computed on the
/// timeline the previous step left, so every selected clip ends with the value.
/// None of them shows a status message. Main thread only.
class InspectorBatchHandlers {
public:
    explicit InspectorBatchHandlers(EditorSession& session);

    /// True when two or more clips are selected and there is a current timeline.
    bool showsBatchInspector() const;
    /// The selected clips in all-clips order (primary storyline, then connected);
    /// ids that match no clip are skipped.
    QList<Clip> batchClips() const;

    /// One "Delete Clip" step for the whole selection, then an empty selection.
    void handleBatchDelete();
    /// "Assign Role: <Role>" per clip; an empty role is "Clear Role" and clears it.
    void handleBatchAssignRole(const QString& role);
    /// "Disable Clip" or "Enable Clip" per clip.
    void handleBatchDisable(bool disabled);

    // One value applied to every selected clip as one named undo step. An empty
    // selection or no timeline does nothing; a selected id that names no clip is
    // passed over. A value that is not a finite number changes nothing. A step is
    // recorded only when a clip changed.

    /// Exposure, contrast and saturation; each clip keeps the rest of its grade.
    /// "Batch Color Grade", then "Color grade applied to N clips." with N the number
    /// of selected ids.
    static void handleBatchColorGrade(const PanelApplyContext& context, double exposure, double contrast,
                                      double saturation);
    /// Only the volume changes: "Batch Volume".
    static void handleBatchVolume(const PanelApplyContext& context, double volume);
    /// "Batch Speed N%" with N the factor times 100 cut to an integer; each clip
    /// keeps its direction. A factor that is not positive changes nothing.
    static void handleBatchSpeed(const PanelApplyContext& context, double factor);
    /// "Batch Rating: N Stars", or "Batch Rating: cleared" for none.
    static void handleBatchRating(const PanelApplyContext& context, std::optional<qint64> rating);
    /// "Batch Color Label"; none clears the label.
    static void handleBatchColorLabel(const PanelApplyContext& context, const std::optional<QString>& label);

    /// The batch inspector's grade, volume, speed, rating and label bound to the
    /// handlers above over the session as it is when each fires (nothing once the
    /// session is gone); the other members are left to the inspector's defaults.
    static BatchInspectorCallbacks valueCallbacks(EditorSession& session);

private:
    EditorSession& m_session;
};

} // namespace oryn
