#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// The object-tracking result attached to a clip.
struct ObjectTrackerData {
    qint64 trackPointCount = 0;
    QList<QString> linkedEffectIDs;

    bool operator==(const ObjectTrackerData&) const = default;
};

size_t qHash(const ObjectTrackerData& data, size_t seed = 0);

Json toJson(const ObjectTrackerData& data);
/// Strict: both keys are required.
JsonStatus fromJson(const Json& j, ObjectTrackerData& out);

} // namespace oryn
