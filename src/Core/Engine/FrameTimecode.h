#pragma once

#include <QString>

namespace oryn {

/// "HH:MM:SS:FF" counting whole frames per second: the rate truncated toward zero
/// (1 when below 1 or not a number); hours neither wrap nor lose digits. At 29.97
/// fps a second holds 29 frames, so frame 29 reads 00:00:01:00.
QString framesToTimecode(qint64 frames, double fps);

/// "HH:MM:SS" of whole seconds, frames ÷ fps truncated toward zero (a rate that
/// is not a positive finite number counts as 30); hours neither wrap nor lose digits.
QString framesToWholeSeconds(qint64 frames, double fps);

} // namespace oryn
