#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class ClipList;

/// One of the four story phases of the narrative arc card.
struct NarrativeArcPhase {
    QString id;
    QString label;
    QString fullName;
    double score = 0;
    std::optional<QString> coachTip;
    QColor color;
    bool operator==(const NarrativeArcPhase&) const = default;
};

/// The narrative arc card: the timeline cut into Hook, Rising, Peak and CTA, each
/// scored from 0 to 1 by cut density, B-roll share and a closing title card.
namespace NarrativeArc {

/// Always four phases; the placeholders when there is no video or no length.
QList<NarrativeArcPhase> computePhases(const ClipList& clips, double fps, double targetCPM);
QList<NarrativeArcPhase> placeholderPhases();
/// The lowest score; the earliest phase on a tie.
qsizetype weakestPhase(const QList<NarrativeArcPhase>& phases);
QColor colorFor(double score);

} // namespace NarrativeArc

} // namespace oryn
