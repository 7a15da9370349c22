#pragma once

#include "Core/Models/Effects/EffectBrowserTab.h"

#include <QString>

namespace oryn {

/// One row of the effects browser's catalogue: the id handed to the editor when
/// the row is applied, its name and category (both searched), its symbol and tab.
struct EffectEntry {
    QString id;
    QString name;
    QString category;
    QString icon;
    EffectBrowserTab tab = EffectBrowserTab::video;

    bool operator==(const EffectEntry&) const = default;
};

} // namespace oryn
