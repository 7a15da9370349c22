#pragma once

#include <QObject>

namespace oryn {

class EditorSession;

/// Insertions at the playhead or into the marked range: a cross dissolve on the cut
/// nearest the playhead, an adjustment layer above the storyline, a hold frame in
/// the storyline and the browser's asset fitted to the in/out range. Each is one
/// undo step.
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
    /// Inserts a one-second hold frame (a gap of speed 0, which freezes the picture
    /// there) into the storyline at the playhead, moving later clips by its length.
    void insertHoldFrameAtPlayhead();
    /// Places the browser's selected asset into the in/out range at the speed that
    /// makes all of it fill the range, replacing the storyline clips it touches, and
    /// selects it.
    void fitToFillIORange();

private:
    EditorSession& m_session;
};

} // namespace oryn
