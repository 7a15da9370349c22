#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/Learning/LearningModule.h"
#include "Core/Learning/LearningThresholds.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace oryn {

class ClipList;
class EditorStore;
class LearningModuleStore;
class LocalCreatorStyleLibrary;
class UserStyleProfiler;

/// The stores the creator insight card reads; null members mean the shared
/// instances, except `editor`, which may stay null (no timeline: an empty chart).
struct CreatorInsightStores {
    EditorStore* editor = nullptr;
    LearningModuleStore* learning = nullptr;
    LocalCreatorStyleLibrary* library = nullptr;
    UserStyleProfiler* profiler = nullptr;
};

/// One caption or pill: its text and colour.
struct InsightLabel {
    QString text;
    QColor color;
    bool operator==(const InsightLabel&) const = default;
};

/// One bar row of the thresholds section.
struct InsightThresholdRow {
    QString label;
    double fraction = 0;
    QString valueLabel;
    QColor color;
    bool operator==(const InsightThresholdRow&) const = default;
};

/// One curated creator close to the effective thresholds, with its three pills.
struct InsightComparisonRow {
    ChannelStyleProfile profile;
    QList<InsightLabel> pills;
    bool operator==(const InsightComparisonRow&) const = default;
};

/// Everything the creator insight card draws, worked out from the stores.
struct CreatorInsightDrawing {
    LearningModule module;
    LearningThresholds thresholds;
    QString overrideLabel;
    QList<InsightLabel> stats;
    std::optional<ChannelStyleProfile> matchedProfile;
    QList<InsightThresholdRow> rows;
    double warmth = 0;
    /// Clips of the current timeline per band of ten cuts per minute; all zero
    /// without a timeline.
    QList<double> histogram;
    /// Where the target cut rate falls on the chart, 0…1 of its width.
    double targetPosition = 0;
    QList<InsightComparisonRow> comparison;
    bool showsYourStyle = false;
    qint64 acceptedCount = 0;
    std::optional<ChannelStyleProfile> yourStyle;
    bool operator==(const CreatorInsightDrawing&) const = default;
};

/// The data behind the creator insight card: the effective thresholds and the
/// active module, the cut-rate chart of the current timeline, the closest
/// curated creators and the user's learned style. Worked out again only after
/// a store published a change, at the next read. The card's one edit is
/// applyYourStyle(). Main thread only.
class CreatorInsightModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kHistogramBins = 12;
    static constexpr double kCutsPerMinutePerBin = 10;

    explicit CreatorInsightModel(CreatorInsightStores stores, QObject* parent = nullptr);

    const CreatorInsightDrawing& drawing() const;
    int computeCount() const { return m_computeCount; }

    /// Makes the user's learned style the threshold override, labelled "Your Style".
    void applyYourStyle();

    /// The card's stats captions: cuts per minute, music share, average cut.
    static QList<InsightLabel> statCaptions(const LearningThresholds& t);
    /// The six threshold bar rows, in order.
    static QList<InsightThresholdRow> thresholdRows(const LearningThresholds& t);
    /// (value − lo) / (hi − lo) within 0…1; NaN counts as a full bar.
    static double thresholdFraction(double value, double lo, double hi);
    static QColor pacingColor(double pacing);
    static QString pacingWord(double pacing);
    static QColor warmthColor(double warmth);
    static QString warmthWord(double warmth);
    /// The fill of the warmth bar on a track `width` wide: its left edge and width.
    static std::pair<double, double> warmthFill(double warmth, double width);
    /// Clips per band of ten cuts per minute (60 ÷ clip seconds); the last band is
    /// open. Gaps and clips without length take no part.
    static QList<double> cutRateHistogram(const ClipList& clips, double fps);
    static double profileDistance(const LearningThresholds& t, const ChannelStyleProfile& p);
    /// The `limit` profiles closest to `t`, closest first; ties keep their order.
    static QList<ChannelStyleProfile> closestProfiles(const LearningThresholds& t,
                                                      const QList<ChannelStyleProfile>& profiles, qsizetype limit);
    static InsightLabel comparisonPill(double current, double reference, const QString& label);
    static QColor confidenceColor(double score);
    /// "43% confident · 1 video".
    static QString confidenceCaption(const ChannelStyleProfile& profile);
    static QString yourStyleTitle(qint64 acceptedCount);
    static QString yourStylePaceWord(double pacing);
    /// "Neutral · -14 LUFS · crossfade cuts".
    static QString yourStyleDetail(const ChannelStyleProfile& profile);
    /// A number truncated toward zero, 0 when it is not finite or out of range.
    static qint64 wholeNumber(double value);

Q_SIGNALS:
    void changed();

private:
    void invalidate();
    CreatorInsightDrawing compute() const;

    QPointer<EditorStore> m_editor;
    LearningModuleStore& m_learning;
    LocalCreatorStyleLibrary& m_library;
    UserStyleProfiler& m_profiler;
    mutable CreatorInsightDrawing m_drawing;
    mutable bool m_dirty = true;
    mutable int m_computeCount = 0;
};

} // namespace oryn
