// Feeds arbitrary bytes to the interchange reader. Besides the sanitizers'
// findings it checks that every imported timeline keeps the reader's promises
// and that the writer turns it into a document the reader accepts again.

#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLImporter.h"

#include <QByteArray>
#include <QString>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkTimeline(const oryn::Timeline& timeline)
{
    for (const auto* clips : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const auto& clip : *clips) {
            check(clip.durationFrames >= 1);
            check(clip.sourceOutFrame > clip.sourceInFrame);
            check(clip.timelineStartFrame >= 0);
        }
    }
    for (qsizetype i = 1; i < timeline.primaryStoryline.size(); ++i)
        check(timeline.primaryStoryline[i - 1].timelineStartFrame <= timeline.primaryStoryline[i].timelineStartFrame);
    for (const auto& marker : timeline.markers)
        check(marker.frame >= 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("oryn.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oryn;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto result = TimelineXMLImporter::importXML(bytes);
    if (!result) {
        check(result.error().code == 1);
        check(!result.error().description().isEmpty());
        return 0;
    }
    checkTimeline(result->timeline);
    for (const auto& timeline : result->furtherTimelines)
        checkTimeline(timeline);
    for (auto it = result->compoundTimelines.cbegin(); it != result->compoundTimelines.cend(); ++it) {
        check(it.key() == it.value().id);
        checkTimeline(it.value());
    }
    // Every compound clip names a timeline the result holds.
    for (const auto& clip : result->timeline.primaryStoryline)
        if (clip.details().compoundTimelineId)
            check(result->compoundTimelines.contains(*clip.details().compoundTimelineId));
    for (const auto& asset : result->assets)
        check(asset.filePath.isEmpty() || asset.filePath.startsWith(u'/'));

    TimelineXMLHandoffConfig config;
    config.embedSourcePaths = true;
    config.includeMarkers = true;
    config.includeAIAnnotations = true;
    config.eventName = result->timeline.name;
    config.libraryName = result->timeline.name;
    const QString text = TimelineXMLExporter::buildXML(result->timeline, config, result->timeline.name);
    const auto again = TimelineXMLImporter::importXML(text.toUtf8());
    check(again.has_value());
    checkTimeline(again->timeline);
    return 0;
}
