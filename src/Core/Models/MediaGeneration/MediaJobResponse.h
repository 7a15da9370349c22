#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// One generation job as the media-generation service reports it: the answer to
/// every generation, preview and poll request. Callers read the status words
/// "queued" and "generating" (running) and "completed"; any other word is a failure.
struct MediaJobResponse {
    QString id;
    std::optional<QString> kind;
    QString status;
    qint64 progressPercent = 0;
    std::optional<QString> outputURL;
    std::optional<double> actualDuration;
    std::optional<qint64> latencyMs;
    std::optional<QString> error;
    std::optional<QString> statusMessage;

    bool operator==(const MediaJobResponse&) const = default;

    static constexpr auto fields()
    {
        using R = MediaJobResponse;
        return std::tuple{field("id", &R::id),
                          field("kind", &R::kind),
                          field("status", &R::status),
                          field("progressPercent", &R::progressPercent),
                          field("outputURL", &R::outputURL),
                          field("actualDuration", &R::actualDuration),
                          field("latencyMs", &R::latencyMs),
                          field("error", &R::error),
                          field("statusMessage", &R::statusMessage)};
    }
};

Json toJson(const MediaJobResponse& job);
JsonStatus fromJson(const Json& j, MediaJobResponse& out);

} // namespace oryn
