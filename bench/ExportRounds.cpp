#include "ExportRounds.h"

#include "Export/ExportPreset.h"

#include <algorithm>
#include <cstdio>

namespace oryn::bench {

TimelineExporter::Result runExport(TimelineExportRequest request)
{
    if (smoke()) {
        request.encoderSpeedPreset = QStringLiteral("veryfast");
        // Within 640 x 640, in proportion, even sides.
        const QSize full = request.renderSizeOverride.value_or(renderSize(request.preset));
        const double scale = std::min(1.0, 640.0 / std::max(full.width(), full.height()));
        request.renderSizeOverride = QSize(int(full.width() * scale) / 2 * 2, int(full.height() * scale) / 2 * 2);
    }
    return TimelineExporter::run(request);
}

ExportRounds exportRounds(const std::function<TimelineExportRequest()>& request, const QString& ourOut,
                          const QStringList& peer, const QString& peerOut, qint64 frames, double seconds)
{
    ExportRounds r;
    for (int round = 0; round < rounds(3); ++round) {
        r.ours.runs.push_back(checkedMovie(measureInProcess([&] {
                                               const auto result = runExport(request());
                                               if (!result)
                                                   std::printf("oryn export failed: %s\n",
                                                               qPrintable(result.error().description()));
                                               return bool(result);
                                           }),
                                           ourOut, frames, seconds));
        if (peers())
            r.ffmpeg.runs.push_back(
                checkedMovie(measureProcess(QStringLiteral("ffmpeg"), peer), peerOut, frames, seconds));
    }
    return r;
}

} // namespace oryn::bench
