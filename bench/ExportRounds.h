#pragma once

#include "BenchHarness.h"

#include <QString>
#include <QStringList>

#include <functional>

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"

#include <QHash>

#include <QSize>

#include <memory>

namespace oryn::bench {

/// Our export and the ffmpeg tool's on the same work, in turn over the rounds.
struct ExportRounds {
    Tool ours{QStringLiteral("oryn"), {}};
    Tool ffmpeg{QStringLiteral("ffmpeg"), {}};
};

/// The peak video rate our exporter puts on a 30 fps programme of
/// `programmeSeconds` at "high" quality, "medium" bit rate, web-optimised (the rate
/// that keeps the file within its length limit).
qint64 peerMaxRate(double programmeSeconds);
/// The ffmpeg CLI's encoder settings for what our exporter picks there: x264
/// "medium" at CRF 18 under `maxRate`, BT.709, 30 fps, AAC at 192 kbit/s, faststart.
QStringList peerEncoderArguments(qint64 maxRate);

/// A programme of `clips`, each from 0 to `seconds`, into a YouTube 16:9 MP4 at
/// "high" quality; with `dissolvesAndGrades` a medium dissolve into each clip and
/// the benchmarks' grade on every one.
TimelineExportRequest exportRequest(const QStringList& clips, double seconds, const QString& out,
                                    bool dissolvesAndGrades, bool reversed = false);
/// `timeline` as the export sheet renders it (its render graph at `projectSize`)
/// with the timeline's sound.
TimelineExportRequest graphRequest(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, double seconds,
                                   const QString& out, QSize projectSize = QSize(1920, 1080));

/// Runs one of our exports: in a smoke run, which times nothing and compares with
/// no peer, at a fast H.264/HEVC preset and at most 640 wide and high (1080p: a
/// ninth of the pixels): the pictures, sound and files take the same path. (The
/// fastest presets look ahead at nothing and overshoot the rate cap that keeps a
/// movie within its length limit.)
TimelineExporter::Result runExport(TimelineExportRequest request);

/// Runs `request()` (written to `ourOut`) and ffmpeg with `peer` (writing `peerOut`)
/// once per round, until the measures `goals` judge have settled (see
/// roundsSettled); each movie must hold `frames` pictures over `seconds` and is
/// removed after the check.
ExportRounds exportRounds(const std::function<TimelineExportRequest()>& request, const QString& ourOut,
                          const QStringList& peer, const QString& peerOut, qint64 frames, double seconds,
                          const std::vector<Goal>& goals = {});

/// Draws frames 0 to `frames` - 1 of `graph` at `size` without encoding them;
/// false when a frame cannot be drawn.
bool renderEveryFrame(const std::shared_ptr<const RenderGraph>& graph, QSize size, qint64 frames);

} // namespace oryn::bench
