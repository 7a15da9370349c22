#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One keyword of the keyword editor: its colour ("#" and six hex digits), a
/// shortcut label (only shown, nothing binds it), how often it was applied and
/// notes. JSON keys are the field names, all required.
struct Keyword {
    QString id;
    QString name;
    QString color;
    QString shortcut;
    qint64 usageCount = 0;
    QString notes;

    bool operator==(const Keyword&) const = default;
};

Json toJson(const Keyword& keyword);
JsonStatus fromJson(const Json& j, Keyword& out);

} // namespace oryn
