#pragma once

#include <QList>
#include <QString>

namespace oryn {

class EditorSession;
struct Clip;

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

private:
    EditorSession& m_session;
};

} // namespace oryn
