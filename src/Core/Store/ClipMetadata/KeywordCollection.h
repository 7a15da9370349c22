#pragma once

#include "Core/Store/ClipMetadata/Keyword.h"

#include <QList>
#include <QString>

namespace oryn {

/// A named group of keywords. JSON: "id", "name", "keywords", all required.
struct KeywordCollection {
    QString id;
    QString name;
    QList<Keyword> keywords;

    bool operator==(const KeywordCollection&) const = default;
};

Json toJson(const KeywordCollection& collection);
JsonStatus fromJson(const Json& j, KeywordCollection& out);

} // namespace oryn
