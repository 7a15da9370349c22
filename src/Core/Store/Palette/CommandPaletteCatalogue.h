#pragma once

#include "Core/Store/Palette/CommandPaletteItem.h"

#include <QList>

namespace oryn {

struct LearningModule;

/// The palette's rows, in their fixed order: the fifteen actions, the twenty
/// Phase 4 features and their run-all row, the nine settings sections, the four
/// workspace presets, one row per learning module, sign-out, the twenty milestone
/// features and the cloud queue: 71 rows plus one per module. This order is the
/// order of the unfiltered list, of search results and of the recent block.
namespace CommandPaletteCatalogue {

/// The fifteen fixed action rows.
const QList<CommandPaletteItem>& actions();
/// The twenty Phase 4 feature keys with their row titles.
const QList<std::pair<QString, QString>>& phase4Keys();
/// The reserved command line of the export row: the window runs its export
/// command for it instead of handing it to the AI command handling.
inline constexpr const char* kExportCommand = "__export__";

/// The whole catalogue with one row per module of `modules`, in their order.
QList<CommandPaletteItem> allItems(const QList<LearningModule>& modules);

} // namespace CommandPaletteCatalogue
} // namespace oryn
