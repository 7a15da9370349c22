#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oryn {

class ClipList;

/// One zone of the retention card, with the risk that viewers leave there.
struct RetentionZone {
    enum class RiskLevel { low, medium, high };
    QString id;
    QString label;
    double startFrac = 0;
    double endFrac = 0;
    RiskLevel risk = RiskLevel::low;
    QString tip;
    bool operator==(const RetentionZone&) const = default;
};

/// The audience retention card: Hook, Rising, Peak and CTA rated by cut density,
/// B-roll presence and a closing title card.
namespace AudienceRetention {

/// The four zones; empty when the card draws nothing (no video, 5 s or less).
QList<RetentionZone> buildZones(const ClipList& clips, double fps);
/// The first zone with the highest risk.
qsizetype worstZone(const QList<RetentionZone>& zones);
QColor riskColor(RetentionZone::RiskLevel risk);
/// A zone segment's width on a strip `width` wide.
double segmentWidth(const RetentionZone& zone, double width);

} // namespace AudienceRetention

} // namespace oryn
