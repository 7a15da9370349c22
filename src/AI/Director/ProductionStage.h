#pragma once

#include "AI/Director/StageState.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

struct ProductionStageDefinition;

/// One stage of a production plan: its catalogue entry, whether it runs, and how
/// its last run went. Times are ISO-8601 text in UTC with whole seconds.
struct ProductionStage {
    /// Catalogue id ("roughCut"); the stage runner dispatches on it.
    QString id;
    QString label;
    /// Symbol name of the stage's icon.
    QString icon;
    /// Position in the catalogue, 0-17.
    int order = 0;
    StageState state = StageState::pending;
    bool enabled = false;
    std::optional<QString> startedAtISO;
    std::optional<QString> completedAtISO;
    std::optional<QString> resultSummary;
    /// Changes the stage made to the timeline; 0 until it completes.
    int changesApplied = 0;
    std::optional<QString> error;
    /// Seconds from the recorded start to completion.
    std::optional<double> durationSeconds;

    /// A pending stage for a catalogue entry, with nothing recorded yet.
    static ProductionStage fresh(const ProductionStageDefinition& definition, bool enabled);

    static constexpr auto fields()
    {
        using S = ProductionStage;
        return std::tuple{field("id", &S::id),
                          field("label", &S::label),
                          field("icon", &S::icon),
                          field("order", &S::order),
                          field("state", &S::state),
                          field("enabled", &S::enabled),
                          field("startedAtISO", &S::startedAtISO),
                          field("completedAtISO", &S::completedAtISO),
                          field("resultSummary", &S::resultSummary),
                          field("changesApplied", &S::changesApplied),
                          field("error", &S::error),
                          field("durationSeconds", &S::durationSeconds)};
    }
    bool operator==(const ProductionStage&) const = default;
};

Json toJson(const ProductionStage& stage);
/// Optional fields may be missing or null; every other key is required, the state
/// must be a known one and the duration a finite number.
JsonStatus fromJson(const Json& j, ProductionStage& out);

} // namespace oryn
