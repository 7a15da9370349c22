/*
 * Looks for a renamed file by narrowing down: the folder is listed, files of the recorded size are
 * kept, and those are digested until one matches the recorded content. The reading budget in
 * `m_spent` carries over from call to call, so one object should serve a whole batch of missing
 * files.
 */
#include "Media/Management/RenamedFileSearch.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/MediaContentHash.h"
#include "Platform/Foundation/Job.h"

#include <QDirIterator>
#include <QFileInfo>

namespace oryn {

std::optional<QString> RenamedFileSearch::find(const MediaAsset& asset, const QString& expandedPath,
                                               const JobContext* context)
{
    if (!asset.fileSize || !asset.contentHash || asset.contentHash->isEmpty() || *asset.fileSize < 0)
        return std::nullopt;
    const QFileInfo gone(expandedPath);
    const QString folder = gone.absolutePath();
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    // Sizes first: a listing costs no reading of content.
    QStringList sameSize;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    // Skipped entries count towards the listing limit too, which bounds the time spent in a huge
    // folder.
    for (int listed = 0; it.hasNext() && listed < kMaxListedEntries; ++listed) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.fileName() == gone.fileName() || !info.isFile() || info.isSymLink())
            continue;
        if (info.size() == *asset.fileSize)
            sameSize << info.filePath();
        if (sameSize.size() >= kMaxCandidates)
            break;
    }
    // An estimate of the bytes one digest reads: the whole file when small, otherwise the samples,
    // and never more than the file's size.
    const qint64 cost = std::min<qint64>(*asset.fileSize,
                                         *asset.fileSize <= MediaContentHash::kWholeFileBytes
                                             ? MediaContentHash::kWholeFileBytes
                                             : MediaContentHash::kSampleCount * MediaContentHash::kSampleBytes);
    // Directory order is not fixed; sorting makes the choice repeatable when several kept
    // candidates have the same content.
    sameSize.sort();
    for (const QString& candidate : std::as_const(sameSize)) {
        // Checked before reading, so the budget is not overrun. At 100 MiB each, two candidates
        // fit into 256 MiB and the third ends the search.
        if ((context && context->isCancelled()) || m_spent + cost > kMaxDigestBytes)
            return std::nullopt;
        m_spent += cost;
        const auto identity = MediaContentHash::of(candidate);
        // The size is compared again because the file may have changed since it was listed.
        if (identity && identity->size == *asset.fileSize && identity->hash == *asset.contentHash)
            return candidate;
    }
    return std::nullopt;
}

} // namespace oryn
