#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

class EditorSession;

/// The clip menu's "Detect Scene Cuts…": finds the hard cuts in a video clip's
/// media file and marks those inside the part of the file the clip uses, as one
/// AI-generated undo step.
///
/// The file is read by the scene detection engine on its worker; the viewer's
/// analysis strip shows the run meanwhile, and its Stop cancels the run and drops
/// its result. The markers go onto the timeline as it is when the run ends, at the
/// clip's place then. One run at a time: a new one replaces a running one.
///
/// Main thread only; the session must outlive the handlers.
class SceneCutHandlers : public QObject {
    Q_OBJECT
public:
    /// The analysis strip's text while cuts are detected.
    static QString detectingLabel();

    explicit SceneCutHandlers(EditorSession& session, QObject* parent = nullptr);
    ~SceneCutHandlers() override;

    /// Starts detection on the clip with `clipID`, or says why it cannot.
    void detectSceneCuts(const QString& clipID);
    /// Waits until no delivery of a run is pending (for shutdown).
    void waitForRuns();

Q_SIGNALS:
    /// A run ended: markers added, nothing found, stopped, or refused.
    void detectionFinished();

private:
    void onAnalysisChanged();
    void finish();

    EditorSession& m_session;
    std::function<void()> m_cancel;
    QFuture<void> m_delivery;
    quint64 m_generation = 0;
    bool m_ownsStrip = false;
};

} // namespace oryn
