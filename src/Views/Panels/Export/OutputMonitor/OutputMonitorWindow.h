#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace oryn {

class OutputMonitorModel;
class PlaybackEngine;
class TimelinePlayerCache;
class ViewerPlayer;

/// The output monitor's full-screen picture: the program at the playhead, drawn
/// by a player of its own at the screen's size (the viewer keeps playing the
/// sound), flipped, brightened or darkened and overlaid as the model says.
class OutputMonitorWindow : public QWidget {
    Q_OBJECT
public:
    OutputMonitorWindow(OutputMonitorModel& model, PlaybackEngine& engine, TimelinePlayerCache& pictures,
                        QWidget* parent = nullptr);
    ~OutputMonitorWindow() override;

    /// The picture drawn last; null before the first.
    const QImage& picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followPictures();

    OutputMonitorModel& m_model;
    PlaybackEngine& m_engine;
    QPointer<TimelinePlayerCache> m_pictures;
    std::unique_ptr<ViewerPlayer> m_player;
    double m_frameRate = 30;
};

/// Shows the output monitor's window on the chosen screen while the output is on,
/// for one editor session (it lives as long as the session).
class OutputMonitorController : public QObject {
    Q_OBJECT
public:
    OutputMonitorController(OutputMonitorModel& model, PlaybackEngine& engine, TimelinePlayerCache& pictures,
                            QObject* session);
    ~OutputMonitorController() override;

    /// The session's controller, made on first use.
    static OutputMonitorController& of(QObject& session, PlaybackEngine& engine, TimelinePlayerCache& pictures);
    /// The window while the output is on; null while it is off.
    OutputMonitorWindow* window() const { return m_window; }

private:
    void sync();

    OutputMonitorModel& m_model;
    PlaybackEngine& m_engine;
    TimelinePlayerCache& m_pictures;
    QPointer<OutputMonitorWindow> m_window;
};

} // namespace oryn
