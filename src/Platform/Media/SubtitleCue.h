#pragma once

#include "Platform/Media/SubtitleLook.h"

#include <QString>

namespace oryn {

/// One subtitle on the picture: its text (line feeds break lines), when it shows,
/// in milliseconds of the programme ([startMs, endMs)), and how it looks.
struct SubtitleCue {
    QString text;
    qint64 startMs = 0;
    qint64 endMs = 0;
    SubtitleLook look;

    bool operator==(const SubtitleCue&) const = default;
};

} // namespace oryn
