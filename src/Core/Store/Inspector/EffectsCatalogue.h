#pragma once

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

/// The effects tab's constant catalogue (seventeen categories, 95 entries) and the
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
/// The name a drag payload carries; none for another text.
std::optional<QString> nameFromDragText(const QString& text);

} // namespace EffectsCatalogue

} // namespace oryn
