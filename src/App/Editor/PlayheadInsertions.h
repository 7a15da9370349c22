#pragma once

#include <QObject>

namespace oryn {

class EditorSession;

/// Insertions at the playhead: a cross dissolve on the cut nearest the playhead
/// and an adjustment layer above the storyline. Each is one undo step.
///
/// Main thread only; the session must outlive them.
class PlayheadInsertions : public QObject {
    Q_OBJECT
public:
    explicit PlayheadInsertions(EditorSession& session, QObject* parent = nullptr);

    /// Sets a cross dissolve ("crossfade", centred) as the outgoing transition of
    /// the storyline clip whose end is nearest the playhead: a second long at the
    /// timeline's rate, at most half of either clip.
    void addCrossDissolveAtPlayhead();
    /// Adds a five-second adjustment clip at the playhead on a lane above the
    /// connected clips, and selects it.
    void addAdjustmentLayerAtPlayhead();

private:
    EditorSession& m_session;
};

} // namespace oryn
