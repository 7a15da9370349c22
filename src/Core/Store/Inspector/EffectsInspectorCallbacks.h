#pragma once

#include "Core/Models/Effects/KeyerParams.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

struct EffectCatalogueEntry;
struct Effect;

/// Where the effects tab's edits go. An absent callback drops the edit (and hides
/// the control that only it serves: the all-on/off button without its callback).
struct EffectsInspectorCallbacks {
    /// A tile was picked: a catalogue entry (by name) or a saved preset ("saved" tag).
    std::function<void(const EffectCatalogueEntry&)> onEffectSelected;
    std::function<void(const QString& effectID)> onEffectRemoved;
    std::function<void(const QString& effectID, bool enabled)> onEffectEnabledChange;
    /// Every id of the shown order, in the new order.
    std::function<void(const QStringList& effectIDs)> onEffectsReordered;
    /// A parameter slider's move: the whole effect, and the slider's key so a drag
    /// is one step.
    std::function<void(const Effect& effect, const QString& mergeKey)> onUpdateEffect;
    std::function<void(bool enabled)> onAllEffectsEnabledChange;
    /// The keyer section's values on every change; none when it is switched off.
    std::function<void(const std::optional<KeyerParams>& params)> onKeyerChange;
};

} // namespace oryn
