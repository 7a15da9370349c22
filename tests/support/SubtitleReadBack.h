#pragma once

#include "support/MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ass/ass.h>

#include <memory>

namespace oryn::test {

/// A cue as ffmpeg reads it from a subtitle file: milliseconds and its text.
struct FfmpegSubtitleCue {
    qint64 startMs = 0;
    qint64 durationMs = 0;
    QString text;
    bool operator==(const FfmpegSubtitleCue&) const = default;
};

/// Writes `text` to `name` in `dir`; the path.
inline QString writeText(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

/// The cues ffmpeg's demuxer reads from a SubRip or WebVTT file (times from its
/// packets, texts from ffmpeg's own SubRip rewrite); empty when ffmpeg refuses it.
inline QList<FfmpegSubtitleCue> ffmpegCues(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "packet=pts,duration", "-of", "csv=p=0", path});
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        return {};
    QList<FfmpegSubtitleCue> cues;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char(','));
        if (fields.size() >= 2)
            cues.append({fields.at(0).toLongLong(), fields.at(1).toLongLong(), {}});
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.srt"));
    if (!MediaFixtures::ffmpeg({"-i", path, "-f", "srt", copy}))
        return {};
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList blocks = QString::fromUtf8(file.readAll())
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < blocks.size() && i < cues.size(); ++i) {
        QStringList lines = blocks.at(i).split(QLatin1Char('\n'));
        cues[i].text = lines.mid(2).join(QLatin1Char('\n')).trimmed();
    }
    return cues;
}

/// An ASS script as libass reads it, and pictures of it drawn by libass.
class LibassScript {
public:
    explicit LibassScript(const QString& script)
        : m_library(ass_library_init())
    {
        QByteArray bytes = script.toUtf8();
        if (m_library) {
            m_track = ass_read_memory(m_library, bytes.data(), size_t(bytes.size()), nullptr);
            m_renderer = ass_renderer_init(m_library);
        }
    }
    ~LibassScript()
    {
        if (m_track)
            ass_free_track(m_track);
        if (m_renderer)
            ass_renderer_done(m_renderer);
        if (m_library)
            ass_library_done(m_library);
    }
    LibassScript(const LibassScript&) = delete;
    LibassScript& operator=(const LibassScript&) = delete;

    ASS_Track* track() const { return m_track; }

    /// Pixels libass covers (any glyph or box coverage) at `ms` on a frame of `size`.
    qint64 coveredPixels(QSize size, qint64 ms)
    {
        if (!m_track || !m_renderer)
            return -1;
        if (!m_fontsSet) {
            ass_set_fonts(m_renderer, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
            m_fontsSet = true;
        }
        ass_set_frame_size(m_renderer, size.width(), size.height());
        ass_set_storage_size(m_renderer, size.width(), size.height());
        int change = 0;
        qint64 covered = 0;
        for (ASS_Image* image = ass_render_frame(m_renderer, m_track, ms, &change); image; image = image->next) {
            if ((image->color & 0xFF) == 0xFF)
                continue; // fully transparent
            for (int y = 0; y < image->h; ++y)
                for (int x = 0; x < image->w; ++x)
                    covered += image->bitmap[y * image->stride + x] > 0;
        }
        return covered;
    }

private:
    ASS_Library* m_library = nullptr;
    ASS_Track* m_track = nullptr;
    ASS_Renderer* m_renderer = nullptr;
    bool m_fontsSet = false;
};

} // namespace oryn::test
