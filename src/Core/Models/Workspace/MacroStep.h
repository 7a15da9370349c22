#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

namespace oryn {

/// One step of a macro: the editor action it runs (a command slot's name, or
/// "aiCommand" for a typed command), its parameters, the pause before it and the
/// text it runs as (for a typed command, what was typed). JSON: every field by
/// name, all required; a delay beyond kMaxDelayMs reads as kMaxDelayMs.
struct MacroStep {
    static constexpr qint64 kMaxDelayMs = 60'000;

    QString id;
    QString actionName;
    QMap<QString, QString> parameters;
    qint64 delayBeforeMs = 0;
    QString description;

    bool operator==(const MacroStep&) const = default;
};

Json toJson(const MacroStep& step);
JsonStatus fromJson(const Json& j, MacroStep& out);

} // namespace oryn
