#pragma once

#include "Core/Models/AI/AIModePreference.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// What a planner is asked: the typed command, the selected clips (the first is the
/// reference clip) and the timeline's perception graph when one has been built.
struct AIEditPlanningRequest {
    QString projectID;
    QString timelineID;
    /// The user's command, as typed.
    QString prompt;
    QList<QString> selectedClipIDs;
    std::optional<PerceptionGraph> perceptionGraph;
    AIModePreference mode = AIModePreference::suggestive;

    bool operator==(const AIEditPlanningRequest&) const = default;
};

/// What a draft provider is asked. The identifiers of the draft come from here,
/// not from the planning request.
struct AIFullStudioDraftRequest {
    QString projectID;
    QString timelineID;
    AIEditPlanningRequest planningRequest;
    std::optional<qint64> requestedDurationFrames;
    /// Width and height joined by a colon.
    std::optional<QString> targetAspectRatio;

    bool operator==(const AIFullStudioDraftRequest&) const = default;
};

size_t qHash(const AIEditPlanningRequest& value, size_t seed = 0);
size_t qHash(const AIFullStudioDraftRequest& value, size_t seed = 0);

Json toJson(const AIEditPlanningRequest& value);
Json toJson(const AIFullStudioDraftRequest& value);
JsonStatus fromJson(const Json& j, AIEditPlanningRequest& out);
JsonStatus fromJson(const Json& j, AIFullStudioDraftRequest& out);

} // namespace oryn
