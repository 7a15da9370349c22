#pragma once

#include <QList>

namespace oryn {

struct LayoutCell;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNMosaicLayoutPanel.effectrows.cpp.
namespace MosaicLayoutEffectWriter {

/// The mosaic panel's "Apply Layout": the layout's cells in drawing order and the
/// gap (points) that insets them.
void write(const PanelApplyContext& context, const QList<LayoutCell>& cells, double cellGap);

} // namespace MosaicLayoutEffectWriter

} // namespace oryn
