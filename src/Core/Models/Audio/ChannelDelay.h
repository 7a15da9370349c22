#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// The delay of one channel of a clip's sound, as the audio sync offset panel sets
/// it and the clip's "audio_sync_offset" effect keeps it (in "channelDelaysJSON",
/// a JSON array of these).
///
/// JSON: "id", "channelName", "delayMs", "isEnabled"; reading needs all four.
struct ChannelDelay {
    QString id;
    QString channelName;
    double delayMs = 0;
    bool isEnabled = true;

    bool operator==(const ChannelDelay&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ChannelDelay::id), field("channelName", &ChannelDelay::channelName),
                          field("delayMs", &ChannelDelay::delayMs), field("isEnabled", &ChannelDelay::isEnabled)};
    }
};

Json toJson(const ChannelDelay& delay);
JsonStatus fromJson(const Json& j, ChannelDelay& out);

} // namespace oryn
