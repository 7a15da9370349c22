#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// A range of timeline frames [startFrame, endFrame) that edits must respect.
struct ProtectedRange {
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    QString reason;

    bool operator==(const ProtectedRange&) const = default;
};

size_t qHash(const ProtectedRange& range, size_t seed = 0);

Json toJson(const ProtectedRange& range);
/// Every key is required.
JsonStatus fromJson(const Json& j, ProtectedRange& out);

} // namespace oryn
