#pragma once

#include "AI/Director/EmotionalChannel.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// How one shot is likely to feel, channel by channel (0 to 1).
struct EmotionalReading {
    /// "emo_" and the shot's start frame; two shots starting together share it.
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    EmotionalChannelLevels channels;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &EmotionalReading::id), field("startFrame", &EmotionalReading::startFrame),
                          field("endFrame", &EmotionalReading::endFrame),
                          field("channels", &EmotionalReading::channels)};
    }
    bool operator==(const EmotionalReading&) const = default;
};

Json toJson(const EmotionalReading& reading);
/// All four keys are required; `channels` alternates names and numbers.
JsonStatus fromJson(const Json& j, EmotionalReading& out);

} // namespace oryn
