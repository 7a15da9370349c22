#pragma once

#include "AI/Agent/Phase4Operation.h"
#include "Core/Models/AI/AIEditIntent.h"

#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// One feature command: its id as the panels send it and what it runs.
struct Phase4Feature {
    const char* id;
    Phase4Operation operation;
};

/// The feature commands of the timeline agent: the panels send "phase4 " and one of
/// these ids; "all features" (or "all_features") runs every one of them in turn.
namespace Phase4Features {

/// The 23 features in the order a run of all of them takes.
const std::array<Phase4Feature, 23>& runList();
/// The operation of `id`, compared exactly (letter case and underscores count).
std::optional<Phase4Operation> operationOf(const QString& id);
/// "all features" or "all_features".
bool isRunAll(const QString& id);
/// The id's words, each capitalised, "ai" and "broll" written "AI" and "B-Roll"
/// ("Auto B-Roll Insertion Suggestions"): the name of the step in the undo list.
QString intentName(const QString& id);
/// The intent every feature runs under: that name, the command "phase4 " + id as
/// its free text, protected ranges respected.
AIEditIntent intentFor(const QString& id);

} // namespace Phase4Features

} // namespace oryn
