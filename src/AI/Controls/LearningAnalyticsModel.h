#pragma once

#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/AILearningEvent.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Learning/StyleMatchSnapshot.h"
#include "Core/Models/Timeline/ClipList.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Everything the learning analytics read, taken once per evaluation: the newest
/// 200 events, the open timeline's clips (storyline, then connected), its frame
/// rate (30 without one), the cut's style metrics, the module and effective
/// thresholds, the curated profiles, the style-match history and the consent.
struct LearningAnalyticsInputs {
    QList<AILearningEvent> events;
    ClipList clips;
    double fps = 30;
    StyleDNAMetrics metrics;
    LearningThresholds moduleThresholds;
    std::optional<LearningThresholds> thresholdOverride;
    QString overrideLabel;
    QList<LearningModuleStore::ModuleMatchResult> moduleRanking;
    QString activeModuleKey;
    QList<ChannelStyleProfile> curated;
    QList<StyleMatchSnapshot> history;
    AILearningConsentState consent = AILearningConsentState::notAsked;

    LearningThresholds effectiveThresholds() const { return thresholdOverride.value_or(moduleThresholds); }

    bool operator==(const LearningAnalyticsInputs&) const = default;
};

/// One stat pill: the number, its caption and colour.
struct LearningStatPillModel {
    QString label;
    QString value;
    QColor color;
};

/// One row of the "RECENT" block.
struct RecentLearningRow {
    QString id;
    QString symbol;
    QColor color;
    QString label;
    QString date;
};

/// One row of the "MODULE MATCH" block.
struct ModuleMatchRow {
    QString id;
    QString icon;
    QString name;
    double matchScore = 0;
    bool active = false;
    QString percent;
};

/// A curated profile with its alignment score, in rank order.
struct RankedCreatorProfile {
    ChannelStyleProfile profile;
    double score = 0;
};

/// The measurements and the composition of the learning analytics: which blocks
/// show and what each is given. Pure: computed afresh from the inputs.
struct LearningAnalyticsModel {
    qsizetype eventCount = 0;
    qsizetype accepted = 0;
    qsizetype rejected = 0;
    qsizetype exports = 0;
    qsizetype decided = 0;
    double acceptanceRate = 0;

    QList<LearningStatPillModel> pills;
    QList<RecentLearningRow> recent;
    QList<ModuleMatchRow> modules;
    QList<RankedCreatorProfile> ranked;
    std::optional<ChannelStyleProfile> referenceProfile;
    QList<StyleMatchSnapshot> history12;
    QList<StyleMatchSnapshot> history14;
    QList<StyleMatchSnapshot> history30;

    bool showAcceptance = false;
    bool showOverrideRow = false;
    bool showDrift = false;
    bool showHistory = false;
    bool showAlignment = false;
    bool showCoaching = false;
    bool showTimelineCards = false;
    bool showQuality = false;
    bool showWeekly = false;
    bool showEvolution = false;
    bool showConsentHint = false;

    static LearningAnalyticsModel from(const LearningAnalyticsInputs& inputs);

    /// The alignment of a curated profile with the cut (pacing, loudness, warmth).
    static double alignmentScore(const ChannelStyleProfile& profile, const StyleDNAMetrics& metrics);
    /// The same with the pacing target only capped at 1, which picks the engagement
    /// curve's reference profile.
    static double referenceScore(const ChannelStyleProfile& profile, const StyleDNAMetrics& metrics);
    /// The last `count` entries (all when fewer), oldest first.
    static QList<StyleMatchSnapshot> lastSnapshots(const QList<StyleMatchSnapshot>& history, qsizetype count);
};

} // namespace oryn
