/*
 * Measures a media file's size, audio rate and picture format in a background job and remembers
 * the answer by path. request() queues the static measure(), and the job's completion handler
 * moves the path from the in-flight set to the cache before emitting measured(). Entries are never
 * dropped or refreshed here, so a file that changes on disk keeps its first answer.
 */
#include "Media/InspectorMediaFacts.h"

#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>
#include <QFuture>
#include <QPointer>

namespace oryn {

InspectorMediaFacts::InspectorMediaFacts(QObject* parent)
    : QObject(parent)
{
}

std::optional<MeasuredMediaFacts> InspectorMediaFacts::facts(const QString& path) const
{
    const auto it = m_cache.constFind(path);
    if (it == m_cache.constEnd())
        return std::nullopt;
    return *it;
}

MeasuredMediaFacts InspectorMediaFacts::measure(const QString& path)
{
    MeasuredMediaFacts facts;
    // Set before the early returns, so a path that is no regular file or cannot be parsed still
    // carries a size label.
    facts.fileSizeLabel = InfoInspectorRules::fileSizeLabelFor(path);
    // Only regular files are opened; the media reader takes local files only.
    if (!QFileInfo(path).isFile())
        return facts;
    const auto info = loadMediaFileInfo(path);
    if (!info)
        return facts;
    // A reported rate of 0 is treated as unknown and leaves the field empty.
    if (!info->audioTracks.isEmpty() && info->audioTracks.first().sampleRate > 0)
        facts.sampleRate = info->audioTracks.first().sampleRate;
    if (!info->videoTracks.isEmpty()) {
        const MediaTrackInfo& video = info->videoTracks.first();
        facts.bitDepth = video.bitDepth;
        if (video.colorPrimaries)
            facts.colorSpace = colorSpaceName(*video.colorPrimaries);
    }
    return facts;
}

std::optional<QString> InspectorMediaFacts::colorSpaceName(const QString& primaries)
{
    if (primaries == QLatin1String("bt709"))
        return QStringLiteral("Rec. 709");
    if (primaries == QLatin1String("bt2020"))
        return QStringLiteral("Rec. 2020");
    if (primaries == QLatin1String("smpte170m") || primaries == QLatin1String("bt470bg"))
        return QStringLiteral("Rec. 601");
    if (primaries == QLatin1String("smpte432"))
        return QStringLiteral("Display P3");
    return std::nullopt;
}

void InspectorMediaFacts::request(const QString& path)
{
    if (path.isEmpty() || m_cache.contains(path) || m_inFlight.contains(path))
        return;
    m_inFlight.insert(path);
    m_measuring.add([path](JobContext&) { return measure(path); },
                    [this, path](const MeasuredMediaFacts& facts) {
                        // Both containers are updated before the signal, so a slot that calls
                        // facts() finds the answer and isPending() is already false.
                        m_inFlight.remove(path);
                        m_cache.insert(path, facts);
                        Q_EMIT measured(path);
                    });
}

} // namespace oryn
