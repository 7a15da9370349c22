#pragma once

#include "Export/AdvancedExportConfig.h"
#include "Export/TimelineExporter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace oryn::test {

/// A timeline (5 s unless a test asks for 2 s) of one noisy, moving test card with a stereo tone (so every
/// encoder needs more bits than the rates asked of it), exported with an advanced
/// configuration and read back with ffprobe.
class EncoderMatrixFixture : public ::testing::Test {
protected:
    MediaFixtures fixtures{fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = makeTempDir();

    /// The programme's length: 5 s where rates are measured, 1 s for the walks
    /// through every container and codec, which check what is written, not how much.
    int seconds = 5;
    /// The H.264/HEVC speed preset of the exports. The matrix checks containers,
    /// codecs, profiles and rates, which every preset honours; a fast one keeps the
    /// x264/x265 share of the suite small. Empty keeps the quality mode's preset.
    QString speedPreset = QStringLiteral("superfast");

    QString source()
    {
        const QString length = QString::number(seconds);
        return fixtures.make(QStringLiteral("noisy_card_320x180_%1s_v1.mp4").arg(length), [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f",        "lavfi",
                 "-i",        "testsrc2=size=320x180:rate=30:duration=" + length + ",noise=alls=24:allf=t",
                 "-f",        "lavfi",
                 "-i",        "sine=frequency=440:sample_rate=48000:duration=" + length,
                 "-ac",       "2",
                 "-c:v",      "libx264",
                 "-crf",      "12",
                 "-preset",   "ultrafast",
                 "-pix_fmt",  "yuv420p",
                 "-c:a",      "aac",
                 "-b:a",      "192k",
                 "-shortest", out});
        });
    }

    TimelineExportRequest request(const AdvancedExportConfig& config, const QString& name)
    {
        TimelineExportRequest r;
        r.clips = {{source(), 0.0, double(seconds)}};
        r.outputPath = dir->filePath(name);
        r.renderSizeOverride = QSize(320, 180);
        r.frameRate = ExportFrameRate::fps30;
        r.advanced = config;
        r.title = QStringLiteral("Matrix Title");
        r.encoderSpeedPreset = speedPreset;
        return r;
    }

    /// Exports `config` into `name` (with the container's extension added).
    TimelineExporter::Result exportAs(const AdvancedExportConfig& config, const QString& name,
                                      const QList<Marker>& markers = {})
    {
        auto r = request(config, name);
        r.markers = markers;
        return TimelineExporter::run(r);
    }

    /// ffprobe's streams, format and chapters of a file.
    static QJsonObject probe(const QString& path)
    {
        QProcess process;
        process.start(QStringLiteral("ffprobe"),
                      {"-v", "error", "-show_streams", "-show_format", "-show_chapters", "-of", "json", path});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return {};
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }

    static QJsonObject stream(const QJsonObject& probed, const QString& type, bool attachedPicture = false)
    {
        for (const auto& value : probed[QStringLiteral("streams")].toArray()) {
            const QJsonObject s = value.toObject();
            const bool picture = s[QStringLiteral("disposition")].toObject()[QStringLiteral("attached_pic")].toInt();
            if (s[QStringLiteral("codec_type")].toString() == type && picture == attachedPicture)
                return s;
        }
        return {};
    }

    /// Bits per second of the first video stream, from its packets.
    double videoBitrate(const QString& path) const
    {
        QProcess process;
        process.start(
            QStringLiteral("ffprobe"),
            {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=size", "-of", "csv=p=0", path});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return 0;
        qint64 bytes = 0;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
            bytes += line.trimmed().toLongLong();
        return double(bytes) * 8.0 / seconds;
    }

    /// Files left in the output folder (a refused or failed export leaves none).
    QStringList leftovers() const { return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace oryn::test
