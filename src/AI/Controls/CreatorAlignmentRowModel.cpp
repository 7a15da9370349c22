#include "AI/Controls/CreatorAlignmentRowModel.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Core/Learning/StyleMatchSnapshot.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

BenchmarkChip BenchmarkChip::make(const QString& label, double editValue, double targetValue, const QString& unit,
                                  bool higherIsBetter)
{
    const double diff = targetValue - editValue;
    const char* format = std::fabs(diff) < 1 ? "%.1f" : "%.0f";
    BenchmarkChip chip;
    chip.label = label;
    chip.editText = QString::asprintf(format, editValue) + unit;
    chip.targetText = QString::asprintf(format, targetValue) + unit;
    if (std::fabs(diff) < 0.15 * std::fabs(targetValue))
        chip.color = ZODColor::accent();
    else if (diff > 0)
        chip.color = higherIsBetter ? ZODColor::warning() : ZODColor::textSecondary();
    else
        chip.color = higherIsBetter ? ZODColor::textSecondary() : ZODColor::warning();
    chip.icon = diff > 1 ? u"arrow.up"_s : diff < -1 ? u"arrow.down"_s : u"checkmark"_s;
    return chip;
}

std::optional<double> CreatorAlignmentRowModel::previousScore(const QList<StyleMatchSnapshot>& history,
                                                              const QString& profileID)
{
    if (history.size() < 2)
        return std::nullopt;
    const StyleMatchSnapshot& previous = history.at(history.size() - 2);
    if (previous.closestCreatorId != profileID)
        return std::nullopt;
    return previous.matchScore;
}

QString CreatorAlignmentRowModel::displayNameOf(const QString& channelName)
{
    QString name = channelName;
    name.remove(u" Style"_s, Qt::CaseSensitive);
    name.remove(u" Productions"_s, Qt::CaseSensitive);
    return name;
}

CreatorAlignmentRowModel CreatorAlignmentRowModel::make(const ChannelStyleProfile& profile, double score, int rank,
                                                        const QList<StyleMatchSnapshot>& history,
                                                        const StyleDNAMetrics& metrics)
{
    CreatorAlignmentRowModel row;
    row.displayName = displayNameOf(profile.channelName);
    row.rankText = QString::number(rank);
    row.percent = percentText(score);
    row.barFill = std::isnan(score) ? 0.0 : std::clamp(score, 0.0, 1.0);
    if (const auto previous = previousScore(history, profile.id)) {
        const double delta = score - *previous;
        if (delta > 0.02)
            row.trendSymbol = u"arrow.up"_s, row.trendColor = ZODColor::accent();
        else if (delta < -0.02)
            row.trendSymbol = u"arrow.down"_s, row.trendColor = ZODColor::destructive();
        else
            row.trendSymbol = u"minus"_s, row.trendColor = ZODColor::textDisabled();
    }
    const double cpmTarget = profile.avgCutLengthSecs > 0 ? 60 / profile.avgCutLengthSecs : 30;
    row.chips = {
        BenchmarkChip::make(u"CPM"_s, metrics.pacing * 120, cpmTarget, QString(), true),
        BenchmarkChip::make(u"LUFS"_s, -(metrics.loudness * 18 + 8), profile.loudnessTargetDB, u"dB"_s, false),
        BenchmarkChip::make(u"B-Roll"_s, metrics.bRoll * 100, std::min(profile.bRollFrequency / 30, 0.8) * 100, u"%"_s,
                            true),
    };
    return row;
}

} // namespace oryn
