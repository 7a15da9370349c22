#pragma once

#include "AI/Search/SmartCriterion.h"

#include <QList>
#include <QString>

namespace oryn {

/// A named list of smart search criteria, all of which (`matchAll`) or one of
/// which must hold. Kept in memory for the life of its panel.
struct SmartSearchCollection {
    QString id;
    QString name;
    QList<SmartCriterion> criteria;
    bool matchAll = true;

    bool operator==(const SmartSearchCollection&) const = default;
};

} // namespace oryn
