#pragma once

#include <QRect>

class QPainter;

namespace oryn {

struct AIEditOperation;

/// One row of the draft review's operation list, painted: the kind's symbol,
/// the detail, the effect token and the Skip / Restore button with its check
/// mark. A skipped row keeps its texts, strikes the detail through and is drawn
/// at 55 % opacity.
struct AIOpRow {
    static constexpr int kHeight = 40;
    static constexpr int kEffectWidth = 72;
    static constexpr int kActionWidth = 84;

    static void paint(QPainter& painter, const QRect& row, const AIEditOperation& operation, bool skipped, bool last);
    /// The Skip / Restore button in the row's coordinates.
    static QRect buttonRect(const QRect& row);
};

} // namespace oryn
