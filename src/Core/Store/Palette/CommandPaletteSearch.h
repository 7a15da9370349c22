#pragma once

#include "Core/Store/Palette/CommandPaletteItem.h"

#include <QList>
#include <QString>

namespace oryn {

/// The palette's query match: no ranking, a row matches or not.
///
/// The query is trimmed and lower-cased; empty, it matches every row. Otherwise it
/// must be a subsequence of the row's searched text (title, space, subtitle, space,
/// category name, lower-cased): each of its characters found after the previous
/// one. Characters are whole user-perceived characters (grapheme clusters),
/// compared after canonical composition (NFC) of both sides, so a composed "é"
/// matches a decomposed one and an emoji sequence counts as one character.
namespace CommandPaletteSearch {

/// The trimmed, lower-cased query.
QString normalizedQuery(const QString& query);
/// The text of a row that a query searches.
QString searchedText(const CommandPaletteItem& item);
/// Whether the characters of `needle` occur in `haystack` in order (both already
/// lower-cased).
bool isSubsequence(const QString& needle, const QString& haystack);
/// The rows of `items` that match `query`, in their order.
QList<CommandPaletteItem> filtered(const QList<CommandPaletteItem>& items, const QString& query);

} // namespace CommandPaletteSearch
} // namespace oryn
