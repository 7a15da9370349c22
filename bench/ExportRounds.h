#pragma once

#include "BenchHarness.h"

#include <QString>
#include <QStringList>

#include <functional>

#include "Export/TimelineExporter.h"

namespace oryn::bench {

/// Our export and the ffmpeg tool's on the same work, in turn over the rounds.
struct ExportRounds {
    Tool ours{QStringLiteral("oryn"), {}};
    Tool ffmpeg{QStringLiteral("ffmpeg"), {}};
};

/// Runs one of our exports: in a smoke run, which times nothing and compares with
/// no peer, at a fast H.264/HEVC preset and at most 640 wide and high (1080p: a
/// ninth of the pixels): the pictures, sound and files take the same path. (The
/// fastest presets look ahead at nothing and overshoot the rate cap that keeps a
/// movie within its length limit.)
TimelineExporter::Result runExport(TimelineExportRequest request);

/// Runs `request()` (written to `ourOut`) and ffmpeg with `peer` (writing `peerOut`)
/// once per round; each movie must hold `frames` pictures over `seconds` and is
/// removed after the check.
ExportRounds exportRounds(const std::function<TimelineExportRequest()>& request, const QString& ourOut,
                          const QStringList& peer, const QString& peerOut, qint64 frames, double seconds);

} // namespace oryn::bench
