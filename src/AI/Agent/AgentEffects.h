#pragma once

#include "Core/Models/Effect.h"
#include "Core/Models/Timeline.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace oryn {

class EditorStore;

namespace AgentEffects {

/// An enabled effect record without keyframes; a fresh UUID when `id` is empty.
Effect record(const QString& type, QMap<QString, CodableValue> parameters, const QString& id = {});

/// Appends each effect to the clip of its id on the store's current timeline (or
/// `fallback` without one) and executes the whole as one command named
/// `commandName`. Returns the ids of the clips that were found, in order.
QList<QString> addToClips(EditorStore& store, const Timeline& fallback,
                          const QList<std::pair<QString, Effect>>& effects, const QString& commandName,
                          bool isAIGenerated);

} // namespace AgentEffects

} // namespace oryn
