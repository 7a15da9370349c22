#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/Effect.h"

#include <QList>
#include <QSet>
#include <QString>

namespace oryn {

/// Replaces each target's colour effects ("color_grade", "lut", "ai_color") by
/// copies of the source effects, re-identified as "<type>_<target id>".
class PasteEffectsCommand final : public TimelineSnapshotCommand {
public:
    PasteEffectsCommand(const Timeline& timeline, const QList<Effect>& sourceEffects,
                        const QSet<QString>& targetClipIDs);
};

} // namespace oryn
