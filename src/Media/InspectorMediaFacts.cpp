#include "Media/InspectorMediaFacts.h"

#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>
#include <QFuture>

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
    facts.fileSizeLabel = InfoInspectorRules::fileSizeLabelFor(path);
    // Only regular files are opened; the media reader takes local files only.
    if (QFileInfo(path).isFile())
        if (const auto info = loadMediaFileInfo(path);
            info && !info->audioTracks.isEmpty() && info->audioTracks.first().sampleRate > 0)
            facts.sampleRate = info->audioTracks.first().sampleRate;
    return facts;
}

void InspectorMediaFacts::request(const QString& path)
{
    if (path.isEmpty() || m_cache.contains(path) || m_inFlight.contains(path))
        return;
    m_inFlight.insert(path);
    WorkPools::run(WorkPools::media(), [path] {
        return measure(path);
    }).then(this, [this, path](const MeasuredMediaFacts& facts) {
        m_inFlight.remove(path);
        m_cache.insert(path, facts);
        Q_EMIT measured(path);
    });
}

} // namespace oryn
