#pragma once

#include "Actions/Registry/FloatingPanelRow.h"

#include <QString>

#include <span>

namespace oryn::FloatingPanelTable {

/// Every entry of the floating panel host, in the host's order (position 1 first),
/// derived from the panels' descriptors (see PanelRegistry).
/// Flags are unique; the tool panel flags of the window (ToolPanelFlags::names()) are all
/// here, with the three edit-dialog flags the window shows the same way
/// (`showPasteAttributesSheet`, `showFindReplacePanel`, `showGotoTimecodeHUD`).
std::span<const FloatingPanelRow> rows();

/// The row of a flag; null for a name that is no hosted panel's flag.
const FloatingPanelRow* find(const QString& flag);

QString flagName(const FloatingPanelRow& row);
/// Empty for a row opened by the window itself.
QString slotName(const FloatingPanelRow& row);

} // namespace oryn::FloatingPanelTable
