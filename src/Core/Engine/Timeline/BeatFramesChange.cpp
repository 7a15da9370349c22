#include "Core/Engine/Timeline/BeatFramesChange.h"

#include "Core/Engine/FrameMath.h"

namespace oryn {

QList<qint64> BeatFramesChange::appliedTo(const QList<qint64>& frames) const
{
    QList<qint64> result = replacement.value_or(frames);
    if (shift != 0)
        for (qint64& frame : result)
            frame = frames::plus(frame, shift);
    return result;
}

} // namespace oryn
