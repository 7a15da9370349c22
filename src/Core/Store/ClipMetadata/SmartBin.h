#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// A bin derived from the tags: the assets whose tags mention `query`. JSON: "id",
/// "name", "query" and "matchedClipNames", all required.
struct SmartBin {
    QString id;
    QString name;
    QString query;
    QList<QString> matchedClipNames;

    bool operator==(const SmartBin&) const = default;
};

Json toJson(const SmartBin& bin);
JsonStatus fromJson(const Json& j, SmartBin& out);

} // namespace oryn
