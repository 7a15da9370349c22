#include "Core/Models/Audio/MusicCue.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>
#include <cstdio>

namespace oryn {

QString MusicCue::minutesAndSeconds(double seconds)
{
    return Timecode::clockText(Timecode::secondsFields(seconds), u"m:ss");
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
