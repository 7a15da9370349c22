#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct Clip;

/// One tile of the effects tab: the name shown, sent when picked and dragged, and
/// a short tag that is carried but neither shown nor sent ("saved" for the user's
/// saved presets).
struct EffectCatalogueEntry {
    QString name;
    QString tag;
    bool operator==(const EffectCatalogueEntry&) const = default;
    /// A tile's identity: where it comes from and its name, so a saved preset named
    /// like a catalogue entry is its own tile.
    QString tileKey() const;
};

/// What picking a catalogue tile does. The tile's name is what the user reads; what
/// is stored is an effect type a picture node draws, at the values that give the
/// tile its look, so the type is never the tile's name.
struct EffectTileAction {
    enum class Kind {
        effect, ///< adds `type` with `parameters`
        transition, ///< sets the clip's out transition of the tile's name
        refused, ///< nothing the editor draws gives this look: adds nothing, says `reason`
    };
    Kind kind = Kind::refused;
    EffectType type;
    QMap<QString, CodableValue> parameters;
    QString reason;
};

/// The effects tab's constant catalogue (seventeen categories, 95 entries), what
/// each entry does (`tileAction`), and the
/// rules the tab and its applied-effects stack follow. Effect types are compared
/// as whole strings, exactly and case-sensitively. Pure; any thread.
namespace EffectsCatalogue {

/// The category names in strip order.
const QStringList& categories();
/// The category the tab opens on.
QString initialCategory();
/// The category's entries in order; empty for a name the catalogue lacks.
const QList<EffectCatalogueEntry>& entries(const QString& category);
/// The grid of a category: one "saved" entry per saved name, in that order, then
/// the category's own entries.
QList<EffectCatalogueEntry> displayPresets(const QString& category, const QStringList& savedPresets);
/// What a catalogue tile does: the one table of tile names to drawn effect types,
/// held beside the rows. None for a saved preset or an entry not in the catalogue.
std::optional<EffectTileAction> tileAction(const EffectCatalogueEntry& entry);
/// The catalogue tile of that name (typed, or dropped without its tag): a tile
/// outside "Transitions" first, so "Zoom Blur" is the blur; none when no tile has it.
std::optional<EffectCatalogueEntry> tileNamed(const QString& name);
/// The footer: "12 items".
QString itemCountText(qsizetype count);

/// The keyer block shows for a clip with a "chroma_key" or "luma_key" effect
/// (enabled or not), or while "Keying" is selected.
bool hasKeyer(const std::optional<Clip>& clip);
bool showsKeyer(const std::optional<Clip>& clip, const QString& selectedCategory);

/// A row's title: "_" becomes a space, then each word is capitalised
/// ("color_grade" is "Color Grade").
QString rowTitle(EffectType effectType);
/// The six transition identifiers a row shows the transition symbol for.
const QStringList& transitionEffectTypes();
/// The 25 types whose row opens the parameter editor.
const QStringList& editableEffectTypes();
bool isTransitionType(EffectType effectType);
bool isEditableType(EffectType effectType);

/// `ids` with the entries at `fromOffsets` moved before position `toOffset` (a
/// position in the list as it was before the move); offsets outside the list are
/// passed over.
QStringList moved(const QStringList& ids, const QList<qsizetype>& fromOffsets, qsizetype toOffset);
/// Whether the stack's all-on/off button reads "Disable All" (every effect on).
bool allEnabled(const Clip& clip);

/// The drag payload of a tile: "effect:" + the name.
QString dragText(const QString& name);
/// The drag payload of an entry: a catalogue tile's carries its tag after a tab,
/// since two tiles may share a name.
QString dragText(const EffectCatalogueEntry& entry);
/// The catalogue tile a dropped payload's value (what follows "effect:") names
/// with its tag; none for a plain name.
std::optional<EffectCatalogueEntry> tileFromDragValue(const QString& value);
/// The name a drag payload carries; none for another text.
std::optional<QString> nameFromDragText(const QString& text);

} // namespace EffectsCatalogue

} // namespace oryn
