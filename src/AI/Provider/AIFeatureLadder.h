#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

class AIPlanBuilder;
struct PerceptionGraph;

/// The feature ladder step of the local planner: lays the catalogue of twenty AI
/// feature keys out as review markers and synthesizes non-destructive operations
/// for the features the prompt names (a key, or the key with blanks for "_"), or
/// for the whole catalogue when it names none. Only the graph's first beat is read.
namespace AIFeatureLadder {

/// The catalogue, in order.
const QStringList& featureKeys();

/// True when the lower-cased prompt asks for the ladder.
bool isRequested(const QString& lowerPrompt);

/// Appends the ladder's operations and warnings to `plan`.
void apply(const QString& lowerPrompt, const QList<QString>& selectedClipIDs,
           const std::optional<PerceptionGraph>& graph, AIPlanBuilder& plan);

} // namespace AIFeatureLadder

} // namespace oryn
