#include "ExportRounds.h"

#include "Export/TimelineExporter.h"

#include <cstdio>

namespace oryn::bench {

ExportRounds exportRounds(const std::function<TimelineExportRequest()>& request, const QString& ourOut,
                          const QStringList& peer, const QString& peerOut, qint64 frames, double seconds)
{
    ExportRounds r;
    for (int round = 0; round < rounds(3); ++round) {
        r.ours.runs.push_back(checkedMovie(measureInProcess([&] {
                                               const auto result = TimelineExporter::run(request());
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
