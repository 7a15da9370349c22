#pragma once

#include "Core/Models/Audio/MusicLibraryGenre.h"
#include "Core/Models/Audio/MusicMood.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

/// One track of the music library and the file that holds it.
struct MusicTrack {
    QString id;
    QString title;
    QString artist;
    MusicLibraryGenre genre = MusicLibraryGenre::cinematic;
    MusicMood mood = MusicMood::any;
    qint64 bpm = 0; ///< 0 for sound effects
    QString musicalKey;
    double durationSeconds = 0;
    bool isFavorite = false;
    bool isLoop = false;
    QStringList tags;
    QList<float> waveformSamples; ///< 60 bar heights 0.1 … 0.5
    QString filePath;

    bool operator==(const MusicTrack&) const = default;
};

} // namespace oryn
