#pragma once

#include "Core/Engine/Analysis/StabilizationPassSource.h"

#include <QList>
#include <QObject>
#include <QString>

namespace oryn {

class BackgroundProgress;
class StabilizationPasses;

/// Shows on the analysis strip the stabilisation passes the viewer started
/// (a stabilised clip played before its camera motion was measured): "Stabilizing
/// <file name>…" and its progress, one pass at a time while nothing else holds the
/// strip. The strip's Stop cancels the pass it shows; the clip is then drawn as it is.
///
/// Main thread only; lives as long as both it links.
class StabilizationStrip : public QObject {
    Q_OBJECT
public:
    StabilizationStrip(StabilizationPasses& passes, BackgroundProgress& progress, QObject* parent = nullptr);

    /// The strip's text for a pass over `filePath`.
    static QString labelFor(const QString& filePath);

private:
    struct Pass {
        StabilizationPassSource source;
        double progress = 0;
    };
    void onStarted(const StabilizationPassSource& source);
    void onProgressed(const StabilizationPassSource& source, double fraction);
    void onEnded(const StabilizationPassSource& source);
    void onStripChanged();
    /// Puts the first waiting pass on the strip when it is free.
    void showNext();
    qsizetype indexOf(const StabilizationPassSource& source) const;

    StabilizationPasses& m_passes;
    BackgroundProgress& m_progress;
    QList<Pass> m_passesRunning;
    /// Index into m_passesRunning of the pass on the strip; -1 for none.
    qsizetype m_shown = -1;
    quint64 m_run = 0;
    bool m_changingStrip = false;
};

} // namespace oryn
