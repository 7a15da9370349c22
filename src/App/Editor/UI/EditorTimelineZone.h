#pragma once

#include <QWidget>

namespace oryn {

class EditorSession;
class ORYNAICommandBar;
class ORYNTimelinePanel;
class SyncCoalescer;
class TimelineCanvasView;

/// The lower zone of the editor window, exactly `timelineHeight` high and the
/// width the window hands it. It holds the AI command bar on top and, below it,
/// the timeline panel (header, gutter, canvas, minimap) over the session's store,
/// caches and transport, and keeps the panel's view options in step with the
/// window state. The bar's row is part of the zone's height, so it costs the
/// zones above nothing.
class EditorTimelineZone : public QWidget {
    Q_OBJECT
public:
    explicit EditorTimelineZone(EditorSession& session, QWidget* parent = nullptr);
    TimelineCanvasView* canvas() const;
    ORYNTimelinePanel* panel() const { return m_panel; }
    ORYNAICommandBar* commandBar() const { return m_commandBar; }
    /// Puts the precision editor above the timeline panel (taken over); it shows
    /// while `showPrecisionEditor` is set and then adds its height to the zone.
    void setPrecisionEditor(QWidget* editor);
    QWidget* precisionEditor() const { return m_precision; }
    /// While the window around the zone is still being filled, its later steps may
    /// change the canvas's width after it was first drawn: a project that opened
    /// early is fitted again at each width until filling() is set false.
    void setFilling(bool filling);
    /// Takes the window's state now (its height among it), not at the next turn.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Fits the whole timeline into the canvas's width.
    void fitWholeTimeline();

    EditorSession& m_session;
    ORYNAICommandBar* m_commandBar = nullptr;
    ORYNTimelinePanel* m_panel = nullptr;
    QWidget* m_precision = nullptr;
    SyncCoalescer* m_sync = nullptr;
    bool m_drawn = false;
    bool m_fitUntilDrawn = false;
    bool m_filling = false;
};

} // namespace oryn
