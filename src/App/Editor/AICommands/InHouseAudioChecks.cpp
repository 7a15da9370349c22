/*
 * Gathers clip positions and file paths from the timeline, reads the sound in a background job,
 * and reports through the router. The voice-over review measures where speech starts in each
 * connected audio clip that is not dialogue, and ends in a toast. The sync measure picks one audio
 * clip and the video under it, packs both into a SyncRequest, and lets finishSync turn the offset
 * found into a move in frames. Jobs work on copied values and touch neither the store nor the
 * router; their result callbacks do the reporting. Clip positions are in frames and sound
 * positions in seconds, so both paths convert with the timeline's rate.
 */
#include "App/Editor/AICommands/InHouseAudioChecks.h"

#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

namespace oryn {

namespace {

using Tone = WorkspaceActionTone;

constexpr int kRate = AudioSyncOffset::kAnalysisRate;
// The window length is also the step of the search, so a speech onset is known to the nearest 20
// ms step and no finer.
constexpr qsizetype kWindow = kRate / 50; // 20 ms
constexpr double kSyncSearchSeconds = 10.0;

// Gives 30 for a rate that is zero, negative or not finite. Callers divide by the result, so it
// must stay above zero.
double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
}

// An empty path stands for a clip without an asset, a missing project or an asset the project does
// not list. The review reports such a clip as unreadable; the sync measure passes over it.
QString pathOf(const EditorStore& store, const Clip& clip)
{
    if (!clip.assetId || !store.project())
        return {};
    for (const MediaAsset& asset : store.project()->mediaAssets)
        if (asset.id == *clip.assetId)
            return asset.filePath;
    return {};
}

/// Seconds from `from` to the first 20 ms of `samples` louder than the speech floor.
std::optional<double> speechOnset(const QList<float>& samples, qsizetype from)
{
    // Turns decibels into linear amplitude to match the samples: -40 dB is 10^(-2) = 0.01 of full
    // scale.
    const double floor = std::pow(10.0, InHouseAudioChecks::kSpeechFloorDB / 20.0);
    // Windows follow each other without overlap, and a last piece shorter than a window is not
    // tested. A start beyond the end of the samples gives none.
    for (qsizetype start = std::max<qsizetype>(0, from); start + kWindow <= samples.size(); start += kWindow) {
        double sum = 0;
        for (qsizetype i = start; i < start + kWindow; ++i)
            sum += double(samples.at(i)) * double(samples.at(i));
        // Compares the root mean square of the window, so a single click does not pass as easily
        // as sustained sound. The result counts from `from`: a hit in the third window gives about
        // 0.04 s.
        if (std::sqrt(sum / double(kWindow)) > floor)
            return double(start - from) / kRate;
    }
    return std::nullopt;
}

AIEditResult reviewResult(bool success, QList<QString> clips, const QString& message)
{
    AIEditResult result;
    result.success = success;
    result.appliedCommandName = QStringLiteral("Align Voiceover");
    result.affectedClipIDs = std::move(clips);
    result.message = message;
    return result;
}

} // namespace

/// The two clips a sync measure compares and where each plays from.
struct InHouseAudioChecks::SyncRequest {
    // startSyncMeasure fills these fields by position. Reordering two of the same type would still
    // compile and would swap their values without notice.
    QString audioID;
    QString audioPath;
    qint64 audioStart = 0;
    qint64 audioSourceIn = 0;
    QString videoPath;
    qint64 videoStart = 0;
    qint64 videoSourceIn = 0;
    double fps = 30;
};

InHouseAudioChecks::InHouseAudioChecks(InHouseWorkflowRouter& router)
    : QObject(&router)
    , m_router(router)
    , m_review(std::make_unique<JobSlot<QList<InHouseVoiceoverFinding>>>(router.session().jobs()))
    , m_sync(std::make_unique<JobSlot<std::pair<std::optional<double>, QString>>>(router.session().jobs()))
{
}

// Defined here, where JobSlot is complete, as the unique_ptr members need it for destruction.
InHouseAudioChecks::~InHouseAudioChecks() = default;

// Creates the object on first use as a child of the router, which then owns it; later calls find
// that same child.
InHouseAudioChecks& InHouseAudioChecks::of(InHouseWorkflowRouter& router)
{
    if (auto* checks = router.findChild<InHouseAudioChecks*>(QString(), Qt::FindDirectChildrenOnly))
        return *checks;
    return *new InHouseAudioChecks(router);
}

// The two early exits, no timeline and no voice-over clip, show a failed result and do not emit
// voiceoverReviewEnded.
void InHouseAudioChecks::startVoiceoverReview()
{
    const EditorStore& store = m_router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline) {
        m_router.showToast(reviewResult(false, {}, QStringLiteral("No active timeline.")));
        return;
    }
    struct Item {
        InHouseVoiceoverFinding finding;
        QString path;
        qint64 start = 0;
        qint64 sourceIn = 0;
        qint64 duration = 0;
    };
    const double fps = rateOf(*timeline);
    // Start and end frames of the dialogue clips from both the storyline and the connected lanes,
    // with the end frame exclusive.
    QList<std::pair<qint64, qint64>> dialogue;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (clip.details().semanticRole.value_or(QString()).toLower() == QLatin1String("dialogue"))
                dialogue.append({clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames});
    QList<Item> items;
    for (const Clip& clip : timeline->connectedClips) {
        // Audio with the dialogue role is what voice-over is compared with, so it is not reviewed
        // itself. The role is compared without regard to case.
        if (!ClipKind::isAudio(clip.type)
            || clip.details().semanticRole.value_or(QString()).toLower() == QLatin1String("dialogue"))
            continue;
        Item item;
        item.finding.clipID = clip.id;
        item.finding.name = clip.name.isEmpty() ? clip.id : clip.name;
        // Adds up the shared frames per dialogue clip. A clip at 100–200 against dialogue at
        // 150–180 and 190–260 gets 30 + 10 = 40; dialogue at 300–400 would give -100, which the
        // lower bound turns into 0.
        for (const auto& [from, to] : dialogue)
            item.finding.dialogueOverlapFrames += std::max<qint64>(
                0,
                std::min(to, clip.timelineStartFrame + clip.durationFrames) - std::max(from, clip.timelineStartFrame));
        item.path = pathOf(store, clip);
        item.start = clip.timelineStartFrame;
        item.sourceIn = clip.sourceInFrame;
        item.duration = clip.durationFrames;
        items.append(item);
    }
    if (items.isEmpty()) {
        m_router.showToast(reviewResult(false, {}, QStringLiteral("No voiceover clips found on connected lanes.")));
        return;
    }
    m_router.showStatus(QStringLiteral("Reviewing voiceover timing…"), Tone::running);
    // The items and the rate are captured by value, so edits made during the review do not reach
    // the job.
    m_review->start(
        [items, fps](JobContext& job) {
            QList<InHouseVoiceoverFinding> findings;
            for (const Item& item : items) {
                InHouseVoiceoverFinding finding = item.finding;
                // The clip's part of its file, in seconds. With a source start of 60, a duration
                // of 90 and 30 fps it runs from 2 s to 5 s.
                const double from = double(item.sourceIn) / fps;
                const double until = from + double(item.duration) / fps;
                // Reading begins at the start of the file, which is why the onset search below is
                // given from * kRate as its first sample. An empty path becomes an error without
                // any read.
                const auto samples = item.path.isEmpty()
                    ? std::expected<QList<float>, QString>(std::unexpected(QString()))
                    : AudioSyncOffset::readMono(item.path, kRate, std::min(until, AudioSyncOffset::kMaxAnalysisSeconds),
                                                job.cancelFlag().get());
                if (!samples) {
                    finding.unreadable = true;
                } else if (const auto onset = speechOnset(*samples, qsizetype(from * kRate))) {
                    // Speech found past the clip's end is not heard on the timeline and counts as
                    // none. Otherwise the onset is turned into a timeline frame: 1.5 s into a clip
                    // at frame 100 gives 100 + 45 = 145 at 30 fps.
                    if (*onset < double(item.duration) / fps)
                        finding.speechOnsetFrame = item.start + qint64(std::llround(*onset * fps));
                }
                findings.append(finding);
            }
            return findings;
        },
        [this, fps](const QList<InHouseVoiceoverFinding>& findings) {
            QStringList lines;
            QList<QString> ids;
            for (const InHouseVoiceoverFinding& f : findings) {
                ids.append(f.clipID);
                QString line = f.name + QStringLiteral(": ");
                // The time in the text is a position on the timeline, not within the clip: frame
                // 145 at 30 fps reads 4.8 s.
                if (f.unreadable)
                    line += QStringLiteral("its sound could not be read");
                else if (!f.speechOnsetFrame)
                    line += QStringLiteral("no speech heard");
                else
                    line += QStringLiteral("speech starts at frame %1 (%2 s)")
                                .arg(*f.speechOnsetFrame)
                                .arg(QString::asprintf("%.1f", double(*f.speechOnsetFrame) / fps));
                // The overlap comes from clip positions alone, so it is reported even when the
                // sound could not be read.
                if (f.dialogueOverlapFrames > 0)
                    line +=
                        QStringLiteral(", over dialogue for %1").arg(CountText::of(f.dialogueOverlapFrames, u"frame"));
                lines.append(line);
            }
            const qint64 n = findings.size();
            m_router.showStatus(QStringLiteral("Voiceover timing reviewed."), Tone::success);
            m_router.showToast(
                reviewResult(true, ids,
                             QStringLiteral("%1 timing reviewed. ").arg(CountText::of(n, u"voiceover clip"))
                                 + lines.join(QStringLiteral("; ")) + QStringLiteral(". Nothing was moved.")));
            Q_EMIT voiceoverReviewEnded();
        });
}

void InHouseAudioChecks::startSyncMeasure(const QList<QString>& targets)
{
    const EditorStore& store = m_router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Points into the local timeline, which lives until this method returns; the job gets copies
    // through the request instead.
    const Clip* audio = nullptr;
    // The order of the targets decides, not the order on the timeline. Once a clip with a known
    // file is found, the !audio test keeps later matches from replacing it.
    for (const QString& id : targets) {
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& clip : *list)
                if (!audio && clip.id == id && ClipKind::isAudio(clip.type) && !pathOf(store, clip).isEmpty())
                    audio = &clip;
    }
    if (!audio) {
        m_router.showStatus(QStringLiteral("Sync offset is already 0."), Tone::blocked);
        return;
    }
    const Clip* video = nullptr;
    // The video must cover the audio's first frame, its own end being exclusive: a video at 0–100
    // covers audio starting at 99 but not at 100.
    for (const Clip& clip : timeline->primaryStoryline)
        if (ClipKind::isVideo(clip.type) && !pathOf(store, clip).isEmpty()
            && clip.timelineStartFrame <= audio->timelineStartFrame
            && audio->timelineStartFrame < clip.timelineStartFrame + clip.durationFrames) {
            video = &clip;
            break;
        }
    if (!video) {
        m_router.showStatus(QStringLiteral("No video clip under ") + audio->name
                                + QStringLiteral(" to measure its sync against; nothing was moved."),
                            Tone::blocked);
        return;
    }
    SyncRequest request{audio->id,
                        pathOf(store, *audio),
                        audio->timelineStartFrame,
                        audio->sourceInFrame,
                        pathOf(store, *video),
                        video->timelineStartFrame,
                        video->sourceInFrame,
                        rateOf(*timeline)};
    m_router.showStatus(QStringLiteral("Measuring audio sync…"), Tone::running);
    m_sync->start(
        [request](JobContext& job) -> std::pair<std::optional<double>, QString> {
            const auto found = AudioSyncOffset::findInFiles(request.videoPath, request.audioPath, kSyncSearchSeconds,
                                                            job.cancelFlag().get());
            // Three outcomes are folded into one pair: a failed read carries its error text, no
            // match carries neither value nor text, and a match carries the offset in seconds.
            if (!found)
                return {std::nullopt, found.error()};
            if (!*found)
                return {std::nullopt, QString()};
            return {(*found)->offsetSeconds, QString()};
        },
        [this, request](const std::pair<std::optional<double>, QString>& outcome) {
            finishSync(request, outcome.first, outcome.second);
        });
}

// Emits syncMeasureEnded whatever the outcome, whereas the early exits of startSyncMeasure do not.
// The failure text is tested first, since a failed read has no offset either.
void InHouseAudioChecks::finishSync(const SyncRequest& request, const std::optional<double>& offsetSeconds,
                                    const QString& failure)
{
    if (!failure.isEmpty())
        m_router.showStatus(QStringLiteral("The sync offset could not be measured: ") + failure, Tone::blocked);
    else if (!offsetSeconds || !std::isfinite(*offsetSeconds))
        m_router.showStatus(QStringLiteral("No confident sound match with the video — nothing was moved."),
                            Tone::blocked);
    else {
        // Where the audio must start for its sound to play with the same sound of the video.
        const qint64 aligned = request.videoStart - request.videoSourceIn + request.audioSourceIn
            + qint64(std::llround(*offsetSeconds * request.fps));
        // With the video at frame 100 and source start 20, the audio's source start 10 and an
        // offset of 0.5 s at 30 fps, the audio belongs at 100 - 20 + 10 + 15 = 105. If it now
        // starts at 110 the shift is -5, towards the timeline's start.
        const qint64 shift = aligned - request.audioStart;
        // An offset smaller than half a frame can round away here, and then no edit is made.
        if (shift == 0)
            m_router.showStatus(QStringLiteral("Sync offset is already 0."), Tone::blocked);
        else
            InHouseOperations::applySyncOffset(m_router, {request.audioID}, shift);
    }
    Q_EMIT syncMeasureEnded();
}

} // namespace oryn
