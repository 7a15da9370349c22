#include "App/Editor/StabilizationStrip.h"

#include "App/Editor/BackgroundProgress.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"

#include <QFileInfo>

namespace oryn {

StabilizationStrip::StabilizationStrip(StabilizationPasses& passes, BackgroundProgress& progress, QObject* parent)
    : QObject(parent)
    , m_passes(passes)
    , m_progress(progress)
{
    connect(&passes, &StabilizationPasses::requestStarted, this, &StabilizationStrip::onStarted);
    connect(&passes, &StabilizationPasses::requestProgressed, this, &StabilizationStrip::onProgressed);
    connect(&passes, &StabilizationPasses::requestEnded, this, &StabilizationStrip::onEnded);
    connect(&progress, &BackgroundProgress::analysisChanged, this, &StabilizationStrip::onStripChanged);
}

QString StabilizationStrip::labelFor(const QString& filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    return QStringLiteral("Stabilizing %1\u2026").arg(name.isEmpty() ? QStringLiteral("clip") : name);
}

qsizetype StabilizationStrip::indexOf(const StabilizationPassSource& source) const
{
    for (qsizetype i = 0; i < m_passesRunning.size(); ++i)
        if (m_passesRunning[i].source == source)
            return i;
    return -1;
}

void StabilizationStrip::onStarted(const StabilizationPassSource& source)
{
    if (indexOf(source) < 0)
        m_passesRunning.append({source, 0});
    showNext();
}

void StabilizationStrip::onProgressed(const StabilizationPassSource& source, double fraction)
{
    const qsizetype i = indexOf(source);
    if (i < 0)
        return;
    m_passesRunning[i].progress = fraction;
    if (i == m_shown) {
        m_changingStrip = true;
        m_progress.setAnalysisProgress(fraction);
        m_changingStrip = false;
    }
}

void StabilizationStrip::onEnded(const StabilizationPassSource& source)
{
    const qsizetype i = indexOf(source);
    if (i < 0)
        return;
    m_passesRunning.removeAt(i);
    if (i == m_shown) {
        m_shown = -1;
        m_changingStrip = true;
        m_progress.endAnalysis(m_run);
        m_changingStrip = false;
    } else if (m_shown > i) {
        --m_shown;
    }
    showNext();
}

void StabilizationStrip::onStripChanged()
{
    if (m_changingStrip)
        return;
    if (m_shown >= 0 && (!m_progress.analysisRunning() || m_progress.analysisRun() != m_run)) {
        const StabilizationPassSource source = m_passesRunning[m_shown].source;
        const bool stopped = !m_progress.analysisRunning() && m_progress.endedAnalysisRun() == m_run;
        m_shown = -1;
        // The strip's Stop on this pass: it ends, and its requestEnded takes it off the list.
        if (stopped)
            m_passes.cancel(source);
        return;
    }
    showNext();
}

void StabilizationStrip::showNext()
{
    if (m_shown >= 0 || m_progress.analysisRunning())
        return;
    for (qsizetype i = 0; i < m_passesRunning.size(); ++i) {
        if (m_passes.isStopped(m_passesRunning[i].source))
            continue;
        m_shown = i;
        m_changingStrip = true;
        m_progress.startAnalysis(labelFor(m_passesRunning[i].source.filePath));
        m_run = m_progress.analysisRun();
        m_progress.setAnalysisProgress(m_passesRunning[i].progress);
        m_changingStrip = false;
        return;
    }
}

} // namespace oryn
