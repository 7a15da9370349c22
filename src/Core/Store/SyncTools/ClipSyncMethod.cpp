#include "Core/Store/SyncTools/ClipSyncMethod.h"

namespace oryn {

QString ClipSyncMethods::symbol(ClipSyncMethod method)
{
    switch (method) {
    case ClipSyncMethod::timecode: return QStringLiteral("clock");
    case ClipSyncMethod::audioWaveform: return QStringLiteral("waveform");
    case ClipSyncMethod::firstMarker: return QStringLiteral("flag.fill");
    case ClipSyncMethod::clap: return QStringLiteral("video");
    case ClipSyncMethod::manual: return QStringLiteral("slider.horizontal.3");
    }
    return QStringLiteral("waveform");
}

} // namespace oryn
