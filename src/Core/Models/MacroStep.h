#pragma once

#include "Core/Models/CodableValue.h"

#include <QMap>
#include <QString>

namespace oryn {

/// One recorded step of a macro: the editor action it ran (a command slot's
/// name), its parameters, the pause before it and what the recorder wrote about it.
struct MacroStep {
    QString id;
    QString actionName;
    QMap<QString, CodableValue> parameters;
    qint64 delayBeforeMs = 0;
    QString description;

    bool operator==(const MacroStep&) const = default;
};

} // namespace oryn
