#pragma once

#include "Creator/DashboardFeatureCard.h"

#include <QList>
#include <QString>

namespace oryn {

/// What the Creator OS home screen counts: pending approvals and the AI plan's
/// cards by status (rejected cards count only towards the total).
struct CreatorOSCounts {
    qint64 pendingApprovals = 0;
    qint64 planTotal = 0;
    qint64 planApproved = 0; ///< approved or applied
    qint64 planPending = 0;
};

/// The Creator OS home screen's rules, apart from any widget: its feature
/// catalogue, which tiles open the Brief Lab, and the texts that follow the counts.
namespace CreatorOSHome {

/// The project key the home screen saves its briefs under.
inline constexpr const char* kBriefProjectID = "dashboard";
/// When the screen was opened for a card: the feature section scrolls to the top
/// after this long, and the card's highlight is cleared after the second delay.
inline constexpr qint64 kScrollDelayMs = 250;
inline constexpr qint64 kHighlightClearMs = 1800;

/// The ten feature cards, in order; the plan room card follows the plan counts.
QList<DashboardFeatureCard> featureCards(const CreatorOSCounts& counts);
/// Whether tapping the card opens the Brief Lab (every available card does).
bool opensBriefLab(const QString& cardID);

/// "Approval queue — N pending".
QString bellTooltip(qint64 pendingApprovals);
/// "N action(s) require your approval".
QString approvalTitle(qint64 pendingApprovals);
/// "No active plan" or "Plan: A/T approved".
QString planTitle(const CreatorOSCounts& counts);
/// The line under the plan title.
QString planDetail(const CreatorOSCounts& counts);

} // namespace CreatorOSHome

} // namespace oryn
