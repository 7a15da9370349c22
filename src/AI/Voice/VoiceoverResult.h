#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace oryn {

/// The outcome of one voice-over synthesis. `status` is "done" or "failed";
/// a failure carries `error` and no file. JSON: every field by name; `audioURL`
/// and `error` are left out when absent and may be missing when read, the other
/// four are required.
struct VoiceoverResult {
    QString id;
    QString voiceID;
    /// Measured from the written file.
    double durationSeconds = 0;
    /// A local file URL.
    std::optional<QUrl> audioURL;
    QString status;
    std::optional<QString> error;

    bool operator==(const VoiceoverResult&) const = default;
};

size_t qHash(const VoiceoverResult& result, size_t seed = 0);
Json toJson(const VoiceoverResult& result);
JsonStatus fromJson(const Json& j, VoiceoverResult& out);

} // namespace oryn
