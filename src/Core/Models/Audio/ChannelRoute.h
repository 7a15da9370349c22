#pragma once

#include "Core/Models/Audio/ChannelAudioRole.h"

#include <QString>

namespace oryn {

/// Where one source channel of a clip goes. The clip's stereo sound is the sum of
/// its enabled routes: each channel at `volumeDB`, placed by `pan` (balance: -1
/// left only, 0 both sides at unity, +1 right only). `outputChannel` is the output
/// the channel is assigned to (0-based), shown as stored. A route whose role is
/// not "mixed" sounds on the bus of that role instead of the clip's.
struct ChannelRoute {
    QString id;
    QString name;
    qint64 sourceChannel = 0; ///< 0-based
    qint64 outputChannel = 0;
    ChannelAudioRole role = ChannelAudioRole::mixed;
    double volumeDB = 0;
    double pan = 0;
    bool enabled = true;

    bool operator==(const ChannelRoute&) const = default;
};

} // namespace oryn
