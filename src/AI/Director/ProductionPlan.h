#pragma once

#include "AI/Director/EmotionalArc.h"
#include "AI/Director/EnergyBudget.h"
#include "AI/Director/InterventionMode.h"
#include "AI/Director/ProductionStage.h"
#include "AI/Director/ProductionState.h"
#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Core/Models/AI/ProductionStyle.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// What an AI-directed production run does: the style and platform chosen, how
/// often it stops for the user, its eighteen stages in catalogue order with their
/// progress, and the creative targets. A plain value, copied rather than shared,
/// kept in memory only. Times are ISO-8601 text in UTC with whole seconds.
struct ProductionPlan {
    /// "prod_" and 12 lower-case characters of a new identifier, for plans made here.
    QString id;
    QString projectId;
    QString createdAtISO;
    ProductionStyle style = ProductionStyle::custom;
    TargetPlatform targetPlatform = TargetPlatform::youtube;
    /// Desired running time in whole seconds; none when not set.
    std::optional<qint64> targetDurationSeconds;
    InterventionMode interventionMode = InterventionMode::fullAuto;
    ProductionState state = ProductionState::planning;
    int currentStageIndex = 0;
    QList<ProductionStage> stages;
    std::optional<RemoteStyleDNA> remoteStyleDNA;
    std::optional<EmotionalArc> emotionalArc;
    std::optional<EnergyBudget> energyBudget;
    std::optional<QString> startedAtISO;
    std::optional<QString> completedAtISO;

    /// Most stages a read plan may hold: one per catalogue entry.
    static constexpr qsizetype kMaxStages = 18;

    /// The ids of the stages a style enables by default; the order of stages always
    /// comes from the catalogue. Documentary and custom enable all eighteen.
    static QSet<QString> stagesForStyle(ProductionStyle style);

    /// A new plan in `planning`: every catalogue stage, pending, enabled when its id
    /// is in `enabledStageIds` (the style's default set when none is given), the
    /// default emotional arc and the standard energy budget.
    static ProductionPlan fresh(const QString& projectId, ProductionStyle style, TargetPlatform targetPlatform,
                                InterventionMode interventionMode, std::optional<qint64> targetDurationSeconds,
                                const std::optional<QSet<QString>>& enabledStageIds = std::nullopt,
                                const QDateTime& now = QDateTime::currentDateTimeUtc());

    /// The stage at `index` is running since `now`; nothing else of it changes. An
    /// index outside the stages is ignored, as in the two below.
    void markStageStarted(qsizetype index, const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The stage at `index` completed at `now` with a summary and a change count; its
    /// duration is measured from a readable start time and otherwise kept.
    void markStageComplete(qsizetype index, const QString& summary, int changes,
                           const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The stage at `index` failed at `now` with `error`; its duration, summary and
    /// change count stay.
    void markStageFailed(qsizetype index, const QString& error, const QDateTime& now = QDateTime::currentDateTimeUtc());

    /// Every enabled stage complete or skipped (true with no enabled stage).
    bool isAllComplete() const;
    /// Changes of all stages, enabled or not.
    qint64 totalChangesApplied() const;
    /// Stages in `complete`, enabled or not; skipped and failed ones do not count.
    int completedStageCount() const;
    int enabledStageCount() const;
    /// The first enabled, pending stage after the current one; none past the last.
    std::optional<int> nextEnabledStageIndex() const;

    static constexpr auto fields()
    {
        using P = ProductionPlan;
        return std::tuple{field("id", &P::id),
                          field("projectId", &P::projectId),
                          field("createdAtISO", &P::createdAtISO),
                          field("style", &P::style),
                          field("targetPlatform", &P::targetPlatform),
                          field("targetDurationSeconds", &P::targetDurationSeconds),
                          field("interventionMode", &P::interventionMode),
                          field("state", &P::state),
                          field("currentStageIndex", &P::currentStageIndex),
                          field("stages", &P::stages),
                          field("remoteStyleDNA", &P::remoteStyleDNA),
                          field("emotionalArc", &P::emotionalArc),
                          field("energyBudget", &P::energyBudget),
                          field("startedAtISO", &P::startedAtISO),
                          field("completedAtISO", &P::completedAtISO)};
    }
    bool operator==(const ProductionPlan&) const = default;
};

Json toJson(const ProductionPlan& plan);
/// Optional fields may be missing or null; every other key is required, enums must
/// be known strings, numbers finite and the stages at most one per catalogue entry.
/// On failure `out` is untouched.
JsonStatus fromJson(const Json& j, ProductionPlan& out);

} // namespace oryn
