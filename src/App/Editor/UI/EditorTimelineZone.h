#pragma once

#include <QWidget>

namespace oryn {

class EditorSession;
class SyncCoalescer;
class TimelineCanvasView;

/// The lower zone of the editor window, exactly `timelineHeight` high and the
/// width the window hands it. It embeds the timeline canvas over the session's
/// store, caches and transport; this is the one place the window builds its
/// timeline view, so a fuller timeline panel replaces it here alone.
class EditorTimelineZone : public QWidget {
    Q_OBJECT
public:
    explicit EditorTimelineZone(EditorSession& session, QWidget* parent = nullptr);
    TimelineCanvasView* canvas() const { return m_canvas; }

private:
    void sync();

    EditorSession& m_session;
    TimelineCanvasView* m_canvas = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
