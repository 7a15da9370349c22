#pragma once

#include "Core/Models/Workspace/MacroStep.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace oryn {

/// A named list of steps the macro recorder plays back in order. JSON: the fields
/// by name; "shortcutKey" and "lastUsedDate" only when present; dates as seconds
/// since 2001-01-01 UTC.
struct Macro {
    QString id;
    QString name;
    QString description;
    QList<MacroStep> steps;
    std::optional<QString> shortcutKey;
    QString category;
    std::optional<QDateTime> lastUsedDate;
    qint64 useCount = 0;
    QDateTime createdDate;

    bool operator==(const Macro&) const = default;
};

Json toJson(const Macro& macro);
JsonStatus fromJson(const Json& j, Macro& out);

} // namespace oryn
