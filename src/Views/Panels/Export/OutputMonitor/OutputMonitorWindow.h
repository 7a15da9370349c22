#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPainter;

namespace oryn {

class OutputMonitorModel;
class PlaybackEngine;
class TimelinePlayerCache;
class ViewerPlayer;

/// The output monitor's full-screen picture: the program at the playhead, drawn
/// by a player of its own at the screen's size (the viewer keeps playing the
/// sound), flipped, brightened or darkened and overlaid as the model says. The
/// scopes overlay is a luma waveform of the picture as it comes from the player
/// (before flip and brightness: the signal, not its display).
class OutputMonitorWindow : public QWidget {
    Q_OBJECT
public:
    OutputMonitorWindow(OutputMonitorModel& model, PlaybackEngine& engine, TimelinePlayerCache& pictures,
                        QWidget* parent = nullptr);
    ~OutputMonitorWindow() override;

    /// The picture drawn last; null before the first.
    const QImage& picture() const;

    /// The player drawing this window's picture.
    ViewerPlayer& player() const { return *m_player; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followPictures();
    void paintScopes(QPainter& p);

    OutputMonitorModel& m_model;
    PlaybackEngine& m_engine;
    QPointer<TimelinePlayerCache> m_pictures;
    std::unique_ptr<ViewerPlayer> m_player;
    double m_frameRate = 30;
};

/// Shows the output monitor's window on the chosen screen while the output is on
/// (with "Send to All Displays", one on every screen), for one editor session (it
/// lives as long as the session).
class OutputMonitorController : public QObject {
    Q_OBJECT
public:
    OutputMonitorController(OutputMonitorModel& model, PlaybackEngine& engine, TimelinePlayerCache& pictures,
                            QObject* session);
    ~OutputMonitorController() override;

    /// The session's controller, made on first use.
    static OutputMonitorController& of(QObject& session, PlaybackEngine& engine, TimelinePlayerCache& pictures);
    /// The window on the chosen screen while the output is on; null while it is off.
    OutputMonitorWindow* window() const;
    /// Every window shown, one per screen.
    QList<OutputMonitorWindow*> windows() const;

private:
    void sync();

    OutputMonitorModel& m_model;
    PlaybackEngine& m_engine;
    TimelinePlayerCache& m_pictures;
    /// By screen name.
    QMap<QString, QPointer<OutputMonitorWindow>> m_windows;
};

} // namespace oryn
