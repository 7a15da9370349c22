#pragma once

#include "support/MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

namespace oryn::test {

/// One picture through an ffmpeg filter graph: `inputs` (same size, opaque) go in
/// as raw rgb24 streams [0:v], [1:v], …; the graph's output comes back as rgba
/// (its alpha kept) or rgb24, as a 32-bit image. Null when ffmpeg fails.
inline QImage ffmpegFilterFrame(const QList<QImage>& inputs, const QString& graph, bool withAlpha = false,
                                const QString& inputFormat = QStringLiteral("rgb24"))
{
    if (inputs.isEmpty())
        return {};
    const QSize size = inputs.front().size();
    QTemporaryDir dir;
    QStringList arguments;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QImage rgb = inputs[i].convertToFormat(inputFormat == QStringLiteral("rgba") ? QImage::Format_RGBA8888
                                                                                           : QImage::Format_RGB888);
        const QString path = dir.filePath(QStringLiteral("in%1.raw").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        for (int y = 0; y < rgb.height(); ++y)
            file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * (rgb.depth() / 8));
        file.close();
        arguments << QStringLiteral("-f") << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt") << inputFormat
                  << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                  << QStringLiteral("-i") << path;
    }
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    arguments << QStringLiteral("-filter_complex") << graph << QStringLiteral("-frames:v") << QStringLiteral("1")
              << QStringLiteral("-f") << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt")
              << (withAlpha ? QStringLiteral("rgba") : QStringLiteral("rgb24")) << out;
    if (!MediaFixtures::ffmpeg(arguments))
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const int channels = withAlpha ? 4 : 3;
    if (bytes.size() < qsizetype(size.width()) * size.height() * channels)
        return {};
    const QImage view(reinterpret_cast<const uchar*>(bytes.constData()), size.width(), size.height(),
                      size.width() * channels, withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return view.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

/// The first picture of an ffmpeg source filter graph (`testsrc2=size=160x90`,
/// `smptehdbars=…`), `size` big, as rgb24 read into a 32-bit image.
inline QImage ffmpegSourceFrame(const QString& graph, QSize size)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    if (!MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph,
                                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                                QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), out}))
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < qsizetype(size.width()) * size.height() * 3)
        return {};
    const QImage view(reinterpret_cast<const uchar*>(bytes.constData()), size.width(), size.height(), size.width() * 3,
                      QImage::Format_RGB888);
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace oryn::test
