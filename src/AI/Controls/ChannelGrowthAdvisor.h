#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oryn {

class ClipList;
struct AILearningEvent;
struct ChannelStyleProfile;
struct StyleDNAMetrics;

/// One tip of the channel growth advisor.
struct ChannelGrowthTip {
    QString id;
    QString icon;
    QString headline;
    QString detail;
    int priority = 2;
    bool operator==(const ChannelGrowthTip&) const = default;

    static QColor priorityColor(int priority);
};

/// The channel growth advisor: up to six tips from the cut, its style, the
/// closest curated creator and the user's accept record, urgent ones first.
namespace ChannelGrowthAdvisor {

/// Sorted by priority (stable); the block shows the first four. Empty for a
/// timeline that cannot be measured.
QList<ChannelGrowthTip> buildTips(const ClipList& clips, double fps, const StyleDNAMetrics& metrics,
                                  const QList<AILearningEvent>& events, const QList<ChannelStyleProfile>& curated);

} // namespace ChannelGrowthAdvisor

} // namespace oryn
