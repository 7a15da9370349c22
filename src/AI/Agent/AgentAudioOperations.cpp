/*
 * Turns three sound edits into functions that change the store later. Normalising and denoising
 * check their input, choose target clips and measure each one alone, without the assistant's
 * earlier record of the same kind; ducking waits for the perception graph instead and measures
 * nothing. The returned functions see the timeline as it is when they run, compare each clip with
 * the records it already carries, and collect pairs of clip id and new record. `setRecords` then
 * writes all the pairs as one snapshot command. Targets, solo requests and measurements are
 * parallel lists matched by index.
 */
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentSoundMeasure.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// The timeline's sound: loudness normalisation, denoising and the dialogue edit
// that ducks every audible clip no speech overlaps. Each writes effect records
// marked as the AI's, which the timeline mix hears. Normalisation measures each
// clip as the mix plays it (off the GUI thread) and keeps the gain it chose in
// its record; a clip already at the target is left as it is.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentChecks::decimal;
using AgentResults::success;

/// The ids of the storyline's clips.
QSet<QString> storylineIDs(const Timeline& timeline)
{
    QSet<QString> ids;
    ids.reserve(timeline.primaryStoryline.size());
    for (const Clip& clip : timeline.primaryStoryline)
        ids.insert(clip.id);
    return ids;
}

// An audio clip is included whatever its volume, while a clip of another kind needs a volume above
// 0. An audio clip at volume 0 is thus returned, and a video clip at volume 0 is not. The clips
// are copies, so changing them leaves the timeline alone.
QList<Clip> audibleClips(const Timeline& timeline)
{
    QList<Clip> audible;
    for (const Clip& clip : allClips(timeline))
        if (ClipKind::isAudio(clip.type) || clip.details().audio.volume > 0)
            audible.append(clip);
    return audible;
}

// The `_name` written here is what `isOwnRecord` looks for later, so a record made without it
// would never be found, replaced or counted as the assistant's.
Effect aiRecord(EffectType type, QMap<QString, CodableValue> parameters, const QString& displayName)
{
    parameters.insert(QStringLiteral("_name"), CodableValue(displayName));
    parameters.insert(QStringLiteral("_category"), CodableValue(QStringLiteral("AI")));
    return AgentEffects::record(type, std::move(parameters));
}

// A stretch of timeline frames with `end` exclusive. `speaker` is filled in once all regions are
// known, and stays empty when no speaker segment overlaps the region.
struct SpeechRegion {
    qint64 start = 0;
    qint64 end = 0;
    QString speaker;
};

/// Frames of [start, end) that the speaker's segments cover.
qint64 spokenFrames(const PerceptionSpeaker& speaker, qint64 start, qint64 end)
{
    // Each segment is cut to the stretch first. For 100 to 200, a segment from 150 to 260 adds 50,
    // and one from 200 to 300 adds nothing. Frames shared by two segments of the same speaker
    // count twice.
    qint64 covered = 0;
    for (const SpeakerSegment& segment : speaker.segments) {
        const qint64 from = std::max(start, segment.startFrame);
        const qint64 to = std::min(end, segment.endFrame);
        if (to > from)
            covered += to - from;
    }
    return covered;
}

/// The label of the speaker whose segments cover most of the region (the first
/// of equals); empty when none overlaps it.
QString speakerOf(const PerceptionGraph& graph, qint64 start, qint64 end)
{
    QString label;
    qint64 best = 0;
    for (const PerceptionSpeaker& speaker : graph.speakers) {
        // A region whose end is not after its start is looked up as one frame, so a word without
        // length can still get a speaker.
        const qint64 covered = spokenFrames(speaker, start, std::max(end, start + 1));
        if (covered > best) {
            best = covered;
            label = speaker.label;
        }
    }
    return label;
}

/// Runs of words (timeline frames) no more than `gapLimit` frames after the end
/// of the region before them, each labelled with the graph speaker heard most in it.
QList<SpeechRegion> speechRegions(const QList<TranscriptWord>& words, qint64 gapLimit, const PerceptionGraph& graph)
{
    QList<SpeechRegion> regions;
    // `first()` and `last()` below need at least one word.
    if (words.isEmpty())
        return regions;
    qint64 regionStart = words.first().startFrame;
    for (qsizetype k = 1; k < words.size(); ++k) {
        const TranscriptWord& word = words.at(k);
        const qint64 lastEnd = regions.isEmpty() ? 0 : regions.last().end;
        if (word.startFrame - lastEnd > gapLimit) {
            const TranscriptWord& previous = words.at(k - 1);
            // A word whose end is not above 0 gives no usable end, so the region then runs up to
            // the start of the next word.
            regions.append({regionStart, previous.endFrame > 0 ? previous.endFrame : word.startFrame, {}});
            regionStart = word.startFrame;
        }
    }
    // The loop closes a region only when a later word opens another, so the last one is still open
    // here.
    regions.append({regionStart, words.last().endFrame, {}});
    for (SpeechRegion& region : regions)
        region.speaker = speakerOf(graph, region.start, region.end);
    return regions;
}

/// Whether any of some regions overlaps a stretch, answered by halving: the regions
/// in order of their starts beside the latest end among each one and those before it.
class SpeechOverlap {
public:
    explicit SpeechOverlap(const QList<SpeechRegion>& regions)
    {
        for (const SpeechRegion& region : regions)
            m_spans.push_back({region.start, region.end});
        // Pairs sort by start and then by end. `touches` searches by start and would give wrong
        // answers on unsorted spans.
        std::sort(m_spans.begin(), m_spans.end());
        m_latestEnd.reserve(m_spans.size());
        // The running maximum keeps a long early region visible behind short later ones. Spans
        // 0–100, 20–40 and 60–80 give 100, 100, 100, so a clip at 90–95 is found to overlap; the
        // last span's own end, 80, would have missed it.
        for (const auto& [start, end] : m_spans)
            m_latestEnd.push_back(m_latestEnd.empty() ? end : std::max(m_latestEnd.back(), end));
    }
    /// Some region starts before `end` and ends after `start`.
    bool touches(qint64 start, qint64 end) const
    {
        // Counts the regions that start before `end`; if any of them overlaps the stretch, the
        // latest end among them lies after `start`. Both comparisons are strict, so edges that
        // merely meet do not overlap: a region 0–50 and a clip 50–80 give 50 > 50, which is false.
        const auto before = std::partition_point(m_spans.cbegin(), m_spans.cend(),
                                                 [&](const std::pair<qint64, qint64>& s) { return s.first < end; });
        const auto count = before - m_spans.cbegin();
        // The count is tested first because with no region before `end` the index would be -1.
        return count > 0 && m_latestEnd[std::size_t(count - 1)] > start;
    }

private:
    // Both lists have the same length and share their index; the constructor fills them and
    // nothing changes them afterwards.
    std::vector<std::pair<qint64, qint64>> m_spans;
    std::vector<qint64> m_latestEnd;
};

// These names are stored in the records and compared exactly. Changing one would leave earlier
// records unrecognised, and a new record would be added beside them instead of replacing them.
const QString kNormalizeName = QStringLiteral("AI Loudness Normalize");
const QString kDuckName = QStringLiteral("AI Dialogue Duck");
const QString kDenoiseName = QStringLiteral("AI Denoise");
/// Gains closer than this to what a clip already has change nothing audible.
constexpr double kSameGainDB = 0.05;

// Type and name must both match, so an effect of the same type under another name is neither
// removed nor counted.
bool isOwnRecord(const Effect& effect, EffectType type, const QString& displayName)
{
    return effect.type == type && effect.parameters.value(QStringLiteral("_name")) == CodableValue(displayName);
}

// An infinite value or NaN counts as absent, so one bad record cannot spoil the sum in
// `recordGain`.
std::optional<double> numberOf(const Effect& effect, const QString& key)
{
    const std::optional<double> value = CodableNumber::of(effect.parameters.value(key));
    return value && std::isfinite(*value) ? value : std::nullopt;
}

/// `clip` without the assistant's records of `type` named `displayName`: how it
/// sounds before a new one is chosen.
Clip withoutOwn(Clip clip, EffectType type, const QString& displayName)
{
    // The clip is taken by value, so the records disappear from the copy that is measured and not
    // from the caller's clip.
    clip.editDetails().effects.removeIf([&](const Effect& e) { return isOwnRecord(e, type, displayName); });
    return clip;
}

/// The measuring part of an edit whose apply part needs one loudness per target:
/// a cancelled measurement applies nothing and says so.
QFuture<AgentApply> afterMeasuring(const AgentRequest& request, QList<AudioMixdownRequest> solos, qsizetype targets,
                                   const QString& name,
                                   std::function<AgentApply(const QList<std::optional<LoudnessMeasurement>>&)> make)
{
    return FutureThen::after(
        AgentSoundMeasure::measure(request, std::move(solos)),
        [name, targets, make](const QList<std::optional<LoudnessMeasurement>>& measured) -> AgentApply {
            // `make` indexes the results by target, so it is called only when there is at least
            // one result for each. The results may still hold empty values, which the apply
            // functions handle clip by clip.
            if (measured.size() < targets)
                return [name](EditorStore&, const Timeline&) {
                    return AgentResults::failure(QStringLiteral("The sound measurement was cancelled."), name);
                };
            return make(measured);
        });
}

/// The summed gain of the assistant's records of `type` on `clip` (`key` of each).
double recordGain(const Clip& clip, EffectType type, const QString& displayName, const QString& key)
{
    // A clip without such records gives 0, as does a record whose value cannot be read. A clip
    // that needs no gain and has no record therefore already counts as having the right one.
    double sum = 0;
    for (const Effect& e : clip.details().effects)
        if (isOwnRecord(e, type, displayName))
            sum += numberOf(e, key).value_or(0.0);
    return sum;
}

/// Puts each record on the clip of its id in the store's timeline, in place of
/// the assistant's earlier records of that kind (where the first of them stood;
/// appended when there was none), as one step of its own transaction "Edit".
/// The ids of the clips found, in order.
QList<QString> setRecords(EditorStore& store, const Timeline& fallback,
                          const QList<std::pair<QString, Effect>>& records, const QString& displayName)
{
    const Timeline before = editTarget(store, fallback);
    // Two whole timelines are kept: the command takes both, and comparing them shows whether the
    // edit did anything.
    Timeline after = before;
    // Every clip found through one index: a search per record costs N² on a long timeline.
    TimelineClipIndex index(after);
    QList<QString> found;
    for (const auto& [id, record] : records) {
        // A clip that is no longer on the timeline is passed over and left out of the returned
        // ids, so the callers' messages count only clips that were found.
        Clip* clip = index.find(id);
        if (!clip)
            continue;
        QList<Effect>& stack = clip->editDetails().effects;
        // The position is taken before the removal and stays valid after it, because no record of
        // ours stands ahead of the first one. With A, ours, B, ours the position is 1; removal
        // leaves A, B, and the insertion gives A, new, B. Effects are heard in a chain, so the
        // place in the stack is kept.
        qsizetype at = -1;
        for (qsizetype i = 0; i < stack.size() && at < 0; ++i)
            if (isOwnRecord(stack.at(i), record.type, displayName))
                at = i;
        stack.removeIf([&](const Effect& e) { return isOwnRecord(e, record.type, displayName); });
        stack.insert(at < 0 ? stack.size() : at, record);
        found.append(id);
    }
    // An empty result tells the callers that nothing changed, and they report a failure; no
    // transaction has been opened by then.
    if (found.isEmpty() || after == before)
        return {};
    store.beginTransaction();
    // A found clip means `records` is not empty, so `first()` is valid. Each caller passes records
    // of a single type, which lets the first one name the step.
    store.execute(std::make_shared<const TimelineSnapshotCommand>(
        QStringLiteral("Add Effect (") + records.first().second.type.name() + u')', before, after, false));
    store.commitTransaction(QStringLiteral("Edit"), false);
    return found;
}

// The text is not changed for one or many, so `what` must read well after any number, as in "1
// already at the target" and "3 already at the target".
QString countOf(qsizetype n, const char* what)
{
    return QString::number(n) + u' ' + QString::fromUtf8(what);
}

/// Gives every measured clip the gain that brings its loudness in the mix to the
/// target (held so its true peak stays at the limit), and says what changed.
AIEditResult applyNormalize(EditorStore& store, const Timeline& timeline, const AIEditKinds::NormalizeAudio& normalize,
                            const QList<Clip>& targets, const QList<std::optional<LoudnessMeasurement>>& measured,
                            const QString& name)
{
    QList<std::pair<QString, Effect>> records;
    qsizetype atTarget = 0, unmeasured = 0, held = 0;
    // The index can hand out writable clips, as `setRecords` uses it, so it is built on a local
    // copy and not on the const timeline. The copy must live as long as the index.
    Timeline lookup = timeline;
    const TimelineClipIndex index(lookup);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Clip* now = index.peek(targets.at(i).id);
        const std::optional<LoudnessMeasurement>& heard = measured.at(i);
        // The negated comparison also catches NaN, and a loudness of exactly -70 falls here too. A
        // clip that was removed during the measurement is counted in the same group.
        if (!now || !heard || !(heard->integratedLUFS > -70)) {
            ++unmeasured;
            continue;
        }
        const AgentSoundMeasure::Gain chosen =
            AgentSoundMeasure::toward(*heard, normalize.targetLUFS, normalize.truePeak);
        const double gain = chosen.gainDB;
        const bool peakHeld = chosen.heldByPeak;
        // The clip was measured without its earlier record, so the chosen gain is a total and can
        // be compared directly with what the records add up to. With 4.00 dB stored, a new choice
        // of 4.03 leaves the clip alone, while 4.20 replaces the record.
        const double had = recordGain(*now, EffectTypeName::audioNormalize, kNormalizeName, QStringLiteral("gainDB"));
        if (std::abs(gain - had) <= kSameGainDB) {
            ++atTarget;
            continue;
        }
        // Adds 1 when the peak limit decided the gain. It comes after the check above, so a clip
        // that already has its gain is counted as at the target and not as held.
        held += peakHeld;
        records.append({now->id,
                        aiRecord(EffectTypeName::audioNormalize,
                                 {{QStringLiteral("targetLUFS"), CodableValue(normalize.targetLUFS)},
                                  {QStringLiteral("truePeakLimit"), CodableValue(normalize.truePeak)},
                                  {QStringLiteral("algorithm"), CodableValue(QStringLiteral("ITU-R_BS.1770-4"))},
                                  {QStringLiteral("measuredLUFS"), CodableValue(heard->integratedLUFS)},
                                  {QStringLiteral("gainDB"), CodableValue(gain)}},
                                 kNormalizeName)});
    }
    const QList<QString> affected =
        records.isEmpty() ? QList<QString>{} : setRecords(store, timeline, records, kNormalizeName);
    const QString target = QString::number(qint64(normalize.targetLUFS)) + QStringLiteral(" LUFS");
    QStringList rest;
    if (atTarget > 0)
        rest << countOf(atTarget, "already at the target");
    if (held > 0)
        rest << countOf(held, "held below the target by the peak limit");
    if (unmeasured > 0)
        rest << countOf(unmeasured, "with no sound to measure");
    // The "All … already at" wording is used only if every target was measured and had its gain.
    // With 3 such clips and 1 silent one the text is "Nothing was normalized: 3 already at the
    // target, 1 with no sound to measure."
    if (affected.isEmpty()) {
        if (unmeasured == 0 && atTarget > 0)
            return AgentResults::failure(QStringLiteral("All ") + CountText::of(atTarget, u"clip") + u' '
                                             + CountText::verb(atTarget, u"is", u"are") + QStringLiteral(" already at ")
                                             + target + QStringLiteral("; nothing was changed."),
                                         name);
        return AgentResults::failure(
            QStringLiteral("Nothing was normalized: ") + rest.join(QStringLiteral(", ")) + u'.', name);
    }
    QString message = QStringLiteral("Normalized ") + CountText::of(affected.size(), u"clip") + QStringLiteral(" to ")
        + target + QStringLiteral(" (peak: ") + decimal(normalize.truePeak) + QStringLiteral(" dBTP).");
    if (!rest.isEmpty())
        message += u' ' + rest.join(QStringLiteral(", ")) + u'.';
    return success(name, message, affected);
}

/// Ducks the clips no speech overlaps by `duck` dB and says what changed.
AIEditResult applyDuck(EditorStore& store, const Timeline& timeline, const QList<Clip>& quiet, bool respect,
                       double duck, qsizetype regions)
{
    const QString name = QStringLiteral("Smart Dialogue Edit");
    const QString processed = QStringLiteral("Processed ") + CountText::of(regions, u"speech region");
    // A level that is not finite, or is under 0.05 dB in size, is refused before any clip is
    // looked at, since its records would change nothing audible.
    if (!std::isfinite(duck) || std::abs(duck) < kSameGainDB)
        return AgentResults::failure(processed + QStringLiteral("; the duck level is 0 dB, so nothing was ducked."),
                                     name);
    QList<std::pair<QString, Effect>> records;
    qsizetype already = 0;
    for (const Clip& clip : quiet) {
        // Protected clips are dropped without being counted, so they appear in neither the ducked
        // nor the already ducked number.
        if (respect && isProtected(clip))
            continue;
        const double had = recordGain(clip, EffectTypeName::audioDuck, kDuckName, QStringLiteral("duckDB"));
        // Only the sizes are compared: a stored 12 and a wanted -12 count as the same duck. This
        // keeps a repeated edit from writing the same records again.
        if (std::abs(std::abs(had) - std::abs(duck)) <= kSameGainDB) {
            ++already;
            continue;
        }
        records.append(
            {clip.id,
             aiRecord(EffectTypeName::audioDuck, {{QStringLiteral("duckDB"), CodableValue(duck)}}, kDuckName)});
    }
    const QList<QString> affected =
        records.isEmpty() ? QList<QString>{} : setRecords(store, timeline, records, kDuckName);
    if (affected.isEmpty()) {
        if (already > 0)
            return AgentResults::failure(processed + QStringLiteral("; the ")
                                             + CountText::of(already, u"non-speech clip") + u' '
                                             + CountText::verb(already, u"was", u"were")
                                             + QStringLiteral(" already ducked; nothing was changed."),
                                         name);
        return AgentResults::failure(
            processed + QStringLiteral("; every audio clip carries speech, so nothing was ducked."), name);
    }
    QString message = processed + QStringLiteral(", ducked ") + CountText::of(affected.size(), u"non-speech clip")
        + QStringLiteral(".");
    if (already > 0)
        message += u' ' + countOf(already, "already ducked.");
    return success(name, message, affected);
}

/// Gives every target with sound the denoise record of `aggressiveness` (in
/// place of the assistant's earlier one) and says what changed.
AIEditResult applyDenoise(EditorStore& store, const Timeline& timeline, const QList<Clip>& targets,
                          const QList<std::optional<LoudnessMeasurement>>& measured, double aggressiveness,
                          double floor, const QString& name)
{
    // Serves as the template for all targets. It comes from `denoiseRecord` and not from
    // `aiRecord`, so the two marks that `aiRecord` would add are set by hand; `isOwnRecord`
    // depends on `_name`.
    Effect record = AgentEffects::denoiseRecord(aggressiveness, floor);
    record.parameters.insert(QStringLiteral("_name"), CodableValue(kDenoiseName));
    record.parameters.insert(QStringLiteral("_category"), CodableValue(QStringLiteral("AI")));
    QList<std::pair<QString, Effect>> records;
    qsizetype already = 0, silent = 0;
    Timeline lookup = timeline;
    const TimelineClipIndex index(lookup);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Clip* now = index.peek(targets.at(i).id);
        // The measurement is used here only to tell sound from silence; its loudness has no
        // influence on the strength of the denoise.
        if (!now || !AgentSoundMeasure::isHeard(measured.at(i))) {
            ++silent;
            continue;
        }
        // A denoise with the same settings but not made by the assistant does not count, because
        // `setRecords` would not replace it either. An assistant's record of another strength does
        // not count either, so it is replaced.
        const bool same =
            std::any_of(now->details().effects.cbegin(), now->details().effects.cend(), [&](const Effect& e) {
                return isOwnRecord(e, record.type, kDenoiseName) && AgentEffects::sameSettings(e, record);
            });
        if (same) {
            ++already;
            continue;
        }
        // The template has one id, so each clip's copy gets a new one.
        Effect made = record;
        made.id = newUuidString();
        records.append({now->id, made});
    }
    const QList<QString> affected =
        records.isEmpty() ? QList<QString>{} : setRecords(store, timeline, records, kDenoiseName);
    const QString strength = QString::number(qint64(aggressiveness * 100)) + QStringLiteral("% aggressiveness");
    QStringList rest;
    if (already > 0)
        rest << countOf(already, "already denoised at ") + strength;
    if (silent > 0)
        rest << countOf(silent, "with no sound to denoise");
    if (affected.isEmpty())
        return AgentResults::failure(QStringLiteral("Nothing was denoised: ") + rest.join(QStringLiteral(", ")) + u'.',
                                     name);
    QString message = QStringLiteral("Denoised ") + CountText::of(affected.size(), u"clip") + QStringLiteral(" at ")
        + strength + u'.';
    if (!rest.isEmpty())
        message += u' ' + rest.join(QStringLiteral(", ")) + u'.';
    return success(name, message, affected);
}

} // namespace

// Refuses bad input first, then chooses targets, then measures. Each refusal is a finished future,
// so callers handle it like any other result and no measuring job starts.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::NormalizeAudio& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Normalize Audio");
    if (const auto refused = AgentChecks::number(edit.targetLUFS, -70, 0, QStringLiteral("The loudness target")))
        return AgentResults::ready(AgentResults::failure(*refused, name));
    if (const auto refused = AgentChecks::number(edit.truePeak, -20, 0, QStringLiteral("The true-peak limit")))
        return AgentResults::ready(AgentResults::failure(*refused, name));
    const QList<Clip> audible = audibleClips(request.timeline);
    // Having no audio at all is reported as a success with no affected clips, unlike the refusals
    // around it. The test stands before the check of store and jobs, so this answer needs neither.
    if (audible.isEmpty())
        return AgentResults::ready(success(name, QStringLiteral("No audio clips to normalize; nothing was changed.")));
    if (!request.store || !request.jobs)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline."), name));
    const bool respect = request.intent.respectProtectedRegions;
    QList<Clip> targets;
    // Protection counts only when the request asks for it. Filtering here, before the solo
    // requests are built, saves measuring clips that may not be changed.
    for (const Clip& clip : audible)
        if (!(respect && isProtected(clip)))
            targets.append(clip);
    if (targets.isEmpty())
        return AgentResults::ready(
            AgentResults::failure(QStringLiteral("Every audio clip is protected; nothing was normalized."), name));
    const std::optional<AudioMixdownRequest> base = AgentSoundMeasure::baseRequest(request);
    if (!base)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline."), name));
    // Read from the base request's timeline because that is the one the solo requests are built
    // on.
    const QSet<QString> onStoryline = storylineIDs(base->timeline);
    QList<AudioMixdownRequest> solos;
    // The old gain must be left out because the new record replaces it. Take a clip at -20 LUFS
    // with an earlier +6 dB and a target of -14: measured with its record it would seem to need 0
    // dB, and storing that would drop it back to -20. Without the record the answer is 6 dB again,
    // provided the peak limit does not step in, and the clip counts as done.
    for (const Clip& clip : std::as_const(targets))
        solos.append(AgentSoundMeasure::soloRequest(
            *base, withoutOwn(clip, EffectTypeName::audioNormalize, kNormalizeName), onStoryline.contains(clip.id)));
    const AIEditKinds::NormalizeAudio normalize = edit;
    return afterMeasuring(request, std::move(solos), targets.size(), name,
                          [name, normalize, targets](const QList<std::optional<LoudnessMeasurement>>& measured) {
                              return AgentApply(
                                  [name, normalize, targets, measured](EditorStore& store, const Timeline& timeline) {
                                      return applyNormalize(store, timeline, normalize, targets, measured, name);
                                  });
                          });
}

// Accepts a list of clip ids, or an empty list for all audible clips. The solo requests leave out
// the assistant's earlier denoise and do not contain the new one.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::DenoiseAudio& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Denoise Audio");
    if (const auto refused =
            AgentChecks::number(edit.aggressiveness, 0, 1, QStringLiteral("The denoise aggressiveness")))
        return AgentResults::ready(AgentResults::failure(*refused, name));
    const double floor = LearningModuleStore::shared().resolveThresholds().audioDenoiseFloorDB;
    const Effect record = AgentEffects::denoiseRecord(edit.aggressiveness, floor);
    // The record is built early to learn whether this strength lowers any noise at all; if not,
    // the edit ends before clips are chosen or measured.
    if (!AgentEffects::isHeardDenoise(record))
        return AgentResults::ready(AgentResults::failure(
            QStringLiteral("At ") + QString::number(qint64(edit.aggressiveness * 100))
                + QStringLiteral("% aggressiveness the noise is not lowered; nothing was denoised."),
            name));
    QList<Clip> chosen;
    if (edit.clipIDs.isEmpty()) {
        chosen = audibleClips(request.timeline);
    } else {
        Timeline lookup = request.timeline;
        const TimelineClipIndex index(lookup);
        QSet<QString> taken;
        // Unknown ids are passed over, and a repeated id is taken once, since a second copy would
        // be measured and counted twice. Named clips need not pass the `audibleClips` test; silent
        // ones are sorted out after the measurement.
        for (const QString& id : edit.clipIDs)
            if (const Clip* clip = index.peek(id); clip && !taken.contains(id)) {
                taken.insert(id);
                chosen.append(*clip);
            }
    }
    if (chosen.isEmpty())
        return AgentResults::ready(AgentResults::failure(
            edit.clipIDs.isEmpty()
                ? QStringLiteral("No audio clips to denoise.")
                : QStringLiteral("None of the named clips is on the timeline; nothing was denoised."),
            name));
    const bool respect = request.intent.respectProtectedRegions;
    QList<Clip> targets;
    for (const Clip& clip : std::as_const(chosen))
        if (!(respect && isProtected(clip)))
            targets.append(clip);
    if (targets.isEmpty())
        return AgentResults::ready(
            AgentResults::failure(QStringLiteral("Every chosen clip is protected; nothing was denoised."), name));
    const std::optional<AudioMixdownRequest> base = AgentSoundMeasure::baseRequest(request);
    if (!base || !request.jobs)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline."), name));
    // Tells `soloRequest` for each target whether it lies on the storyline or is a connected clip.
    const QSet<QString> onStoryline = storylineIDs(base->timeline);
    QList<AudioMixdownRequest> solos;
    for (const Clip& clip : std::as_const(targets))
        solos.append(AgentSoundMeasure::soloRequest(*base, withoutOwn(clip, record.type, kDenoiseName),
                                                    onStoryline.contains(clip.id)));
    const double aggressiveness = edit.aggressiveness;
    return afterMeasuring(
        request, std::move(solos), targets.size(), name,
        [name, targets, aggressiveness, floor](const QList<std::optional<LoudnessMeasurement>>& measured) {
            // Captures by value, measurements included, because the function runs after this call
            // has returned.
            return AgentApply([=](EditorStore& store, const Timeline& timeline) {
                return applyDenoise(store, timeline, targets, measured, aggressiveness, floor, name);
            });
        });
}

// Waits for the perception graph and leaves the rest to the returned function, which reads the
// transcript, the learned duck level and the clips when it runs. No clip list from an earlier
// moment is carried along.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SmartDialogueEdit& edit,
                                                 const AgentRequest& request)
{
    const std::optional<QString> isolate = edit.isolateSpeaker;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::afterGraph(request, true, [isolate, respect](const PerceptionGraph& graph) -> AgentApply {
        return [graph, isolate, respect](EditorStore& store, const Timeline& timeline) {
            const QList<SpeechRegion> all =
                speechRegions(store.analysis().transcriptWords(), wholeFps(timeline), graph);
            QList<SpeechRegion> kept;
            for (const SpeechRegion& region : all)
                if (!isolate || region.speaker.contains(*isolate, Qt::CaseInsensitive))
                    kept.append(region);
            const double duck = LearningModuleStore::shared().resolveThresholds().speechDuckLevelDB;
            const SpeechOverlap overlap(kept);
            QList<Clip> quiet;
            // A clip covers its start up to, but not including, start plus duration. One of 50
            // frames at 100 is tested as 100 to 150, so speech starting at 150 does not keep it
            // from being ducked.
            for (const Clip& clip : audibleClips(timeline))
                if (!overlap.touches(clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames))
                    quiet.append(clip);
            // Protection is checked inside `applyDuck`, so `quiet` may still hold protected clips.
            // The region count in the message is the number left after the speaker filter.
            return applyDuck(store, timeline, quiet, respect, duck, kept.size());
        };
    });
}

} // namespace oryn
