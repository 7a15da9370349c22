#pragma once
// HDR test media, made through the one fixture generator: the ffmpeg tool's
// zscale conversion of its own test pattern, cached like every other fixture.

#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QSize>
#include <QString>

namespace oryn::test::HDRFixtures {

/// 10-bit HEVC HDR video of ffmpeg's `testsrc2` at `size` and 25 fps: its colours
/// taken to BT.2020 primaries and encoded with `transfer` ("smpte2084" for PQ,
/// "arib-std-b67" for HLG), SDR white at 1000 nits, tagged so; `seconds` long.
/// 4:4:4 (`chroma` "444"), so that a comparison of pictures measures the light's
/// conversion rather than how two decoders fill in subsampled colour, or 4:2:0
/// ("420"), as cameras record.
inline QString hdrHevc(MediaFixtures& fixtures, const QString& transfer, QSize size = {320, 180}, int seconds = 1,
                       const QString& chroma = QStringLiteral("444"))
{
    const QString dims = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return fixtures.make(QStringLiteral("hdr_%1_%2_%3s_%4_v1.mp4").arg(transfer, dims).arg(seconds).arg(chroma),
                         [=](const QString& out) {
                             return MediaFixtures::ffmpeg(
                                 {"-f",
                                  "lavfi",
                                  "-i",
                                  QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(dims).arg(seconds),
                                  "-vf",
                                  "format=gbrp,zscale=tin=709:pin=709:min=gbr:rin=full:t=" + transfer
                                      + ":p=2020:m=2020_ncl:r=limited:npl=1000,format=yuv" + chroma + "p10le",
                                  "-c:v",
                                  "libx265",
                                  "-preset",
                                  "ultrafast",
                                  "-x265-params",
                                  "log-level=error:qp=4",
                                  "-color_trc",
                                  transfer,
                                  "-color_primaries",
                                  "bt2020",
                                  "-colorspace",
                                  "bt2020nc",
                                  "-tag:v",
                                  "hvc1",
                                  "-f",
                                  "mp4",
                                  out});
                         });
}

/// A copy of the HEVC file `path` whose stream says its transfer is 99, a value
/// that names no transfer function (a damaged HDR tag), in Matroska.
inline QString brokenTransferCopy(MediaFixtures& fixtures, const QString& path)
{
    return fixtures.make(
        QStringLiteral("broken_transfer_%1.mkv").arg(QFileInfo(path).completeBaseName()), [=](const QString& out) {
            return MediaFixtures::ffmpeg({"-i", path, "-c", "copy", "-bsf:v",
                                          "hevc_metadata=transfer_characteristics=99", "-f", "matroska", out});
        });
}

} // namespace oryn::test::HDRFixtures
