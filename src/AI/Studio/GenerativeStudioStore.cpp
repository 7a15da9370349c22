/*
 * Carries each audio request from a new row to its end through a chain of callbacks.
 * `requestAudio` adds the row, `submit` sends the job, `follow` polls until the status is no
 * longer a running one, and `complete` fetches and imports the file. Success and failure both
 * leave through `end`, which lowers the busy counter and tells the caller. The callbacks share one
 * run record and test that the store still exists before touching it. B-roll requests take none of
 * these steps and fail within the call.
 */
#include "AI/Studio/GenerativeStudioStore.h"

#include "AI/Director/MediaGenerationClient.h"
#include "AI/Studio/GeneratedMediaFetch.h"
#include "AI/Studio/GenerativeStudioRequests.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/Uuid.h"

#include <QFile>
#include <QPointer>

namespace oryn {

namespace {

QString fileStem(AudioGenerationType type)
{
    switch (type) {
    case AudioGenerationType::backgroundMusic: return QStringLiteral("music");
    case AudioGenerationType::ambienceBed: return QStringLiteral("ambience");
    case AudioGenerationType::voiceoverScript: return QStringLiteral("voiceover");
    case AudioGenerationType::sfx: return QStringLiteral("sfx");
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return QStringLiteral("audio");
}

} // namespace

// State of one audio request, apart from its row. The store keeps no list of runs: the pending
// callbacks hold the shared pointer, so the record lives as long as a step is outstanding, even
// when the row has been removed.
struct GenerativeStudioStore::AudioRun {
    QString rowID;
    AudioGenerationRequest request;
    int polls = 0;
    std::function<void()> finished;
    // Set by `end`, so that a run is counted out and reported once.
    bool ended = false;
};

GenerativeStudioStore::GenerativeStudioStore(StudioServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

GenerativeStudioStore::~GenerativeStudioStore() = default;

void GenerativeStudioStore::requestBRoll(const GenerativeBRollRequest& request)
{
    GenerativeBRollResult row;
    row.id = newUuidString();
    row.request = request;
    row.status = GenerativeStatus::queued;
    row.createdAt = QDateTime::currentDateTimeUtc();
    m_broll.append(row);
    ++m_pendingBRoll;
    // The whole run is one turn: a redraw only ever sees the failed row.
    for (GenerativeBRollResult& existing : m_broll) {
        // The list holds its own copy of `row`, so the failure must be written to the entry found
        // by id, not to the local variable.
        if (existing.id == row.id) {
            existing.status = GenerativeStatus::failed;
            existing.error = QString::fromUtf8(kBRollUnavailableText);
            break;
        }
    }
    // Lowered before the signal, so a listener that asks `isGeneratingBRoll` does not count this
    // request.
    --m_pendingBRoll;
    Q_EMIT changed();
}

// Returns a pointer into `m_audio`, or null when the row is gone. Appending, removing or replacing
// rows can invalidate it, so look the row up again in each callback instead of keeping the
// pointer.
AudioGenerationResult* GenerativeStudioStore::audioRow(const QString& id)
{
    for (AudioGenerationResult& row : m_audio)
        if (row.id == id)
            return &row;
    return nullptr;
}

void GenerativeStudioStore::requestAudio(const AudioGenerationRequest& request, std::function<void()> finished)
{
    auto run = std::make_shared<AudioRun>();
    run->rowID = newUuidString();
    run->request = request;
    run->finished = std::move(finished);

    AudioGenerationResult row;
    row.id = run->rowID;
    row.request = request;
    row.status = GenerativeStatus::generating; // queued and generating fall in one turn
    // The requested length; the measured one goes to `probedDurationSeconds` after the import.
    row.durationSeconds = request.durationSeconds;
    row.createdAt = QDateTime::currentDateTimeUtc();
    m_audio.append(row);
    ++m_pendingAudio;
    // Announced before submitting, so listeners see the generating row before any outcome. The row
    // and the counter are both in place by then.
    Q_EMIT changed();
    submit(run);
}

void GenerativeStudioStore::submit(const std::shared_ptr<AudioRun>& run)
{
    // Without a client the run fails here, so `finished` runs before `requestAudio` returns.
    if (!m_services.client)
        return fail(run, QString::fromLatin1(MediaGenError::kInvalidURLText));
    // The answer may arrive after the store is destroyed; the QPointer is null by then and the
    // callback returns without touching it.
    QPointer<GenerativeStudioStore> self(this);
    auto answered = [self, run](const MediaGenerationClient::JobResult& result) {
        if (!self)
            return;
        if (!result)
            return self->fail(run, result.error().description());
        self->follow(run, *result);
    };
    MediaGenerationClient& client = *m_services.client;
    switch (run->request.type) {
    case AudioGenerationType::backgroundMusic:
    case AudioGenerationType::ambienceBed:
        client.generateMusic(GenerativeStudioRequests::music(run->request), answered);
        break;
    case AudioGenerationType::voiceoverScript:
        client.synthesizeVoiceover(GenerativeStudioRequests::voiceover(run->request), answered);
        break;
    case AudioGenerationType::sfx:
        client.generateSFX(GenerativeStudioRequests::soundEffect(run->request), answered);
        break;
    }
}

void GenerativeStudioStore::follow(const std::shared_ptr<AudioRun>& run, const MediaJobResponse& job)
{
    // Any status other than these two goes to `complete`, which accepts only "completed". An
    // unknown status therefore fails the run instead of being polled on.
    const bool running = job.status == u"queued" || job.status == u"generating";
    if (!running)
        return complete(run, job);
    // `polls` is 0 at the submit answer and rises by one per poll. If the answer to poll 60 still
    // says running, the run fails, after 60 waits of 2 s, or 120 s plus the time the requests
    // took. The job's own error text is preferred when it has one.
    if (run->polls >= kMaxPolls) {
        return fail(run, job.error ? *job.error : QString::fromUtf8(kTimedOutText));
    }
    QPointer<GenerativeStudioStore> self(this);
    Scheduler& scheduler = m_services.scheduler ? *m_services.scheduler : Scheduler::shared();
    const QString jobID = job.id;
    // The next wait is set only once an answer has come in, so polls of one run never overlap.
    scheduleFor(scheduler, kPollIntervalMs, this, [self, run, jobID] {
        if (!self)
            return;
        ++run->polls;
        self->m_services.client->pollJob(jobID, [self, run](const MediaGenerationClient::JobResult& result) {
            if (!self)
                return;
            if (!result)
                return self->fail(run, result.error().description());
            self->follow(run, *result);
        });
    });
}

void GenerativeStudioStore::complete(const std::shared_ptr<AudioRun>& run, const MediaJobResponse& job)
{
    if (job.status != u"completed")
        return fail(run, job.error ? *job.error : QString::fromUtf8(kNotCompletedText));
    if (!audioRow(run->rowID))
        return end(run); // removed meanwhile: nothing is fetched or written
    if (!job.outputURL)
        return fail(run, QStringLiteral("The service finished the job without a file."));
    QUrl target;
    // `refusal` checks the service's address against the client's base address and gives a reason
    // when it must not be fetched. The fetch below uses `target`, while the row keeps the address
    // as the service sent it.
    const QUrl base(m_services.client->baseURL());
    if (auto refused = GeneratedMediaFetch::refusal(base, *job.outputURL, &target))
        return fail(run, *refused);
    const QString folder = m_services.generatedMediaFolder ? m_services.generatedMediaFolder() : QString();
    // Checked before the fetch, so nothing is downloaded that could not be stored or imported.
    if (folder.isEmpty() || !m_services.http || !m_services.importer)
        return fail(run, QStringLiteral("There is no project folder to keep the generated file in."));
    if (AudioGenerationResult* row = audioRow(run->rowID))
        row->outputURL = QUrl(*job.outputURL);

    // The name is ours (the row's id), never the service's.
    const QString fileName = fileStem(run->request.type) + u'-' + run->rowID.left(8) + QStringLiteral(".wav");
    QPointer<GenerativeStudioStore> self(this);
    GeneratedMediaFetch::fetch(
        *m_services.http, target, folder, fileName, this,
        [self, run](const std::expected<QString, QString>& fetched) {
            if (!self)
                return;
            if (!fetched)
                return self->fail(run, fetched.error());
            const QString path = *fetched;
            self->m_services.importer(
                path, [self, run, path](const std::expected<ImportedGeneratedMedia, QString>& imported) {
                    // The file is already on disk here. Removing it comes before the store check,
                    // so a failed import is cleaned up even when the store is gone.
                    if (!imported)
                        QFile::remove(path);
                    if (!self)
                        return;
                    if (!imported)
                        return self->fail(run, imported.error());
                    // The row may have been removed during the fetch or the import. Its result is
                    // then dropped, but `end` must still run or the busy counter would stay
                    // raised.
                    if (AudioGenerationResult* row = self->audioRow(run->rowID)) {
                        row->status = GenerativeStatus::completed;
                        row->assetID = imported->assetID;
                        row->localPath = imported->localPath;
                        row->probedDurationSeconds = imported->durationSeconds;
                    }
                    self->end(run);
                });
        },
        m_services.fetchLimits);
}

void GenerativeStudioStore::fail(const std::shared_ptr<AudioRun>& run, const QString& reason)
{
    // A missing row is no obstacle: the reason is dropped and the run still ends.
    if (AudioGenerationResult* row = audioRow(run->rowID)) {
        row->status = GenerativeStatus::failed;
        row->error = reason;
    }
    end(run);
}

void GenerativeStudioStore::end(const std::shared_ptr<AudioRun>& run)
{
    // A second call for the same run does nothing; otherwise the counter would drop twice and hide
    // another request still running.
    if (run->ended)
        return;
    run->ended = true;
    // The counter falls before the signal and the callback, so both already see the new busy
    // state.
    --m_pendingAudio;
    Q_EMIT changed();
    if (run->finished)
        run->finished();
}

void GenerativeStudioStore::setBRollRequests(QList<GenerativeBRollResult> rows)
{
    // Replaces the rows only; the counter of running requests stays as it is.
    m_broll = std::move(rows);
    Q_EMIT changed();
}

void GenerativeStudioStore::setAudioRequests(QList<AudioGenerationResult> rows)
{
    // Runs in progress go on and keep their count. One whose id is not in the new list finds no
    // row to write to and ends without a trace in the list.
    m_audio = std::move(rows);
    Q_EMIT changed();
}

void GenerativeStudioStore::removeBRoll(const QString& id)
{
    const auto removed = m_broll.removeIf([&](const GenerativeBRollResult& row) { return row.id == id; });
    if (removed > 0)
        Q_EMIT changed();
}

void GenerativeStudioStore::removeAudio(const QString& id)
{
    // Does not cancel the run: it finds its row missing later and lowers the counter in `end`. An
    // unknown id changes nothing and sends no signal.
    const auto removed = m_audio.removeIf([&](const AudioGenerationResult& row) { return row.id == id; });
    if (removed > 0)
        Q_EMIT changed();
}

} // namespace oryn
