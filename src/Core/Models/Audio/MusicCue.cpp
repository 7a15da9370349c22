#include "Core/Models/Audio/MusicCue.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>
#include <cstdio>

namespace oryn {

QString MusicCue::minutesAndSeconds(double seconds)
{
    // Up to about 292 billion years fits; anything else is shown as the start.
    const qint64 t = std::isfinite(seconds) && seconds > 0 && seconds < 9.2e18 ? qint64(seconds) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(t / 60), static_cast<long long>(t % 60));
    return QString::fromLatin1(text);
}

Json toJson(const MusicCue& cue)
{
    return RecordJson::write(cue);
}

JsonStatus fromJson(const Json& j, MusicCue& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
