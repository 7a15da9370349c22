#pragma once

#include "Core/Models/Effects/TransitionType.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// One proposed transition at one boundary. `outgoingClipID` is the storyline clip
/// the transition goes out of (empty when no clip lies under the boundary), so an
/// inserted suggestion lands on its own boundary whatever is selected.
struct TransitionSuggestion {
    QString id;
    QString fromSceneName;
    QString toSceneName;
    TransitionType suggestedTransition = TransitionType::crossDissolve;
    QString reason;
    double confidence = 0;
    std::optional<TransitionType> appliedTransition;
    int durationFrames = 15;
    QString outgoingClipID;

    bool operator==(const TransitionSuggestion&) const = default;
};

/// What the editor's transition writer reads: the display names, the length and
/// the outgoing clip as "clipID" (absent when there is none).
Json toJson(const TransitionSuggestion& suggestion);

} // namespace oryn
