#include "App/Editor/Edits/EditStatusText.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn::EditStatusText {

QString counted(qint64 count, const QString& noun)
{
    return CountText::of(count, noun);
}

QString minutesSeconds(qint64 seconds)
{
    return Timecode::clockText(Timecode::unitFields(seconds), u"m:ss");
}

qint64 truncatedRate(double frameRate)
{
    if (!std::isfinite(frameRate) || std::abs(frameRate) > 1e15)
        return 0;
    return qint64(std::trunc(frameRate));
}

qint64 wholeSecondsTruncatedRate(qint64 frame, double frameRate)
{
    return frame / std::max<qint64>(truncatedRate(frameRate), 1);
}

QString secondsOneDecimal(qint64 frames, double frameRate)
{
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    return QString::asprintf("%.1f", double(frames) / rate);
}

qint64 framesForSeconds(double frameRate, double seconds)
{
    const double rate = std::isfinite(frameRate) ? std::min(std::max(frameRate, 1.0), 1e9) : 1.0;
    return std::max<qint64>(qint64(std::floor(rate * seconds)), 1);
}

} // namespace oryn::EditStatusText
