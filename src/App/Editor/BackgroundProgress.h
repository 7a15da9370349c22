#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

namespace oryn {

/// What the editor window shows of work that runs in the background: the analysis
/// strip of the viewer and toolbar, object tracking per clip and proxy generation
/// per asset. Kept apart from the window's view state so that a progress tick only
/// wakes whoever shows that kind of work: each kind has its own notice, and a
/// setter that changes nothing says nothing.
///
/// Main thread only.
class BackgroundProgress : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // ---- the analysis strip (one labelled run at a time)

    bool analysisRunning() const { return m_analysisRunning; }
    const QString& analysisLabel() const { return m_analysisLabel; }
    /// From 0 to 1.
    double analysisProgress() const { return m_analysisProgress; }
    /// Shows the strip with `label` at 0.
    void startAnalysis(const QString& label);
    /// Moves the strip; nothing while no analysis runs.
    void setAnalysisProgress(double fraction);
    /// Hides the strip (the viewer's Stop does this, and whoever runs the work watches for it).
    void endAnalysis();
    /// Names the run the strip shows: each startAnalysis() that changes it begins a
    /// new one (0 before any).
    quint64 analysisRun() const { return m_run; }
    /// The run the last endAnalysis() hid, so work can tell its own Stop from the
    /// end of someone else's run.
    quint64 endedAnalysisRun() const { return m_endedRun; }
    /// Hides the strip only while it still shows `run`: work that finishes after a
    /// newer run took the strip leaves that run alone.
    void endAnalysis(quint64 run);

    // ---- object tracking, by clip id

    /// Clips whose tracking runs. Taking one out (stopTracking) drops that run's result.
    const QSet<QString>& trackingClips() const { return m_trackingClips; }
    bool isTracking(const QString& clipID) const { return m_trackingClips.contains(clipID); }
    /// How far each run is, from 0 to 1.
    const QMap<QString, double>& trackingProgress() const { return m_trackingProgress; }
    void startTracking(const QString& clipID);
    /// Ignored for a clip that is not being tracked.
    void setTrackingProgress(const QString& clipID, double fraction);
    void stopTracking(const QString& clipID);
    void stopAllTracking();

    // ---- proxies being made, by asset id

    const QMap<QString, double>& proxyProgress() const { return m_proxyProgress; }
    void setProxyProgress(const QString& assetID, double fraction);
    void clearProxyProgress(const QString& assetID);

Q_SIGNALS:
    void analysisChanged();
    void trackingChanged();
    void proxyProgressChanged();

private:
    bool m_analysisRunning = false;
    QString m_analysisLabel;
    double m_analysisProgress = 0;
    quint64 m_run = 0;
    quint64 m_endedRun = 0;
    QSet<QString> m_trackingClips;
    QMap<QString, double> m_trackingProgress;
    QMap<QString, double> m_proxyProgress;
};

} // namespace oryn
