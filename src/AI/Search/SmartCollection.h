#pragma once

#include "AI/Search/CollectionRule.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

/// A named rule set over the media library; `clipCount` is the number of assets
/// that matched when it was last stored.
struct SmartCollection {
    QString id;
    QString name;
    QString icon;
    QList<CollectionRule> rules;
    bool matchAll = true;
    qint64 clipCount = 0;
    bool isBuiltIn = false;
    QDateTime createdAt;

    bool operator==(const SmartCollection&) const = default;
};

/// Compact keys equal to the field names; "createdAt" in seconds since 2001-01-01 UTC.
Json toJson(const SmartCollection& collection);
/// Every key is required; further keys are ignored.
JsonStatus fromJson(const Json& j, SmartCollection& out);

} // namespace oryn
