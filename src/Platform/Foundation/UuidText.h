#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QUuid>

namespace oryn {

/// Field adapter (RecordField.h) for an id stored as its text: written upper-case
/// without braces, read in either case; text that is not an id fails.
struct UuidText {
    static QString write(const QUuid& id);
    static JsonStatus read(const Json& j, QUuid& out);
    static QUuid hashKey(const QUuid& id) { return id; }
};

} // namespace oryn
