#pragma once

#include "Core/Models/Workspace/LayoutCell.h"

#include <QList>
#include <QString>

namespace oryn {

/// A split-screen layout: its cells in drawing order (a later cell covers an
/// earlier one) and the symbol of its tile.
struct MosaicLayout {
    QString id = newUuidString();
    QString name;
    QList<LayoutCell> cells;
    QString thumbnail;
};

} // namespace oryn
