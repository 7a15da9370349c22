#pragma once

#include "Core/Store/ClipMetadata/ClipTagCategory.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One tag of one media asset: found by the image classifier (`aiGenerated`, with
/// its confidence) or typed by the user (confidence 1). JSON: "id", "name",
/// "category" (raw value), "confidence" and "aiGenerated", all required.
struct ClipTag {
    QString id;
    QString name;
    ClipTagCategory category = ClipTagCategory::custom;
    double confidence = 1.0;
    bool aiGenerated = false;

    bool operator==(const ClipTag&) const = default;
};

Json toJson(const ClipTag& tag);
JsonStatus fromJson(const Json& j, ClipTag& out);

} // namespace oryn
