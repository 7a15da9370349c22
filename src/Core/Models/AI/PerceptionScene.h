#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// A group of consecutive shots, in timeline frames (end exclusive); the summary
/// may be empty. `mood` is a scene-mood name when one was inferred.
struct PerceptionScene {
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    QString summary;
    std::optional<QString> mood;

    bool operator==(const PerceptionScene&) const = default;
};

size_t qHash(const PerceptionScene& scene, size_t seed = 0);

Json toJson(const PerceptionScene& scene);
JsonStatus fromJson(const Json& j, PerceptionScene& out);

} // namespace oryn
