#pragma once

#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace oryn::test {

/// ffmpeg's `ass` filter's picture of `script` on a black 1920×1080 frame at 2 s.
inline QImage ffmpegDrawing(const QString& script)
{
    QTemporaryDir dir;
    const QString assPath = dir.filePath(QStringLiteral("ours.ass"));
    QFile file(assPath);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(script.toUtf8());
    file.close();
    const QString png = dir.filePath(QStringLiteral("ffmpeg.png"));
    if (!MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=black:s=1920x1080:r=10:d=3,format=rgb24", "-vf",
                                "ass=" + assPath, "-ss", "2", "-frames:v", "1", png}))
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

/// Checks a subtitle drawn by `SubtitleRenderer` on a black 1920×1080 frame against
/// ffmpeg's `ass` filter on `reference` (by default the cue's own script), at 2 s
/// into a cue that shows from 0 to 5 s: mean difference at most 1 level, 99.5 % of
/// pixels within 4. On failure both pictures are saved in the build folder under
/// `name`.
inline void expectMatchesFfmpeg(const SubtitleCue& shown, const QString& name, QString reference = {})
{
    const QSize size(1920, 1080);
    if (reference.isEmpty())
        reference = SubtitleScript::script({shown}, size);
    const QImage theirs = ffmpegDrawing(reference);
    ASSERT_FALSE(theirs.isNull()) << name.toStdString();
    const QImage layer = SubtitleRenderer({shown}).render(size, 2000);
    QImage ours(size, QImage::Format_RGB32);
    ours.fill(Qt::black);
    {
        QPainter painter(&ours);
        painter.drawImage(0, 0, layer);
    }
    ASSERT_EQ(theirs.size(), ours.size());
    double sum = 0;
    qint64 close = 0;
    bool ink = false;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            const int dr = std::abs(qRed(a) - qRed(b)), dg = std::abs(qGreen(a) - qGreen(b)),
                      db = std::abs(qBlue(a) - qBlue(b));
            sum += (dr + dg + db) / 3.0;
            close += std::max({dr, dg, db}) <= 4;
            ink = ink || qAlpha(layer.pixel(x, y)) > 0;
        }
    }
    const double pixels = double(ours.width()) * ours.height();
    EXPECT_TRUE(ink) << name.toStdString() << ": something is drawn";
    EXPECT_LE(sum / pixels, 1.0) << name.toStdString();
    EXPECT_GE(close / pixels, 0.995) << name.toStdString();
    if (::testing::Test::HasFailure()) {
        ours.save(buildDir() + QStringLiteral("/subtitle-ours-%1.png").arg(name));
        theirs.save(buildDir() + QStringLiteral("/subtitle-ffmpeg-%1.png").arg(name));
    }
}

} // namespace oryn::test
