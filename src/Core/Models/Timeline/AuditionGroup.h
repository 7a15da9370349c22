#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// A timeline clip that carries alternative takes; `activeIndex` counts from 0
/// into `alternateAssetIDs`.
struct AuditionGroup {
    QString id;
    QString clipID;
    QList<QString> alternateAssetIDs;
    qint64 activeIndex = 0;
    QString name;

    bool operator==(const AuditionGroup&) const = default;
};

size_t qHash(const AuditionGroup& group, size_t seed = 0);

Json toJson(const AuditionGroup& group);
/// Every key is required.
JsonStatus fromJson(const Json& j, AuditionGroup& out);

} // namespace oryn
