/*
 * Keeps the state behind three background displays: one labelled analysis run, tracking fractions
 * per clip and proxy fractions per asset. The setters compare with what is stored first, return
 * silently when nothing would change, and otherwise store and emit the one signal of that kind.
 * Analysis runs are numbered, so work that finishes late can end its own run without touching a
 * newer one.
 */
#include "App/Editor/BackgroundProgress.h"

namespace oryn {

void BackgroundProgress::startAnalysis(const QString& label)
{
    // A repeated start with the same label still at 0 keeps the current run number; any other
    // start takes the next one.
    if (m_analysisRunning && m_analysisLabel == label && m_analysisProgress == 0)
        return;
    m_analysisRunning = true;
    m_analysisLabel = label;
    m_analysisProgress = 0;
    ++m_run;
    Q_EMIT analysisChanged();
}

void BackgroundProgress::setAnalysisProgress(double fraction)
{
    if (!m_analysisRunning || m_analysisProgress == fraction)
        return;
    m_analysisProgress = fraction;
    Q_EMIT analysisChanged();
}

void BackgroundProgress::endAnalysis()
{
    if (!m_analysisRunning && m_analysisLabel.isEmpty() && m_analysisProgress == 0)
        return;
    // Noted before the signal, so a listener that reads endedAnalysisRun() finds the run just
    // hidden.
    if (m_analysisRunning)
        m_endedRun = m_run;
    m_analysisRunning = false;
    m_analysisLabel.clear();
    m_analysisProgress = 0;
    Q_EMIT analysisChanged();
}

void BackgroundProgress::endAnalysis(quint64 run)
{
    // If run 3 finishes after run 4 took the strip, m_run is 4 and nothing happens.
    if (m_analysisRunning && m_run == run)
        endAnalysis();
}

void BackgroundProgress::startTracking(const QString& clipID)
{
    // The default of -1 keeps a clip without a stored fraction from passing as one at 0.
    if (m_trackingClips.contains(clipID) && m_trackingProgress.value(clipID, -1) == 0)
        return;
    m_trackingClips.insert(clipID);
    m_trackingProgress.insert(clipID, 0.0);
    Q_EMIT trackingChanged();
}

void BackgroundProgress::setTrackingProgress(const QString& clipID, double fraction)
{
    if (!m_trackingClips.contains(clipID) || m_trackingProgress.value(clipID) == fraction)
        return;
    m_trackingProgress.insert(clipID, fraction);
    Q_EMIT trackingChanged();
}

void BackgroundProgress::stopTracking(const QString& clipID)
{
    // Both containers are cleared before deciding on the signal, so they stay in step.
    const bool removed = m_trackingClips.remove(clipID);
    if (m_trackingProgress.remove(clipID) > 0 || removed)
        Q_EMIT trackingChanged();
}

void BackgroundProgress::stopAllTracking()
{
    if (m_trackingClips.isEmpty() && m_trackingProgress.isEmpty())
        return;
    m_trackingClips.clear();
    m_trackingProgress.clear();
    Q_EMIT trackingChanged();
}

void BackgroundProgress::setProxyProgress(const QString& assetID, double fraction)
{
    // Looked up by iterator so that a first fraction of 0 still counts as a change.
    const auto it = m_proxyProgress.constFind(assetID);
    if (it != m_proxyProgress.cend() && *it == fraction)
        return;
    m_proxyProgress.insert(assetID, fraction);
    Q_EMIT proxyProgressChanged();
}

void BackgroundProgress::clearProxyProgress(const QString& assetID)
{
    if (m_proxyProgress.remove(assetID) > 0)
        Q_EMIT proxyProgressChanged();
}

} // namespace oryn
