#pragma once

#include "support/MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTemporaryDir>

namespace oryn::test {

/// The pictures the ffmpeg tool writes with `arguments` (inputs and filters; the
/// raw RGB output is added here), each of `size`; empty when ffmpeg fails.
inline QList<QImage> ffmpegRawFrames(QStringList arguments, QSize size)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("frames.rgb"));
    arguments << QStringLiteral("-f") << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt")
              << QStringLiteral("rgb24") << raw;
    if (!MediaFixtures::ffmpeg(arguments))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    QList<QImage> frames;
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        const QImage view(reinterpret_cast<const uchar*>(bytes.constData() + at), size.width(), size.height(),
                          size.width() * 3, QImage::Format_RGB888);
        frames.append(view.convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

/// Every frame of `movie` as the ffmpeg tool decodes it (after `filter` when one is
/// given), at `size`: the reference pictures the editor's own frames are held to.
inline QList<QImage> ffmpegFrames(const QString& movie, QSize size, const QString& filter = {})
{
    QStringList arguments{QStringLiteral("-i"), movie};
    if (!filter.isEmpty())
        arguments << QStringLiteral("-vf") << filter;
    return ffmpegRawFrames(arguments, size);
}

} // namespace oryn::test
