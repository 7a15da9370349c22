/*
 * Brings files into the open project by two routes of one shape: paths are picked in a panel, the
 * slow reading runs in a session job, and the store is changed only once the result is back. The
 * media route gathers a ProbedFile per path and turns the present ones into assets in one project
 * update. The interchange route parses one document and merges its timelines, assets and compound
 * timelines. Both need a project and a timeline to write into: the media route ensures them before
 * its job starts, the interchange route only after a successful parse.
 */
#include "App/Editor/MediaImportHandler.h"

#include "App/Editor/AssetCacheLoad.h"
#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/ProjectBootstrap.h"
#include "App/Editor/StripReading.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Export/TimelineXMLImporter.h"
#include "Media/Management/MediaContentHash.h"
#include "Media/MediaImportRules.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/ReaderJob.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <expected>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcImport, "oryn.import")

struct ProbedFile {
    QString path;
    // False for a path that RegularFile::check rejects. Such an entry has neither probe nor
    // identity and ends up only as a name in the status.
    bool present = false;
    // Empty for an absent file and for a failed probe alike, so `present` has to be tested first:
    // a present file without a probe still becomes an asset.
    std::optional<MediaProbeResult> probe;
    // Filled independently of the probe, so a file whose format cannot be read can still get its
    // size and hash.
    std::optional<MediaContentIdentity> identity;
};

QString countedItems(qsizetype n)
{
    return CountText::of(n, u"item");
}

} // namespace

using InterchangeRead = std::expected<TimelineXMLImporter::ImportResult, QString>;

struct MediaImportHandler::InterchangeReading : StripReading<InterchangeRead> {
    using StripReading::StripReading;
};

// The callback handed over here emits the same signal as the completion in
// importInterchangeFile(), so a listener needs only one connection.
MediaImportHandler::MediaImportHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_interchange(std::make_unique<InterchangeReading>(session, interchangeReadingLabel(), interchangeStoppedText(),
                                                         [this] { Q_EMIT interchangeImportFinished(); }))
{
}

// Defaulted here because InterchangeReading is complete at this point; the header only declares
// it, and unique_ptr cannot delete an incomplete type.
MediaImportHandler::~MediaImportHandler() = default;

QString MediaImportHandler::interchangeReadingLabel()
{
    return QStringLiteral("Importing ORYNXML…");
}

QString MediaImportHandler::interchangeStoppedText()
{
    return QStringLiteral("ORYNXML import stopped: nothing was imported.");
}

bool MediaImportHandler::isReadingInterchange() const
{
    return m_interchange->isRunning();
}

const QStringList& MediaImportHandler::mediaExtensions()
{
    // Built on the first call and then shared, which makes returning a reference valid. The relink
    // panel builds its filter from the same list.
    static const QStringList extensions{"mp4", "m4v", "mov",  "avi",  "mkv",  "webm", "mts",  "m2ts", "ts",  "mpg",
                                        "mxf", "mp3", "wav",  "aiff", "aif",  "m4a",  "aac",  "flac", "ogg", "opus",
                                        "ac3", "jpg", "jpeg", "png",  "tiff", "tif",  "heic", "gif",  "bmp", "webp"};
    return extensions;
}

void MediaImportHandler::importMedia()
{
    EditorFileDialogs::OpenRequest request;
    request.title = QStringLiteral("Import Media");
    QStringList patterns;
    for (const QString& extension : mediaExtensions())
        patterns << QStringLiteral("*.") + extension;
    // A Qt name filter wants its globs separated by spaces within the parentheses, so the list
    // becomes "Media (*.mp4 *.m4v *.mov …)".
    request.nameFilters = {QStringLiteral("Media (%1)").arg(patterns.join(u' ')), QStringLiteral("All files (*)")};
    request.allowMultiple = true;
    const QStringList chosen = m_session.fileDialogs().chooseFilesToOpen(request);
    // A cancelled panel leaves before importFiles(), so no project is created and no finished
    // signal follows.
    if (chosen.isEmpty())
        return;
    importFiles(chosen);
}

void MediaImportHandler::importFiles(const QStringList& paths)
{
    // Done before the job starts, so that the project exists by the time the probed files are
    // delivered.
    ensureProjectAndTimeline(m_session);
    m_session.showStatus(QStringLiteral("Importing %1…").arg(countedItems(paths.size())), WorkspaceActionTone::success);

    // The work outlives this call, so it holds its own copy of the paths; it touches neither the
    // handler nor the store.
    auto job = m_session.jobs().start([paths](JobContext& context) {
        QList<ProbedFile> probed;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Checked between files: the file under way is finished first, and the entries
            // gathered so far are still returned.
            if (context.isCancelled())
                break;
            ProbedFile file{paths[i]};
            file.present = bool(RegularFile::check(paths[i]));
            if (file.present) {
                auto result = MediaProbe::probeNow(QUrl::fromLocalFile(paths[i]));
                if (result)
                    file.probe = *result;
                else
                    qCInfo(lcImport) << "Probe failed for" << paths[i] << description(result.error());
                file.identity = MediaContentHash::of(paths[i]);
            }
            probed.append(std::move(file));
            // Counts finished files, so four files report 0.25, 0.5, 0.75 and 1. An empty list
            // never enters the loop, hence no division by zero.
            context.setProgress(float(i + 1) / float(paths.size()));
        }
        return probed;
    });

    // The handler may be destroyed while the job runs. The session is reached through it, so the
    // delivery tests the pointer before anything else.
    QPointer<MediaImportHandler> self(this);
    MainThreadDelivery::later(job.future(), [self](const QList<ProbedFile>& probed) {
        if (!self)
            return;
        EditorSession& session = self->m_session;
        EditorStore& store = session.store();
        QList<MediaAsset> added;
        QStringList missing;
        for (const ProbedFile& file : probed) {
            if (!file.present) {
                missing << QFileInfo(file.path).fileName();
                continue;
            }
            // A missing probe is passed on as an empty optional, and the import rules supply the
            // fallback values.
            MediaAsset asset = MediaImportRules::assetFor(file.path, file.probe);
            // Without an identity the asset keeps whatever size and hash assetFor() gave it.
            if (file.identity) {
                asset.fileSize = file.identity->size;
                asset.contentHash = file.identity->hash;
            }
            added.append(std::move(asset));
        }
        // All assets go in with one update, not one per file. They are copied because the ids, the
        // selection and the count below still need the list.
        if (!added.isEmpty())
            store.updateProject([&](Project& project) { project.mediaAssets.append(added); });
        // A few files' thumbnails and outlines started on each turn, not a thousand on one.
        QStringList addedIDs;
        addedIDs.reserve(added.size());
        for (const MediaAsset& asset : added)
            addedIDs.append(asset.id);
        AssetCacheLoad::startAll(session, std::move(addedIDs));
        if (!added.isEmpty()) {
            session.updateWindowState([&](EditorWindowState& window) {
                window.emptyStateOverlayDismissed = true;
                window.selectedBrowserAssetID = added.first().id;
            });
        }

        const qsizetype k = added.size();
        // Only a build that really started is announced.
        bool analyzing = false;
        if (k > 0) {
            // Read after the update above, so the analysis gets the asset dictionary of a project
            // that already holds the new media.
            if (const auto timeline = store.currentTimeline(); timeline && store.project())
                analyzing = store.analysis().analyzeProject(store.project()->id, *timeline, store.mediaAssetDict(),
                                                            store.analysis().transcriptWords(), store.mutationCount());
            ActivityCenter::shared().log(ActivityEntry::Kind::importEvent,
                                         QStringLiteral("Imported %1").arg(CountText::of(k, u"media item")),
                                         analyzing ? QStringLiteral("Perception graph build queued.") : QString());
        }
        // Absent files turn the banner into a warning that names them, and it then leaves out the
        // background analysis even if that started. With three files chosen and b.mov gone, two
        // are counted as imported and b.mov is listed.
        if (missing.isEmpty()) {
            session.showStatus(analyzing ? QStringLiteral("Imported %1. Analyzing in background…").arg(countedItems(k))
                                         : QStringLiteral("Imported %1.").arg(countedItems(k)),
                               WorkspaceActionTone::success);
        } else {
            session.showStatus(QStringLiteral("Imported %1. Not found: %2.").arg(countedItems(k), missing.join(u", ")),
                               WorkspaceActionTone::warning);
        }
        // Comes last, so a listener finds the assets, the selection and the status already in
        // place.
        Q_EMIT self->mediaImportFinished();
    });
}

void MediaImportHandler::importFCPXML()
{
    EditorFileDialogs::OpenRequest request;
    request.title = QStringLiteral("Import ORYNXML");
    request.nameFilters = {QStringLiteral("ORYNXML / FCPXML (*.fcpxml *.fcpxmld)")};
    const QStringList chosen = m_session.fileDialogs().chooseFilesToOpen(request);
    if (chosen.isEmpty())
        return;
    importInterchangeFile(chosen.first());
}

void MediaImportHandler::importInterchangeFile(const QString& path)
{
    // The first function does the parsing and sees only the path and the job; the second has the
    // handler and is the one that changes the project.
    m_interchange->start(
        [path](JobContext& job) -> InterchangeRead {
            // The XML reader watches the job: how far it got, and whether to stop.
            const ReaderJob reading(&job);
            auto parsed = TimelineXMLImporter::importFile(path);
            job.setProgress(1.0f);
            // The parser's error is flattened to its text here, as the result type carries a plain
            // string that the status can show.
            if (!parsed)
                return std::unexpected(parsed.error().description());
            return std::move(*parsed);
        },
        [this, path](const InterchangeRead& result) {
            // A failed parse passes through here too: applyInterchange() shows the error and
            // returns, and the signal is still emitted.
            applyInterchange(path, result);
            Q_EMIT interchangeImportFinished();
        });
}

void MediaImportHandler::applyInterchange(const QString& path, const InterchangeRead& result)
{
    EditorSession& session = m_session;
    // Tested before a project is ensured, so that a bad file cannot leave a new, empty project
    // behind.
    if (!result) {
        session.showStatus(QStringLiteral("ORYNXML import failed: ") + result.error(), WorkspaceActionTone::blocked);
        return;
    }
    ensureProjectAndTimeline(session);
    EditorStore& store = session.store();
    if (!store.project())
        return;
    // Drops only the last suffix: "Cut.v2.fcpxml" gives "Cut.v2".
    const QString name = QFileInfo(path).completeBaseName();
    // Every project of the document is a timeline of its own. A document of one
    // project names its timeline after the file; several keep their own names.
    QList<Timeline> timelines{result->timeline};
    timelines.append(result->furtherTimelines);
    if (timelines.size() == 1)
        timelines.first().name = name;
    store.updateProject([&](Project& project) {
        // A second timeline under an id the project already uses could never be
        // selected: the imported one gets an id of its own then.
        QSet<QString> ids;
        for (const Timeline& existing : project.timelines)
            ids.insert(existing.id);
        // Each id is recorded as it is settled, so two imported timelines sharing an id are
        // separated as well: the first keeps it and the second gets a new one.
        for (Timeline& timeline : timelines) {
            if (ids.contains(timeline.id))
                timeline.id = newUuidString();
            ids.insert(timeline.id);
        }
        QSet<QString> known;
        for (const MediaAsset& asset : project.mediaAssets)
            known.insert(asset.id);
        // Assets follow the opposite rule to timelines: on an equal id the one already present
        // wins and the imported one is skipped. Clips refer to assets by id, so a renewed id would
        // cut that link.
        for (const MediaAsset& asset : result->assets) {
            if (!known.contains(asset.id)) {
                known.insert(asset.id);
                project.mediaAssets.append(asset);
            }
        }
        if (!result->compoundTimelines.isEmpty()) {
            // The project's compound timelines are optional, and the container is made only when
            // there is something to put in it.
            if (!project.compoundTimelines)
                project.compoundTimelines.emplace();
            for (auto it = result->compoundTimelines.cbegin(); it != result->compoundTimelines.cend(); ++it)
                project.compoundTimelines->insert(it.key(), it.value());
        }
        project.timelines.append(timelines);
    });
    // Has to follow the update, which works on this same list by reference: the first timeline may
    // have been given a new id there.
    store.setSelectedTimelineID(timelines.first().id);

    QString status = timelines.size() == 1
        ? QStringLiteral("ORYNXML imported: \"%1\"").arg(name)
        : QStringLiteral("ORYNXML imported: %1 timelines from \"%2\"").arg(timelines.size()).arg(name);
    // Warnings are only counted in the text. The tone turns to warning for a note or for content
    // that was not read, not for this count.
    if (const qsizetype w = result->warnings.size(); w > 0)
        status += QStringLiteral(" (%1)").arg(CountText::of(w, u"warning"));
    if (!result->note.isEmpty())
        status += u". " + result->note;
    if (!result->notRead.isEmpty())
        status += u". " + result->notRead;
    session.showStatus(status,
                       result->notRead.isEmpty() && result->note.isEmpty() ? WorkspaceActionTone::success
                                                                           : WorkspaceActionTone::warning);
}

} // namespace oryn
