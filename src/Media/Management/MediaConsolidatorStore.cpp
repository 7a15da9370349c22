/*
 * Lists a project's media with its state on disk and copies the ticked files into one folder.
 * `scan` and `consolidate` each hand their job copies of what it needs, so the worker lambdas
 * touch no members, and the completion lambdas write the results back. A consolidation picks from
 * `m_reports`, so a scan has to finish before there is anything to copy. `m_isCopying` stays set
 * from `consolidate` to `finishCopy` and also gates progress and `cancel`.
 */
#include "Media/Management/MediaConsolidatorStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/ConsolidationOutcome.h"
#include "Media/Management/MediaFileCopy.h"
#include "Platform/Foundation/ByteCountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <QDir>
#include <QFileInfo>

namespace oryn {
namespace {

// One chosen file as the copy job sees it, taken from the reports so that the job needs no access
// to `m_reports`. An unknown size counts as 0 bytes.
struct CopyItem {
    QString name;
    QString source;
    qint64 bytes = 0;
};

} // namespace

QString MediaFileReport::sizeString() const
{
    // The test is whether a size was recorded, not whether it is above zero, so an empty file
    // shows its size of 0 and not "?".
    return fileSizeBytes ? ByteCountText::format(*fileSizeBytes) : QStringLiteral("?");
}

// `m_destinationPath` is built from `m_home`, which the header declares earlier and which is
// therefore initialized first; `homePath` may already have been moved from by then.
MediaConsolidatorStore::MediaConsolidatorStore(JobRegistry& jobs, QString homePath, QObject* parent)
    : QObject(parent)
    , m_home(homePath.isEmpty() ? QDir::homePath() : std::move(homePath))
    , m_destinationPath(m_home + QStringLiteral("/Desktop/ORYN_Project_Bundle"))
    , m_freeSpace(&MediaFileCopy::freeBytes)
    , m_scanJob(std::make_unique<JobSlot<QList<MediaFileReport>>>(jobs))
    , m_copyJob(std::make_unique<JobSlot<ConsolidationOutcome>>(jobs))
{
    // The bar only moves forward during a copy: a value that arrives after `finishCopy`, or one
    // not above the current value, is dropped without a signal.
    m_copyJob->setProgressHandler([this](float fraction) {
        if (!m_isCopying || double(fraction) <= m_copyProgress)
            return;
        m_copyProgress = double(fraction);
        Q_EMIT changed();
    });
}

// The header only forward-declares `JobSlot` and `ConsolidationOutcome`, and the `unique_ptr`
// members need the complete types to be destroyed, so the destructor is defined here.
MediaConsolidatorStore::~MediaConsolidatorStore() = default;

// Paths are compared as text after cleaning, so ".." is resolved but links are not. With the home
// "/home/ann", "/home/ann/a.mov" is inside, while "/home/annex/a.mov" is not, because the
// separator is part of the prefix.
bool MediaConsolidatorStore::isInside(const QString& path, const QString& home)
{
    if (home.isEmpty() || path.isEmpty())
        return false;
    const QString cleanHome = QDir::cleanPath(home);
    const QString cleanPath = QDir::cleanPath(path);
    if (cleanHome == QStringLiteral("/"))
        return cleanPath.startsWith(QLatin1Char('/'));
    return cleanPath == cleanHome || cleanPath.startsWith(cleanHome + QLatin1Char('/'));
}

int MediaConsolidatorStore::selectedCount() const
{
    return int(std::count_if(m_reports.cbegin(), m_reports.cend(), [](const auto& r) { return r.willCopy; }));
}

bool MediaConsolidatorStore::canConsolidate() const
{
    return std::any_of(m_reports.cbegin(), m_reports.cend(),
                       [](const auto& r) { return r.willCopy && r.status != MediaFileStatus::missing; });
}

void MediaConsolidatorStore::scan(const QList<MediaAsset>& assets)
{
    m_isScanning = true;
    Q_EMIT changed();
    QList<MediaFileReport> pending;
    // Each entry starts ticked, so a new scan discards the ticks changed through `setWillCopy`.
    for (const MediaAsset& asset : assets)
        pending.append({asset.id, asset.name, asset.filePath, MediaFileStatus::missing, std::nullopt, true});
    m_scanJob->start(
        [pending, home = m_home](JobContext& context) {
            QList<MediaFileReport> reports = pending;
            for (qsizetype i = 0; i < reports.size(); ++i) {
                if (context.isCancelled())
                    break;
                MediaFileReport& report = reports[i];
                const QFileInfo info(report.filePath);
                if (report.filePath.isEmpty() || !info.exists()) {
                    report.status = MediaFileStatus::missing;
                } else {
                    report.status =
                        isInside(report.filePath, home) ? MediaFileStatus::local : MediaFileStatus::external;
                    if (info.isFile())
                        report.fileSizeBytes = info.size();
                }
                context.setProgress(float(i + 1) / float(reports.size()));
            }
            return reports;
        },
        [this](const QList<MediaFileReport>& reports) {
            m_reports = reports;
            m_totalSizeBytes = 0;
            for (const MediaFileReport& report : m_reports)
                m_totalSizeBytes += report.fileSizeBytes.value_or(0);
            m_isScanning = false;
            Q_EMIT changed();
            Q_EMIT scanFinished();
        });
}

void MediaConsolidatorStore::setWillCopy(const QString& reportID, bool willCopy)
{
    for (MediaFileReport& report : m_reports) {
        if (report.id != reportID)
            continue;
        // A missing file cannot be copied, so its tick stays as the scan set it.
        if (report.willCopy == willCopy || report.status == MediaFileStatus::missing)
            return;
        report.willCopy = willCopy;
        Q_EMIT changed();
        return;
    }
}

void MediaConsolidatorStore::setDestinationPath(const QString& path)
{
    if (path.isEmpty() || path == m_destinationPath)
        return;
    m_destinationPath = path;
    Q_EMIT changed();
}

void MediaConsolidatorStore::setShowDestinationPicker(bool show)
{
    if (show == m_showDestinationPicker)
        return;
    m_showDestinationPicker = show;
    Q_EMIT changed();
}

void MediaConsolidatorStore::consolidate()
{
    if (m_isCopying)
        return;
    m_isCopying = true;
    m_copyProgress = 0;
    m_copyErrors.clear();
    m_copiedPaths.clear();
    Q_EMIT changed();

    QList<CopyItem> items;
    for (const MediaFileReport& report : m_reports) {
        if (report.willCopy && report.status != MediaFileStatus::missing)
            items.append({report.assetName, report.filePath, report.fileSizeBytes.value_or(0)});
    }
    const QString destination = QDir::cleanPath(m_destinationPath);
    m_copyJob->start(
        [items, destination, freeSpace = m_freeSpace](JobContext& context) {
            ConsolidationOutcome outcome;
            if (!QDir().mkpath(destination)) {
                outcome.errors.append(QStringLiteral("%1: The folder cannot be created").arg(destination));
                return outcome;
            }
            if (items.isEmpty())
                return outcome;
            // The canonical path of a folder that does not exist is empty, so this has to follow
            // `mkpath`.
            const QString destinationReal = QFileInfo(destination).canonicalFilePath();
            qint64 needed = 0;
            for (const CopyItem& item : items) {
                // Files already in the destination take no new space: of three 2 GB files with one
                // already there, 4 GB are needed.
                if (QFileInfo(QFileInfo(item.source).canonicalPath()) != QFileInfo(destinationReal))
                    needed += item.bytes;
            }
            if (freeSpace) {
                if (const auto available = freeSpace(destination); available && *available < needed) {
                    outcome.errors.append(QStringLiteral("%1: Not enough free space (%2 needed, %3 free)")
                                              .arg(QFileInfo(destination).fileName(), ByteCountText::format(needed),
                                                   ByteCountText::format(*available)));
                    return outcome;
                }
            }
            const auto cancel = context.cancelFlag();
            qint64 done = 0;
            // At least 1, since `needed` is 0 when the files are all empty or already in place,
            // and the progress divides by it.
            const qint64 total = std::max<qint64>(1, needed);
            for (qsizetype k = 0; k < items.size(); ++k) {
                if (context.isCancelled()) {
                    outcome.cancelled = true;
                    break;
                }
                const CopyItem& item = items[k];
                const QFileInfo source(item.source);
                // A file already in the destination is its own copy: never touch it.
                if (!destinationReal.isEmpty() && source.canonicalPath() == destinationReal) {
                    outcome.copied.append(source.canonicalFilePath());
                    continue;
                }
                auto copied = MediaFileCopy::copyInto(
                    item.source, destination, source.fileName(), cancel.get(),
                    [&](qint64 bytes) { context.setProgress(float(double(done + bytes) / total)); });
                if (copied) {
                    outcome.copied.append(copied->path);
                    done += copied->bytes;
                } else if (context.isCancelled()) {
                    // `copyInto` reports a cancel as an error too, so the flag is asked first and
                    // the cancel does not land in the error list as a failed file.
                    outcome.cancelled = true;
                    break;
                } else {
                    outcome.errors.append(QStringLiteral("%1: %2").arg(item.name, copied.error().message()));
                    // A failed file counts as done with its scanned size, so that the bar still
                    // advances past it.
                    done += item.bytes;
                }
                context.setProgress(float(double(done) / total));
            }
            if (!outcome.cancelled)
                context.setProgress(1.0f);
            return outcome;
        },
        [this](const ConsolidationOutcome& outcome) { finishCopy(outcome); });
}

// Lowering `m_isCopying` makes the progress handler ignore late values. The bar is set to full
// when something was copied or failed; after a cancel, or when there was nothing to copy, it is
// left alone.
void MediaConsolidatorStore::finishCopy(const ConsolidationOutcome& outcome)
{
    m_isCopying = false;
    m_copyErrors = outcome.errors;
    m_copiedPaths = outcome.copied;
    if (outcome.cancelled)
        m_copyErrors.append(QStringLiteral("Consolidation cancelled: files copied so far are kept."));
    else if (!m_copiedPaths.isEmpty() || !m_copyErrors.isEmpty())
        m_copyProgress = 1.0;
    Q_EMIT changed();
    Q_EMIT consolidationFinished();
}

// Only asks the job to stop; `m_isCopying` stays set until the outcome reaches `finishCopy`.
void MediaConsolidatorStore::cancel()
{
    if (m_isCopying)
        m_copyJob->requestStop();
}

} // namespace oryn
