#pragma once

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"

#include <QString>
#include <QStringList>

namespace oryn {

class EffectPresetStore;
struct Effect;
struct EffectCatalogueEntry;

/// The inspector's effects tab: saving and adding presets, adding an effect by
/// name, removing, switching, reordering and replacing effects of one clip. The
/// clip is one of the store's selection, else the inspector clip; a handler that
/// reports says "Select a clip first." (`blocked`) when there is neither.
struct EffectStackHandlers {
    /// The six names the tab calls transitions.
    static const QStringList& transitionNames();
    /// Whether `name` is a transition of the tab: one of those six or a tile of its
    /// "Transitions" category.
    static bool isTransitionName(const QString& name);

    /// Saves the clip's whole effect stack as a preset named after the clip
    /// (`clipName` + " Preset"), or "ORYN Preset N" when `clipName` is empty;
    /// "Preset saved.". A clip without effects is refused and nothing is saved.
    static void savePreset(const PanelApplyContext& context, EffectPresetStore& presets, const QString& clipName);
    /// A dragged tile's payload (`EffectsCatalogue::tileFromDragValue`) does what
    /// the tile does; a saved preset's effects are added after the clip's own, each
    /// with a new id, as "Apply Effects Preset"; any other name is addEffect's.
    static void applyEffect(const PanelApplyContext& context, const EffectPresetStore& presets, const QString& name);
    /// The saved preset's effects only ("Apply Effects Preset"); false when no preset
    /// has the name (nothing happens).
    static bool applySavedPreset(const PanelApplyContext& context, const EffectPresetStore& presets,
                                 const QString& name);
    /// The effect a name stands for, whatever presets are saved: a transition name
    /// sets the out transition; a catalogue tile's name does what the tile does
    /// (see addTile); a type something draws or plays is added as that type; any
    /// other name is refused ("… is not an effect the editor draws or plays").
    static void addEffect(const PanelApplyContext& context, const QString& name);
    /// What a catalogue tile does (`EffectsCatalogue::tileAction`): adds the drawn
    /// effect at the tile's values as "Add Effect" ("Applied " + the name), sets
    /// the out transition, or says why nothing is added.
    static void addTile(const PanelApplyContext& context, const EffectCatalogueEntry& entry);
    /// Adds one effect of a drawn `type`; refused, saying why, when its node draws
    /// only a clip's first such effect and the clip has one already.
    static void addDrawn(const PanelApplyContext& context, const QString& name, EffectType type,
                         const QMap<QString, CodableValue>& parameters);
    /// The clip's out transition becomes the drawn transition `name` stands for
    /// (its catalogue length, centred on the cut), as "Apply Transition: " + the
    /// name; a name the picture path draws no transition for is refused.
    static void setTransition(const PanelApplyContext& context, const QString& name);
    static void removeEffect(const PanelApplyContext& context, const QString& effectID);
    static void setEffectEnabled(const PanelApplyContext& context, const QString& effectID, bool enabled);
    /// The listed effects in the list's order, then the effects the list leaves
    /// out in their old order; unknown and repeated ids are passed over. Silent.
    static void reorder(const PanelApplyContext& context, const QStringList& ids);
    static void setAllEnabled(const PanelApplyContext& context, bool enabled);
    /// Replaces the first effect with the edited effect's id, in place. Silent; an
    /// edit holding a value that is not a finite number is not taken. Edits with
    /// the same non-empty `mergeKey` (a slider's drag) fold into one step.
    static void updateEffect(const PanelApplyContext& context, const Effect& effect, const QString& mergeKey = {});
};

} // namespace oryn
