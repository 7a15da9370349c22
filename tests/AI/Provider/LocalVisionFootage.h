#pragma once
// Generated footage for the local vision pipeline's tests: 1080p30 H.264 files with a
// key frame every 2 s, in two kinds.
//
//  - "loud still": one flat colour and a loud tone;
//  - "quiet moving": grey levels that alternate between two values every fifth of
//    the clip, so that neighbouring sampled frames (at 10 %, 30 %, ... 90 %) always
//    differ, with a near-silent tone.
//
// Files are made once by the project's fixture generator and cached.

#include "Core/Models/Media/ImportedMediaItem.h"
#include "Media/WaveformCache.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace oryn::test {

struct VisionClip {
    bool moving = false;
    /// A still's colour as ffmpeg names it ("red", "0x3366aa").
    QString colour = QStringLiteral("red");
    /// A moving clip's two grey levels (video range).
    int lowLevel = 60;
    int highLevel = 150;
    int toneHz = 440;
    double seconds = 5;

    QString fileName() const
    {
        return moving
            ? QStringLiteral("vision_moving_%1_%2_%3_%4_v2.mp4").arg(lowLevel).arg(highLevel).arg(toneHz).arg(seconds)
            : QStringLiteral("vision_still_%1_%2_%3_v1.mp4").arg(colour).arg(toneHz).arg(seconds);
    }
};

inline QString visionClipFile(MediaFixtures& fixtures, const VisionClip& clip)
{
    return fixtures.make(clip.fileName(), [clip](const QString& out) {
        const QString d = QString::number(clip.seconds);
        const QString picture = clip.moving
            ? QStringLiteral("color=c=black:s=16x9:r=30:d=%1,geq=lum='if(mod(floor(T/%2),2),%3,%4)':cb=128:"
                             "cr=128,scale=1920:1080:flags=neighbor")
                  .arg(d)
                  .arg(clip.seconds / 5.0)
                  .arg(clip.highLevel)
                  .arg(clip.lowLevel)
            : QStringLiteral("color=c=%1:s=16x9:r=30:d=%2,scale=1920:1080:flags=neighbor").arg(clip.colour, d);
        // Waveform outlines are normalised to their loudest value, so the quiet tone
        // starts with a 50 ms burst that the rest stays far below.
        const QString tone =
            QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2,volume=%3")
                .arg(clip.toneHz)
                .arg(d)
                .arg(clip.moving ? QStringLiteral("'if(lt(t,0.05),0.9,0.01)':eval=frame") : QStringLiteral("0.9"));
        return MediaFixtures::ffmpeg({"-f",       "lavfi",   "-i",      picture,   "-f",        "lavfi", "-i",
                                      tone,       "-c:v",    "libx264", "-preset", "ultrafast", "-g",    "60",
                                      "-pix_fmt", "yuv420p", "-c:a",    "aac",     "-shortest", out});
    });
}

/// The file as the media library would import it: measured facts and its waveform.
inline ImportedMediaItem importedVisionItem(const QString& path, double seconds, qint64 width = 1920,
                                            qint64 height = 1080, double frameRate = 30)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const QList<float> waveform =
        WaveformCache::extract(url, WaveformCache::kTargetSampleCount).value_or(QList<float>());
    return ImportedMediaItem(QUuid::createUuid(), url, QFileInfo(path).fileName(), seconds, width, height, frameRate,
                             !waveform.isEmpty(), std::nullopt, waveform);
}

} // namespace oryn::test
