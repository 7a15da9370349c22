/*
 * Keeps the latest outcome for each path, valid only while the file's stamp equals the one stored.
 * Callers take a stamp before analysing and pass a fresh one when asking.
 */
#include "App/Editor/RatedMediaFiles.h"

#include <QFileInfo>

namespace oryn {

RatedMediaFiles::Stamp RatedMediaFiles::stampOf(const QString& path)
{
    const QFileInfo info(path);
    // A missing file has size -1 and an empty one 0, so the two never compare equal.
    return {info.exists() ? info.size() : -1, info.lastModified()};
}

void RatedMediaFiles::rated(const QString& path, const Stamp& stamp, const ClipQualityReport& report)
{
    m_files.insert(path, Entry{stamp, report});
}

void RatedMediaFiles::unmeasurable(const QString& path, const Stamp& stamp)
{
    m_files.insert(path, Entry{stamp, std::nullopt});
}

std::optional<ClipQualityReport> RatedMediaFiles::reportFor(const QString& path, const Stamp& now,
                                                            const QString& clipID) const
{
    const auto found = m_files.constFind(path);
    if (found == m_files.constEnd() || found->stamp != now || !found->report)
        return std::nullopt;
    ClipQualityReport report = *found->report;
    // Only the copy gets the clip's id; the stored report stays as it was.
    report.id = clipID;
    return report;
}

bool RatedMediaFiles::isUnmeasurable(const QString& path, const Stamp& now) const
{
    const auto found = m_files.constFind(path);
    // False for an unknown or changed file, which can therefore be analysed again.
    return found != m_files.constEnd() && found->stamp == now && !found->report;
}

} // namespace oryn
