#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QUuid>

namespace oryn {

/// One recognised token of a clip transcript in `project.json`; every field is required.
struct TranscriptTokenProjectSnapshot {
    QUuid id;
    QUuid clipID;
    QString text;
    double startSeconds = 0;
    double endSeconds = 0;
    double confidence = 0;
    bool isFiller = false;

    bool operator==(const TranscriptTokenProjectSnapshot&) const = default;
};

Json toJson(const TranscriptTokenProjectSnapshot& value);
JsonStatus fromJson(const Json& j, TranscriptTokenProjectSnapshot& out);

} // namespace oryn
