/*
 * Collects source folders, counts their media and copies it into the project's media folder. The
 * long steps run as jobs on copies of the store's fields and hand their results to completion
 * lambdas. During a pass the worker also posts updates to the main thread, where `applyUpdate`
 * files them by index into `m_sources`; sources may therefore be appended but not removed until
 * `finish`. For each source the pass lists files, checks space, copies, verifies if asked, then
 * makes proxies and thumbnails. `m_pass` numbers the passes so that leftovers of an older one are
 * ignored.
 */
#include "Media/Management/MediaIngestStore.h"

#include "Media/Management/DemoIngestSources.h"
#include "Media/Management/IngestPass.h"
#include "Media/Management/MediaFileChecks.h"
#include "Media/Management/MediaFileCopy.h"
#include "Media/MediaProbe.h"
#include "Media/ThumbnailCache.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Media/ContainerTags.h"
#include "Platform/Media/StillPicture.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <limits>

namespace oryn {
namespace {

using Status = IngestSource::IngestStatus;
using Type = IngestSource::IngestMediaType;

// Bounds the files visited in one source, counting those that are not media too, so that a huge
// tree cannot keep the walk going.
constexpr qint64 kMaxEntries = 200000;

struct MediaFile {
    QString path;
    qint64 size = 0;
};

// On a cancel the list gathered so far is returned as if it were complete, so a caller that cares
// must ask the cancel flag itself, as `startIngest` does.
QList<MediaFile> mediaFilesOf(const QString& root, const std::atomic<bool>* cancel)
{
    QList<MediaFile> files;
    // Regular files only (no FIFOs or devices); links to folders are not followed.
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    qint64 seen = 0;
    while (it.hasNext() && ++seen <= kMaxEntries) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && !MediaIngestStore::kindOf(info.fileName()).isEmpty())
            files.append({path, info.size()});
    }
    // `QDirIterator` promises no order. Sorting fixes the order of copying, and with it which of
    // two files with equal names gets the "(2)".
    std::sort(files.begin(), files.end(), [](const MediaFile& a, const MediaFile& b) { return a.path < b.path; });
    return files;
}

/// Counts a source's media files and their size.
void measure(IngestSource& source, const std::atomic<bool>* cancel)
{
    qint64 bytes = 0;
    const QList<MediaFile> files = mediaFilesOf(source.path, cancel);
    for (const MediaFile& file : files)
        bytes += file.size;
    source.clipCount = int(files.size());
    source.totalSizeGB = double(bytes) / 1e9;
}

/// A name that is safe as one folder name inside the media folder.
QString binSafe(const QString& name)
{
    // Separators and control characters become "_", so "A/B" turns into "A_B" and stays one
    // folder. The names "." and ".." would point at the media folder or its parent, and an empty
    // name would add no folder, so these become "Unsorted".
    QString out;
    for (const QChar c : name)
        out.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ? u'_' : c);
    out = out.trimmed();
    if (out.isEmpty() || out == u"." || out == u"..")
        return QStringLiteral("Unsorted");
    return out.left(120);
}

// An empty result means that the file goes straight into the media folder, as with `manual` or
// with bins turned off.
QString binFor(const IngestOptions& options, const MediaFile& file, const QString& deviceName)
{
    if (!options.organizeIntoBins)
        return {};
    switch (options.binNamingScheme) {
    case IngestOptions::BinNaming::byDate:
        return QFileInfo(file.path).lastModified().toString(QStringLiteral("yyyy-MM-dd"));
    case IngestOptions::BinNaming::byCamera: {
        const QHash<QString, QString> tags = ContainerTags::read(file.path);
        // Trimming removes the joining space when one tag is missing: with only "model" set to
        // "X1" the result is "X1". Without either tag the source's device name is used.
        const QString camera =
            QString(tags.value(QStringLiteral("make")) + u' ' + tags.value(QStringLiteral("model"))).trimmed();
        return binSafe(camera.isEmpty() ? deviceName : camera);
    }
    case IngestOptions::BinNaming::byMediaType: {
        // `mediaFilesOf` lets through only names with a known kind, so what is neither video nor
        // audio here is a picture.
        const QString kind = MediaIngestStore::kindOf(file.path);
        return kind == u"video" ? QStringLiteral("Video")
            : kind == u"audio"  ? QStringLiteral("Audio")
                                : QStringLiteral("Stills");
    }
    case IngestOptions::BinNaming::manual: break;
    }
    return {};
}

bool isVolumePath(const QString& path)
{
    for (const char* prefix : {"/Volumes/", "/media/", "/run/media/", "/mnt/"}) {
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

/// A still's thumbnail is made whatever its size: the picture is decoded straight
/// to the thumbnail's size.
constexpr StillPicture::Limits kStillLimits{std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max()};

// A failure yields none and does not fail the ingest: `finishCopies` just stores the result with
// the copy.
std::optional<QString> writeThumbnail(const QString& copy, const QString& kind, const QString& folder)
{
    constexpr QSize tile(320, 180);
    QImage picture;
    if (kind == u"image") {
        // The media reader takes no image files.
        picture = StillPicture::read(copy, tile * 2, Qt::KeepAspectRatio, kStillLimits);
    } else if (const auto frames = ThumbnailCache::extract(QUrl::fromLocalFile(copy), tile, 1e9);
               frames && !frames->isEmpty()) {
        picture = frames->first();
    }
    if (picture.isNull() || !QDir().mkpath(folder))
        return std::nullopt;
    const QString target = QDir(folder).filePath(QFileInfo(copy).fileName() + QStringLiteral(".jpg"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture is encoded in memory first, so a failed encoding leaves no file behind.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPEG", 85) || !AtomicFile::write(target, bytes))
        return std::nullopt;
    return target;
}

/// Copies `files` of the source at `i` into its bins under `folder`, verifying each
/// copy when asked, and reports how far it got through `post`; the first problem
/// ends the source.
template <class Post, class Hook>
std::expected<QList<IngestedFile>, QString> copySourceFiles(const QList<MediaFile>& files, const IngestSource& source,
                                                            const IngestOptions& options, const QString& folder,
                                                            const Hook& hook, const Post& post, int i, qint64 total,
                                                            const std::atomic<bool>* cancel)
{
    QList<IngestedFile> copies;
    qint64 done = 0;
    // At least 1, since a source with only empty files has a total of 0.
    const double denominator = double(std::max<qint64>(1, total));
    for (const MediaFile& file : files) {
        const QString bin = binFor(options, file, source.deviceName);
        const QString target = bin.isEmpty() ? folder : QDir(folder).filePath(bin);
        if (!QDir().mkpath(target)) {
            return std::unexpected(QStringLiteral("The folder cannot be created: %1").arg(target));
        }
        double shown = 0;
        // The last argument asks for a digest whether or not the options verify, so this copy
        // takes the read and write loop in `copyInto` and never `copy_file_range`.
        auto copied = MediaFileCopy::copyInto(
            file.path, target, QFileInfo(file.path).fileName(), cancel,
            [&](qint64 bytes) {
                // Copying fills the first 0.7 of a source's progress: with 4 GB done before, 1 GB
                // of this file written and 10 GB in all, it is 0.7 * 5 / 10 = 0.35.
                const double now = 0.7 * double(done + bytes) / denominator;
                // The callback runs for each piece written; posting only steps of 0.01 or more
                // keeps the main thread's queue short.
                if (now - shown >= 0.01) {
                    shown = now;
                    post(i, Status::copying, now);
                }
            },
            true);
        if (!copied) {
            return std::unexpected(copied.error().message());
        }
        done += copied->bytes;
        // The hook sees the copy before it is verified, so a change it makes to the file is caught
        // below when verification is on.
        if (hook)
            hook(copied->path);
        if (options.verifyAfterCopy) {
            post(i, Status::verifying, 0.7 * double(done) / denominator);
            // Reads the copy back and compares it with the digest taken while copying, so the
            // source is not read a second time.
            const auto check = MediaFileCopy::sha256(copied->path, cancel);
            if (!check || *check != copied->sourceSha256) {
                QFile::remove(copied->path); // the copy this pass made, never the source
                return std::unexpected(
                    QStringLiteral("%1: the copy does not match the source").arg(QFileInfo(file.path).fileName()));
            }
        }
        IngestedFile copy{source.id, file.path, copied->path, MediaIngestStore::kindOf(file.path), {}, {}, {}};
        // A copy that cannot be probed is still kept; its `probe` just stays as initialized.
        if (const auto probed = MediaProbe::probeNow(QUrl::fromLocalFile(copied->path)))
            copy.probe = *probed;
        copies.append(copy);
    }
    return copies;
}

/// Makes the proxies and thumbnails the options ask for of the copies of the source
/// at `i`, until the pass is cancelled.
template <class Post, class Proxies>
void finishCopies(QList<IngestedFile>& copies, const IngestOptions& options, const QString& folder,
                  const Proxies& proxies, const Post& post, int i, const JobContext& context)
{
    const auto cancel = context.cancelFlag();
    // Copies not reached before a cancel get no proxy or thumbnail but remain in the list.
    for (qsizetype k = 0; k < copies.size() && !context.isCancelled(); ++k) {
        IngestedFile& copy = copies[k];
        if (options.createProxies && proxies && copy.kind == u"video") {
            // Of four copies the third has k = 2 and shows 0.7 + 0.25 * 2 / 4 = 0.825; the step to
            // 1.0 comes with `Status::complete`.
            post(i, Status::creatingProxy, 0.7 + 0.25 * double(k) / double(copies.size()));
            copy.proxyPath = proxies(copy.path, cancel.get());
        }
        if (options.generateThumbnails && copy.kind != u"audio")
            copy.thumbnailPath =
                writeThumbnail(copy.path, copy.kind, QDir(folder).filePath(QStringLiteral(".thumbnails")));
    }
}

} // namespace

/// The sample cards as measured, or why they could not be made.
struct DemoSourcesResult {
    QList<IngestSource> sources;
    QString problem;
};

MediaIngestStore::MediaIngestStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_measureJob(std::make_unique<JobSlot<IngestSource>>(jobs))
    , m_passJob(std::make_unique<JobSlot<IngestPass>>(jobs))
    , m_demoJob(std::make_unique<JobSlot<DemoSourcesResult>>(jobs))
{
}

MediaIngestStore::~MediaIngestStore() = default;

QString MediaIngestStore::kindOf(const QString& fileName)
{
    static const QSet<QString> video{"mov", "mp4", "m4v",  "mxf", "mts",  "m2ts",
                                     "avi", "mkv", "webm", "mpg", "mpeg", "3gp"};
    static const QSet<QString> audio{"wav", "aif", "aiff", "mp3", "m4a", "aac", "flac", "caf", "ogg", "opus"};
    static const QSet<QString> image{"jpg", "jpeg", "png", "heic", "heif", "tif", "tiff", "dng", "bmp", "gif", "webp"};
    // Only the part after the last dot counts, in lower case: "A001.MOV" is video, while
    // "notes.txt" gives an empty string, which `mediaFilesOf` takes as not media. A suffix added
    // to a set above changes listing, bins and thumbnails at once.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (video.contains(suffix))
        return QStringLiteral("video");
    if (audio.contains(suffix))
        return QStringLiteral("audio");
    if (image.contains(suffix))
        return QStringLiteral("image");
    return {};
}

int MediaIngestStore::totalClipCount() const
{
    int total = 0;
    for (const IngestSource& source : m_sources)
        total += source.clipCount;
    return total;
}

double MediaIngestStore::totalSizeGB() const
{
    double total = 0;
    for (const IngestSource& source : m_sources)
        total += source.totalSizeGB;
    return total;
}

void MediaIngestStore::setMediaFolder(const QString& folder)
{
    if (folder == m_mediaFolder)
        return;
    m_mediaFolder = folder;
    Q_EMIT changed();
}

void MediaIngestStore::setOptions(const IngestOptions& options)
{
    if (options == m_options)
        return;
    m_options = options;
    Q_EMIT changed();
}

void MediaIngestStore::setShowAddSource(bool show)
{
    if (show == m_showAddSource)
        return;
    m_showAddSource = show;
    Q_EMIT changed();
}

void MediaIngestStore::addSource(const QString& folder)
{
    // Cleaning makes "/cards/A/" and "/cards/A" the same text, which the comparison with the
    // listed sources needs.
    const QString clean = QDir::cleanPath(folder);
    if (folder.isEmpty() || !QFileInfo(clean).isDir()) {
        m_message = QStringLiteral("\"%1\" is not a folder that can be read.").arg(folder);
        Q_EMIT changed();
        return;
    }
    for (const IngestSource& source : std::as_const(m_sources)) {
        if (source.path == clean)
            return;
    }
    // A counter and not a flag, as folders and the sample cards can be measured at the same time;
    // each completion takes its own 1 off.
    ++m_measuring;
    m_message.clear();
    Q_EMIT changed();
    m_measureJob->add(
        [clean](JobContext& context) {
            IngestSource source;
            source.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            source.path = clean;
            // The root "/" has an empty file name, so the path itself serves as the name.
            source.deviceName = QFileInfo(clean).fileName().isEmpty() ? clean : QFileInfo(clean).fileName();
            // On a volume path a "DCIM" folder marks a camera card; other volumes are external
            // drives, and a path elsewhere is a plain folder.
            source.mediaType = !isVolumePath(clean)                  ? Type::folder
                : QFileInfo(clean + QStringLiteral("/DCIM")).isDir() ? Type::camera
                                                                     : Type::externalDrive;
            const auto cancel = context.cancelFlag();
            measure(source, cancel.get());
            return source;
        },
        [this](const IngestSource& source) {
            --m_measuring;
            // Asked again, since the same folder may have been added a second time while its first
            // measurement was still running.
            const bool listed = std::any_of(m_sources.cbegin(), m_sources.cend(),
                                            [&](const IngestSource& s) { return s.path == source.path; });
            if (!listed)
                m_sources.append(source);
            Q_EMIT changed();
            Q_EMIT sourceAdded();
        });
}

void MediaIngestStore::addDemoSources()
{
    if (m_isIngesting || m_demoJob->isRunning())
        return;
    ++m_measuring;
    m_message.clear();
    Q_EMIT changed();
    m_demoJob->start(
        [root = m_demoRoot](JobContext& context) {
            DemoSourcesResult result;
            QString folder = root;
            if (folder.isEmpty()) {
                const auto cache = StandardLocations::caches(u"Demo Sources");
                if (!cache) {
                    result.problem = QStringLiteral("The sample cards cannot be made: ") + cache.error().message();
                    return result;
                }
                folder = *cache;
            }
            const auto cancel = context.cancelFlag();
            const auto cards = DemoIngestSources::ensure(folder, cancel.get());
            if (!cards) {
                result.problem = QStringLiteral("The sample cards cannot be made: ") + cards.error();
                return result;
            }
            for (const DemoIngestSources::Card& card : *cards) {
                IngestSource source;
                source.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                source.path = QDir::cleanPath(card.folder);
                source.deviceName = card.deviceName;
                source.mediaType = card.mediaType;
                measure(source, cancel.get());
                result.sources.append(source);
            }
            return result;
        },
        [this](const DemoSourcesResult& result) {
            --m_measuring;
            m_message = result.problem;
            for (const IngestSource& source : result.sources) {
                const bool listed = std::any_of(m_sources.cbegin(), m_sources.cend(),
                                                [&](const IngestSource& s) { return s.path == source.path; });
                if (!listed)
                    m_sources.append(source);
            }
            Q_EMIT changed();
            if (!result.sources.isEmpty())
                Q_EMIT sourceAdded();
        });
}

void MediaIngestStore::removeSource(const QString& sourceID)
{
    // A running pass reports by index into the list it was started with; removing an entry would
    // shift the later ones and send their updates to the wrong source.
    if (m_isIngesting)
        return;
    if (m_sources.removeIf([&](const IngestSource& s) { return s.id == sourceID; }) > 0)
        Q_EMIT changed();
}

void MediaIngestStore::applyUpdate(quint64 pass, int index, IngestSource::IngestStatus status, double progress,
                                   const QString& message)
{
    // Updates are queued, so one may arrive after a newer pass has started; its number gives it
    // away.
    if (pass != m_pass || index < 0 || index >= m_sources.size())
        return;
    IngestSource& source = m_sources[index];
    source.status = status;
    source.progress = progress;
    source.message = message;
    double sum = 0;
    // A failed source counts as finished though its own progress is 0: one complete, one failed
    // and one at 0.35 give 2.35 / 3, about 0.78.
    for (const IngestSource& s : std::as_const(m_sources))
        sum += s.status == Status::complete || s.status == Status::error ? 1.0 : s.progress;
    m_totalProgress = sum / double(std::max<qsizetype>(1, m_sources.size()));
    Q_EMIT changed();
}

void MediaIngestStore::startIngest()
{
    if (m_isIngesting || m_sources.isEmpty())
        return;
    m_isIngesting = true;
    m_totalProgress = 0;
    m_ingested.clear();
    const quint64 pass = ++m_pass;
    Q_EMIT changed();

    // `post` is called on the worker but touches the store only inside the call queued to the main
    // thread. `self` is checked there, because the store may have been deleted by then.
    QPointer<MediaIngestStore> self(this);
    const auto post = [self, pass](int index, Status status, double progress, QString message = {}) {
        QMetaObject::invokeMethod(
            mainThreadContext(),
            [self, pass, index, status, progress, message] {
                if (self)
                    self->applyUpdate(pass, index, status, progress, message);
            },
            Qt::QueuedConnection);
    };
    // The inputs are captured by value, so options, folder or sources changed during the pass take
    // effect only in the next one.
    m_passJob->start(
        [sources = m_sources, options = m_options, folder = m_mediaFolder, proxies = m_proxyMaker, hook = m_copyHook,
         post, pass](JobContext& context) {
            IngestPass result;
            result.pass = pass;
            const auto cancel = context.cancelFlag();
            for (int i = 0; i < sources.size(); ++i) {
                // Goes on through the remaining sources instead of leaving the loop, so that each
                // of them shows "Cancelled".
                if (context.isCancelled()) {
                    result.cancelled = true;
                    post(i, Status::error, 0, QStringLiteral("Cancelled"));
                    continue;
                }
                const IngestSource& source = sources[i];
                post(i, Status::copying, 0);
                if (folder.isEmpty()) {
                    post(i, Status::error, 0,
                         QStringLiteral("Save the project first: media is copied into its folder."));
                    continue;
                }
                const QString path = MediaFileChecks::expandTilde(source.path, QDir::homePath());
                if (!QFileInfo(path).isDir()) {
                    post(i, Status::error, 0, QStringLiteral("The source is not available: %1").arg(path));
                    continue;
                }
                // Listed afresh, because files may have come or gone since the source was
                // measured.
                const QList<MediaFile> files = mediaFilesOf(path, cancel.get());
                qint64 total = 0;
                for (const MediaFile& file : files)
                    total += file.size;
                if (!QDir().mkpath(folder)) {
                    post(i, Status::error, 0, QStringLiteral("The media folder cannot be created: %1").arg(folder));
                    continue;
                }
                // Asked for each source, as the earlier ones may have used up space by now.
                // Unknown free space does not stop the copy.
                if (const auto free = MediaFileCopy::freeBytes(folder); free && *free < total) {
                    post(i, Status::error, 0,
                         QStringLiteral("Not enough free space: %1 GB needed, %2 GB free")
                             .arg(double(total) / 1e9, 0, 'f', 1)
                             .arg(double(*free) / 1e9, 0, 'f', 1));
                    continue;
                }
                auto copied = copySourceFiles(files, source, options, folder, hook, post, i, total, cancel.get());
                QString problem = copied ? QString() : copied.error();
                // A cancel during the listing may leave a short or even empty list that copies
                // without an error, so the flag is asked once more before the source counts as
                // copied.
                if (problem.isEmpty() && context.isCancelled())
                    problem = QStringLiteral("Cancelled");
                if (!problem.isEmpty()) {
                    post(i, Status::error, 0, problem);
                    continue;
                }
                QList<IngestedFile> copies = std::move(*copied);
                // From here a cancel no longer fails the source: its copies are in place and it
                // still ends as complete, with the remaining proxies and thumbnails left out.
                finishCopies(copies, options, folder, proxies, post, i, context);
                result.files += copies;
                post(i, Status::complete, 1.0);
            }
            return result;
        },
        [this](const IngestPass& result) { finish(result); });
}

void MediaIngestStore::finish(const IngestPass& pass)
{
    if (pass.pass != m_pass)
        return;
    // Updates posted by the pass arrive before this result: they were queued first.
    QSet<QString> failed;
    for (const IngestSource& source : std::as_const(m_sources)) {
        if (source.status == Status::error)
            failed.insert(source.id);
    }
    m_ingested.clear();
    for (const IngestedFile& file : pass.files) {
        if (!failed.contains(file.sourceID))
            m_ingested.append(file);
    }
    m_isIngesting = false;
    // Full even when sources failed: the bar tells that the pass is over, and each source's status
    // tells how it went.
    m_totalProgress = 1.0;
    Q_EMIT changed();
    Q_EMIT ingestFinished();
}

// Only requests the stop; `m_isIngesting` stays set, and `startIngest` keeps refusing, until
// `finish` runs.
void MediaIngestStore::cancel()
{
    if (m_isIngesting)
        m_passJob->requestStop();
}

} // namespace oryn
