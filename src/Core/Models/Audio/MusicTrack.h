#pragma once

#include <QString>

namespace oryn {

/// One track of the music library and the file that holds it.
struct MusicTrack {
    QString id;
    QString title;
    QString artist;
    double durationSeconds = 0;
    QString filePath;

    bool operator==(const MusicTrack&) const = default;
};

} // namespace oryn
