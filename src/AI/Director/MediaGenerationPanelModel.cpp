/*
 * Holds the panel's form values, builds requests from them and shapes the client's jobs into
 * display rows. Actions hand a request to the client, whose completion reports failures through
 * generationError or libraryError. The client's changed() signal drives the rest: it first runs
 * followJobs(), which starts a polling chain for each running job not yet followed, and is then
 * passed on to the widgets. Jobs themselves stay in the client; this model keeps only the ids it
 * follows, their poll counts and the ids that timed out.
 */
#include "AI/Director/MediaGenerationPanelModel.h"

#include "AI/Director/MediaGenerationClient.h"
#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Core/Models/MediaGeneration/MediaJobResponse.h"
#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

// A slider value as a whole number, truncated toward zero; NaN reads as 0.
qint64 whole(double value)
{
    // The test comes before the cast because converting NaN or infinity to an integer is undefined
    // in C++. 30.9 gives 30 and -1.5 gives -1.
    return std::isfinite(value) ? qint64(std::trunc(value)) : 0;
}

QString oneDecimal(double value)
{
    return QString::asprintf("%.1f", value);
}

// Texts from the service, cut to what a row can show.
QString rowText(const QString& text)
{
    // Counted in UTF-16 units. A longer text keeps its first 200 and gains the ellipsis, so a
    // result has at most 201.
    constexpr qsizetype kMaxRowCharacters = 200;
    return text.size() <= kMaxRowCharacters ? text : text.left(kMaxRowCharacters) + u'…';
}

// An id that names no single path segment of its own; such a job is not followed.
bool followableID(const QString& id)
{
    // Percent-encoding leaves dots as they are, so "." and ".." would act as path steps after
    // "/jobs/", and an empty id would leave no segment. An id with a slash is fine, as the client
    // encodes it.
    return !id.isEmpty() && id != u"." && id != u"..";
}

} // namespace

MediaGenerationPanelModel::MediaGenerationPanelModel(MediaGenerationClient& client, Scheduler& scheduler,
                                                     QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_scheduler(scheduler)
{
    // followJobs() runs before the signal is passed on, so a newly listed job is already being
    // followed when the widgets redraw.
    connect(&m_client, &MediaGenerationClient::changed, this, [this] {
        followJobs();
        Q_EMIT changed();
    });
    // Picks up jobs the client already held before this model existed, for which no signal may
    // come.
    followJobs();
}

MediaGenerationPanelModel::~MediaGenerationPanelModel() = default;

// The first id is also the default of musicMood in the header, so renaming it means changing both
// places. The same holds for the other id lists below and their fields.
const QStringList& MediaGenerationPanelModel::moods()
{
    static const QStringList list{u"cinematic"_s, u"upbeat"_s,      u"calm"_s,    u"dramatic"_s,    u"ambient"_s,
                                  u"inspiring"_s, u"melancholic"_s, u"playful"_s, u"suspenseful"_s, u"epic"_s};
    return list;
}

const QStringList& MediaGenerationPanelModel::genres()
{
    static const QStringList list{u"orchestral"_s, u"electronic"_s, u"acoustic"_s,  u"lofi"_s,  u"ambient"_s,
                                  u"rock"_s,       u"jazz"_s,       u"synthwave"_s, u"indie"_s, u"folk"_s};
    return list;
}

const QStringList& MediaGenerationPanelModel::voiceStyles()
{
    static const QStringList list{
        u"narrator_warm"_s,     u"narrator_authoritative"_s, u"presenter_energetic"_s,    u"documentary_deep"_s,
        u"tutorial_friendly"_s, u"commercial_punchy"_s,      u"podcast_conversational"_s, u"news_anchor"_s,
        u"storyteller"_s};
    return list;
}

const QStringList& MediaGenerationPanelModel::languages()
{
    static const QStringList list{u"en-IN"_s, u"hi-IN"_s, u"en-US"_s, u"en-GB"_s, u"es-ES"_s, u"fr-FR"_s,
                                  u"de-DE"_s, u"pt-BR"_s, u"ja-JP"_s, u"ko-KR"_s, u"zh-CN"_s};
    return list;
}

const QStringList& MediaGenerationPanelModel::sfxCategories()
{
    static const QStringList list{u"transition_whoosh"_s, u"transition_impact"_s, u"riser_tension"_s,
                                  u"riser_cinematic"_s,   u"hit_drum"_s,          u"hit_cinematic"_s,
                                  u"ambient_nature"_s,    u"ambient_city"_s,      u"foley_footstep"_s,
                                  u"texture_grain"_s,     u"ui_click"_s};
    return list;
}

QString MediaGenerationPanelModel::chipLabel(const QString& id)
{
    // Works on a copy, since replace() edits in place. "narrator_warm" becomes "Narrator Warm"; a
    // doubled underscore yields an empty word, which is skipped below and leaves two spaces.
    QStringList words = QString(id).replace(u'_', u' ').split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ');
}

QString MediaGenerationPanelModel::tabSymbol(MediaGenTab tab)
{
    switch (tab) {
    case MediaGenTab::music: return u"music.note.list"_s;
    case MediaGenTab::voiceover: return u"mic.fill"_s;
    case MediaGenTab::sfx: return u"waveform"_s;
    case MediaGenTab::library: return u"square.stack"_s;
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new tab lacks a case.
    return {};
}

MusicGenerationRequest MediaGenerationPanelModel::musicRequest() const
{
    // Values are matched by position, so this list must follow the field order of the request
    // type. Duration and tempo are cut to whole numbers while the energy is sent as it stands.
    return {musicMood,   musicGenre, {},   whole(musicDuration), whole(musicBPM), musicEnergy,
            musicPrompt, u"wav"_s,   48000};
}

MediaVoiceoverRequest MediaGenerationPanelModel::voiceoverRequest() const
{
    return {voScript, voStyle, voLanguage, voRate, 0.0, 0.5, std::nullopt, u"wav"_s, 48000};
}

SFXGenerationRequest MediaGenerationPanelModel::sfxRequest() const
{
    return {sfxCategory, sfxDuration, sfxIntensity, u"wav"_s};
}

QString MediaGenerationPanelModel::musicDurationText() const
{
    // Uses the same truncation as musicRequest(), so label and request agree: 45.7 reads
    // "Duration: 45s" and is sent as 45.
    return u"Duration: %1s"_s.arg(whole(musicDuration));
}

QString MediaGenerationPanelModel::bpmText() const
{
    return u"BPM: %1"_s.arg(whole(musicBPM));
}

QString MediaGenerationPanelModel::energyText() const
{
    // Only the label is rounded: an energy of 0.54 reads "0.5" but is sent as 0.54.
    return u"Energy: "_s + oneDecimal(musicEnergy);
}

QString MediaGenerationPanelModel::speedText() const
{
    return u"Speed: "_s + oneDecimal(voRate) + u'x';
}

QString MediaGenerationPanelModel::sfxDurationText() const
{
    return u"Duration: "_s + oneDecimal(sfxDuration) + u's';
}

QString MediaGenerationPanelModel::intensityText() const
{
    return u"Intensity: "_s + oneDecimal(sfxIntensity);
}

QString MediaGenerationPanelModel::healthText() const
{
    // The client's flag starts as false, so this reads offline until a first check has succeeded.
    return m_client.serviceHealthy() ? u"Service Online"_s : u"Service Offline"_s;
}

QString MediaGenerationPanelModel::trackDetails(const CuratedTrackInfo& track)
{
    return u"%1 · %2 · %3s · %4 BPM"_s.arg(track.mood, track.genre).arg(track.durationSeconds).arg(track.bpm);
}

bool MediaGenerationPanelModel::canGenerate() const
{
    // Only music and voice-over calls raise the client's count, so a running preview or
    // sound-effect call does not disable the buttons.
    return !m_client.isGenerating();
}

bool MediaGenerationPanelModel::canSpeak() const
{
    return !voScript.isEmpty() && !m_client.isGenerating();
}

bool MediaGenerationPanelModel::isFinished(const QString& status)
{
    return status.compare(u"complete"_s, Qt::CaseInsensitive) == 0
        || status.compare(u"completed"_s, Qt::CaseInsensitive) == 0;
}

// A status that is neither running nor finished, unknown words included, is drawn as failed by
// jobRows() and is not followed.
bool MediaGenerationPanelModel::isRunning(const QString& status)
{
    return status.compare(u"queued"_s, Qt::CaseInsensitive) == 0
        || status.compare(u"generating"_s, Qt::CaseInsensitive) == 0;
}

qsizetype MediaGenerationPanelModel::jobCount() const
{
    return m_client.activeJobs().size();
}

QList<MediaJobRow> MediaGenerationPanelModel::jobRows() const
{
    const QList<MediaJobResponse>& jobs = m_client.activeJobs();
    QList<MediaJobRow> rows;
    // Skips the oldest jobs: with 250 jobs the rows start at index 150, and with 3 the max keeps
    // the start at 0 instead of -97.
    const qsizetype first = std::max<qsizetype>(0, jobs.size() - kMaxJobRows);
    rows.reserve(jobs.size() - first);
    for (qsizetype i = first; i < jobs.size(); ++i) {
        const MediaJobResponse& job = jobs[i];
        MediaJobRow row;
        row.id = job.id;
        row.title = rowText(job.kind.value_or(u"Job"_s));
        row.subtitle = rowText(job.statusMessage.value_or(job.status));
        // Clamped while still 64 bits wide, so the narrowing to int cannot overflow; a reported
        // 140 shows as 100.
        row.progressPercent = int(std::clamp<qint64>(job.progressPercent, 0, 100));
        // Tested before the timeout set, whose ids are never removed, so a job that completes
        // after all is still shown as finished.
        if (isFinished(job.status)) {
            row.phase = MediaJobRow::Phase::finished;
        } else if (m_timedOut.contains(job.id)) {
            row.phase = MediaJobRow::Phase::failed;
            row.subtitle = u"Timed out"_s;
        } else if (!isRunning(job.status)) {
            row.phase = MediaJobRow::Phase::failed;
            // The service's error text replaces the bare status word only when there is no status
            // message, which otherwise stays as the subtitle.
            if (job.error && !job.error->isEmpty() && !job.statusMessage)
                row.subtitle = rowText(*job.error);
        }
        rows.append(row);
    }
    return rows;
}

// Runs on every client change, including those caused by its own polls, so the two sets are what
// keep a job from getting a second polling chain. A job that timed out is not taken up again by
// this model, even if it still reports a running status.
void MediaGenerationPanelModel::followJobs()
{
    for (const MediaJobResponse& job : m_client.activeJobs()) {
        if (!isRunning(job.status) || !followableID(job.id) || m_following.contains(job.id)
            || m_timedOut.contains(job.id))
            continue;
        m_following.insert(job.id);
        pollLater(job.id);
    }
}

// Schedules one poll, and the reply decides whether another follows, so a job has at most one poll
// pending. The first comes 2 s after the job is noticed; 60 polls take at least 120 s plus the
// reply times. A failed poll counts towards the limit but does not end the chain.
void MediaGenerationPanelModel::pollLater(const QString& jobID)
{
    scheduleFor(m_scheduler, kPollIntervalMs, this, [this, jobID] {
        const int polls = ++m_polls[jobID];
        // The reply belongs to the client, which may outlive the panel, so the callback tests this
        // pointer before touching the model.
        QPointer<MediaGenerationPanelModel> self(this);
        m_client.pollJob(jobID, [self, jobID, polls](const MediaGenerationClient::JobResult& result) {
            if (!self)
                return;
            if (result && !isRunning(result->status)) {
                // The client has already stored the new status and emitted changed() by now. The
                // id was still in the set at that moment, so that signal could not start a second
                // chain.
                self->m_following.remove(jobID);
                return;
            }
            if (polls >= kMaxPolls) {
                self->m_following.remove(jobID);
                self->m_timedOut.insert(jobID);
                // The timeout is known only to this model and the client may have nothing to
                // announce, so the rows are refreshed from here.
                Q_EMIT self->changed();
                return;
            }
            self->pollLater(jobID);
        });
    });
}

// Keeps one error at a time: a newer failure replaces the text, and a later success leaves it
// standing until it is dismissed.
void MediaGenerationPanelModel::fail(const QString& text)
{
    generationError = text;
    Q_EMIT changed();
}

void MediaGenerationPanelModel::checkHealth()
{
    m_client.checkHealth();
}

void MediaGenerationPanelModel::generateMusic()
{
    QPointer<MediaGenerationPanelModel> self(this);
    // Success needs no branch: the client has listed the job and emitted changed() before this
    // runs, and followJobs() has seen it.
    m_client.generateMusic(musicRequest(), [self](const MediaGenerationClient::JobResult& result) {
        if (self && !result)
            self->fail(result.error().description());
    });
}

void MediaGenerationPanelModel::synthesizeVoiceover()
{
    QPointer<MediaGenerationPanelModel> self(this);
    m_client.synthesizeVoiceover(voiceoverRequest(), [self](const MediaGenerationClient::JobResult& result) {
        if (self && !result)
            self->fail(result.error().description());
    });
}

void MediaGenerationPanelModel::previewVoice()
{
    QPointer<MediaGenerationPanelModel> self(this);
    // Sends only the script and the style; the chosen language and rate play no part in a preview.
    m_client.previewVoice(voScript, voStyle, [self](const MediaGenerationClient::JobResult& result) {
        if (self && !result)
            self->fail(result.error().description());
    });
}

void MediaGenerationPanelModel::generateSFX()
{
    QPointer<MediaGenerationPanelModel> self(this);
    m_client.generateSFX(sfxRequest(), [self](const MediaGenerationClient::JobResult& result) {
        if (self && !result)
            self->fail(result.error().description());
    });
}

void MediaGenerationPanelModel::loadLibrary()
{
    QPointer<MediaGenerationPanelModel> self(this);
    m_client.browseLibrary(std::nullopt, [self](const std::expected<void, MediaGenError>& outcome) {
        if (!self)
            return;
        if (outcome)
            self->libraryError.reset();
        else
            self->libraryError = outcome.error().description();
        // Needed after both outcomes. On success the client's own signal came while libraryError
        // still held its old value, and on failure the client emits none.
        Q_EMIT self->changed();
    });
}

void MediaGenerationPanelModel::dismissError()
{
    // Returns without a signal when there is nothing to clear, so a repeated dismissal causes no
    // redraw.
    if (!generationError)
        return;
    generationError.reset();
    Q_EMIT changed();
}

} // namespace oryn
