#pragma once

#include <QList>
#include <QString>

namespace oryn {

struct ChannelStyleProfile;
struct StyleDNAMetrics;

/// One step of a creator coaching plan.
struct CreatorCoachStep {
    QString icon;
    QString message;
    int priority = 1;
    bool operator==(const CreatorCoachStep&) const = default;
};

/// The coaching plan towards one curated creator: up to five steps (pacing,
/// loudness, B-roll, colour, hook), each the library's first tip for that metric
/// or, without one, a sentence made from the measured numbers; most urgent first.
struct CreatorCoachingPlanModel {
    QString header;
    QList<CreatorCoachStep> steps;

    static CreatorCoachingPlanModel build(const ChannelStyleProfile& profile, const StyleDNAMetrics& metrics);
    /// The shown steps: the first four.
    QList<CreatorCoachStep> shownSteps() const { return steps.mid(0, 4); }
};

} // namespace oryn
