#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct ChannelStyleProfile;
struct StyleDNAMetrics;
struct StyleMatchSnapshot;

/// One benchmark chip of a creator alignment row: the cut's value, an arrow
/// towards the creator's target, and the target.
struct BenchmarkChip {
    QString label;
    QString editText;
    QString targetText;
    QString icon;
    QColor color;

    static BenchmarkChip make(const QString& label, double editValue, double targetValue, const QString& unit,
                              bool higherIsBetter);
};

/// What one row of the creator ranking shows.
struct CreatorAlignmentRowModel {
    QString displayName;
    QString rankText;
    QString percent;
    /// 0…1 share of the match bar.
    double barFill = 0;
    /// Trend arrow, when the previous snapshot's closest creator is this one.
    std::optional<QString> trendSymbol;
    QColor trendColor;
    QList<BenchmarkChip> chips;

    static CreatorAlignmentRowModel make(const ChannelStyleProfile& profile, double score, int rank,
                                         const QList<StyleMatchSnapshot>& history, const StyleDNAMetrics& metrics);
    /// The last-but-one snapshot's score when it named this creator.
    static std::optional<double> previousScore(const QList<StyleMatchSnapshot>& history, const QString& profileID);
    /// The channel name without " Style" and " Productions".
    static QString displayNameOf(const QString& channelName);
};

} // namespace oryn
