// The AI tab's proposed next steps: a pure reading of the current timeline, the
// last analysis, the quality reports, the transcript, the project's media, the
// learning override and the creator style library.

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AI/Inspector/AIInspectorTabNumbers.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

using namespace AIInspectorTabNumbers;

namespace {

using namespace Qt::StringLiterals;

/// a + b, held to the range of 64-bit frames.
qint64 addHeld(qint64 a, qint64 b)
{
    // Signed overflow is undefined in C++, so the builtin adds and reports it instead. A sum can
    // only overflow when both terms have the same sign, so the sign of b alone tells which end to
    // hold to: the largest frame plus 2 stays the largest frame.
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// A text that is set but empty counts as no title.
bool hasTitleText(const Clip& c)
{
    const auto& text = c.details().titleText;
    return text && !text->isEmpty();
}

// The id is new on every call, so the same advice gets another id each time the suggestions are
// worked out; it cannot be used to recognise a suggestion across two readings.
AISuggestion make(const char* icon, QString text, const char* command, bool urgent)
{
    return AISuggestion{newUuidString(), QString::fromUtf8(icon), std::move(text), QString::fromUtf8(command), urgent};
}

/// What the suggestions read of the timeline and its analysis.
struct SuggestionReading {
    // The references and the clip pointers below borrow from what proactiveSuggestions() holds, so
    // a reading must not outlive that call.
    const Timeline& timeline;
    const AnalysisResults& analysis;
    const std::optional<PerceptionGraph>& graph;
    /// The storyline's clips, gaps left out.
    QList<const Clip*> working;
    /// Every clip, the storyline's and the connected ones.
    QList<const Clip*> all;
    // Frames per second, held to at least 1 by proactiveSuggestions(), so the groups below divide
    // by it without a check.
    double rate = 1;
    double durationSeconds = 0;
    bool hasTitle = false;
    // The size of `working`, so gaps do not count towards any threshold.
    qsizetype n = 0;
};

/// The analysis' sound and transcript.
void analysisSuggestions(const SuggestionReading& r, QList<AISuggestion>& out)
{
    const bool hasTitle = r.hasTitle;
    const std::optional<PerceptionGraph>& graph = r.graph;
    // 1–3: the analysis' sound and transcript.
    if (graph && graph->quality.audioScore < 0.5) {
        // A score of 0.4 gives a plain suggestion, 0.3 an urgent one, and exactly 0.5 none.
        const double a = graph->quality.audioScore;
        out.append(make("waveform.badge.exclamationmark",
                        u"Audio quality is low ("_s + QString::number(percentOf(a)) + u"%) \u2014 clean dialogue"_s,
                        "clean dialogue", a < 0.35));
    }
    // hasTitle is read from the storyline alone, so a title among the connected clips does not
    // hold this suggestion back.
    if (graph && !graph->transcriptWords.isEmpty() && !hasTitle)
        out.append(make("captions.bubble", u"Transcript exists \u2014 add captions for accessibility"_s,
                        "generate captions", false));
    // Offered whether or not there is a title, so a transcript without titles yields both this and
    // the captions suggestion.
    if (graph && !graph->transcriptWords.isEmpty())
        out.append(make("doc.text", u"Export transcript as SRT subtitles"_s, "export srt", false));
}

/// Roles, sharpness, holes, colour and clip lengths on the storyline.
void storylineSuggestions(const SuggestionReading& r, QList<AISuggestion>& out)
{
    const QList<const Clip*>& working = r.working;
    const double rate = r.rate;
    const qsizetype n = r.n;
    const std::optional<PerceptionGraph>& graph = r.graph;
    const AnalysisResults& analysis = r.analysis;
    // 4: clips without a role.
    {
        // A role that was never set and one set to an empty text both count as missing.
        const qsizetype roleless = std::count_if(working.begin(), working.end(), [](const Clip* c) {
            const auto& role = c->details().semanticRole;
            return !role || role->isEmpty();
        });
        if (roleless >= 3)
            out.append(
                make("circle.hexagonpath.fill",
                     CountText::of(roleless, u"clip") + QStringLiteral(" have no role \u2014 color code by type"),
                     "color code clips by role", false));
    }
    // 5: soft clips among those with a report.
    if (const auto& reports = analysis.clipQualityReports(); !reports.isEmpty() && n > 0) {
        // The share is taken over the clips that have a report, so clips not yet reported do not
        // thin it out. With ten clips, four reported and two of those soft, s is 0.5: enough for a
        // suggestion, but not above the limit for an urgent one.
        qsizetype reported = 0;
        qsizetype soft = 0;
        for (const Clip* c : working) {
            const auto it = reports.constFind(c->id);
            if (it == reports.constEnd())
                continue;
            ++reported;
            if (it->sharpness < 0.35)
                ++soft;
        }
        // Reports may exist only for clips that are not on the storyline; the test keeps that case
        // from dividing by zero.
        if (reported > 0) {
            const double s = double(soft) / double(reported);
            if (s > 0.25)
                out.append(make("eye.trianglebadge.exclamationmark",
                                QString::number(percentOf(s)) + u"% of clips appear soft or blurry"_s, "review quality",
                                s > 0.5));
        }
    }
    // 6: a hole of more than two frames between neighbours.
    {
        // The sort works on a copy of the pointers, so `working` keeps its stored order.
        // Neighbours are then compared by start frame, whatever order the storyline lists them in.
        QList<const Clip*> sorted = working;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            const Clip* a = sorted.at(i - 1);
            // A clip ending at frame 100 followed by one starting at 102 passes; a start at 103 is
            // a hole. If the end overflows it is held at the largest frame, which no start can
            // exceed, so a huge duration never wraps round into a false hole.
            if (addHeld(addHeld(a->timelineStartFrame, a->durationFrames), 2) < sorted.at(i)->timelineStartFrame) {
                out.append(make("square.split.diagonal", u"Gaps detected in primary storyline"_s,
                                "check timeline readiness", true));
                // One hole is enough for the suggestion; without the break it would be added once
                // per hole.
                break;
            }
        }
    }
    // 7: colour across shots.
    if (graph && graph->quality.colorScore < 0.55 && n > 3)
        out.append(
            make("paintpalette", u"Color varies across shots \u2014 apply color match"_s, "apply color match", false));
    // 8: very short clips on average.
    if (n > 5) {
        // Summed as double, so very long durations cannot overflow an integer total.
        double frames = 0;
        for (const Clip* c : working)
            frames += double(c->durationFrames);
        // Six clips of 18 frames at 30 frames per second give 108 / 30 / 6 = 0.6 seconds, which is
        // under the limit. The n > 5 test above also rules out a division by zero.
        const double average = frames / rate / double(n);
        if (average < 0.8)
            out.append(make("timer",
                            u"Average clip is very short ("_s + QString::asprintf("%.1f", average)
                                + u"s) \u2014 review pacing"_s,
                            "score my edit", false));
    }
    // 9: long clips.
    {
        // Strictly more than 30 seconds: at 25 frames per second a clip of 750 frames is not
        // counted and one of 751 is. The suggestion turns urgent from the third such clip.
        const qsizetype longClips = std::count_if(
            working.begin(), working.end(), [rate](const Clip* c) { return double(c->durationFrames) / rate > 30; });
        if (longClips >= 1)
            out.append(make("clock.badge.exclamationmark",
                            CountText::of(longClips, u"clip") + u' ' + CountText::verb(longClips, u"exceeds", u"exceed")
                                + u" 30s \u2014 flag for trimming"_s,
                            "flag long clips", longClips > 2));
    }
}

/// Uneven levels, and a long project with sound and no transcript.
void soundLevelSuggestions(const SuggestionReading& r, QList<AISuggestion>& out)
{
    const QList<const Clip*>& all = r.all;
    const double durationSeconds = r.durationSeconds;
    const bool hasTitle = r.hasTitle;
    const AnalysisResults& analysis = r.analysis;
    // 10 and 11 share the unmuted clips with sound.
    QList<const Clip*> unmuted;
    // Connected clips are included, and video clips count beside audio clips because they have a
    // volume of their own.
    for (const Clip* c : all)
        if ((ClipKind::isVideo(c->type) || ClipKind::isAudio(c->type)) && !c->details().audio.muted)
            unmuted.append(c);
    if (unmuted.size() >= 3) {
        // Starting from the infinities lets the first finite volume set both ends.
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        for (const Clip* c : unmuted) {
            const double v = c->details().audio.volume;
            // A NaN or infinite volume would spoil the spread. If every volume is skipped,
            // `highest` stays at minus infinity and the test below drops the suggestion.
            if (!std::isfinite(v))
                continue;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Needs a positive loudest volume, since the spread is divided by it; clips all at zero
        // get no suggestion.
        if (std::isfinite(highest) && highest > 0) {
            // The spread is relative to the loudest clip. Volumes of 1.0, 0.8 and 0.4 give 0.6, a
            // plain suggestion; lowering the last to 0.2 gives 0.8, an urgent one.
            const double d = (highest - lowest) / highest;
            if (d > 0.5)
                out.append(make("speaker.wave.2.fill",
                                u"Audio levels vary by "_s + QString::number(percentOf(d)) + u"% \u2014 normalize"_s,
                                "normalize audio levels", d > 0.75));
        }
    }
    // This reads the transcript words kept by the analysis results, while the captions and export
    // suggestions read those in the perception graph.
    if (durationSeconds > 60 && analysis.transcriptWords().isEmpty() && !hasTitle) {
        // An unmuted audio clip counts at any volume, even zero; a video clip must be above 0.05.
        const bool audible = std::any_of(unmuted.begin(), unmuted.end(), [](const Clip* c) {
            return ClipKind::isAudio(c->type) || c->details().audio.volume > 0.05;
        });
        if (audible)
            out.append(make("waveform.badge.mic",
                            u"Long project with no transcript \u2014 transcribe for AI features"_s, "transcribe audio",
                            false));
    }
}

/// Sound starting away from the first picture.
void syncSuggestion(const SuggestionReading& r, QList<AISuggestion>& out)
{
    const QList<const Clip*>& working = r.working;
    const QList<const Clip*>& all = r.all;
    // 13: sound below the storyline starting away from the first picture. The
    // command measures the offset and applies it (a bare number would be refused).
    {
        // Stays empty until a video clip is found, so a storyline without video makes no
        // suggestion. On the first find value_or() compares the start with itself; after that the
        // earliest start wins, whatever the stored order.
        std::optional<qint64> firstVideo;
        for (const Clip* c : working)
            if (ClipKind::isVideo(c->type))
                firstVideo = std::min(firstVideo.value_or(c->timelineStartFrame), c->timelineStartFrame);
        if (firstVideo) {
            const bool offset = std::any_of(all.begin(), all.end(), [&](const Clip* c) {
                // Only audio on a negative layer is measured; audio on layer 0 or above is passed
                // over.
                if (!ClipKind::isAudio(c->type) || c->layerIndex >= 0)
                    return false;
                // Both frames become double before the subtraction, so starts at opposite ends of
                // the 64-bit range cannot overflow.
                const double gap = std::abs(double(c->timelineStartFrame) - double(*firstVideo));
                // An offset of up to five frames either way is let pass: with the picture at frame
                // 0, sound at 5 is accepted and sound at 6 is not.
                return gap > 5;
            });
            if (offset)
                out.append(make("waveform.and.magnifyingglass",
                                u"Audio and video start times don't match \u2014 check lip sync"_s, "sync audio offset",
                                false));
        }
    }
}

/// Chapters, a title card, and a timeline not analysed or not editable.
void structureSuggestions(const SuggestionReading& r, QList<AISuggestion>& out)
{
    const QList<const Clip*>& working = r.working;
    const QList<const Clip*>& all = r.all;
    const double rate = r.rate;
    const double durationSeconds = r.durationSeconds;
    // The last test below needs n >= 1 because all_of() is true of an empty range: a storyline
    // with no clips would otherwise be reported as wholly locked.
    const qsizetype n = r.n;
    const std::optional<PerceptionGraph>& graph = r.graph;
    const Timeline& timeline = r.timeline;
    // 15: chapters, recognised by their kind.
    {
        // A marker of another kind does not count, even if its name speaks of a chapter.
        const bool chaptered = std::any_of(timeline.markers.begin(), timeline.markers.end(),
                                           [](const Marker& m) { return m.kind == MarkerKind::chapter; });
        // The minutes in the text are cut, not rounded: 390 seconds reads as 6min.
        if (!chaptered && durationSeconds > 300 && n >= 5)
            out.append(make("bookmark.fill",
                            u"Long project ("_s + QString::number(qint64(std::trunc(durationSeconds / 60)))
                                + u"min) has no chapter markers \u2014 generate them"_s,
                            "generate chapters", false));
    }
    // 16: a title card near the start.
    {
        // Connected titles count here, unlike in hasTitle, but a title text on another kind of
        // clip does not. At 25 frames per second the title has to start before frame 250.
        const bool earlyTitle = std::any_of(all.begin(), all.end(), [rate](const Clip* c) {
            return ClipKind::isTitle(c->type) && double(c->timelineStartFrame) / rate < 10;
        });
        if (!earlyTitle && n >= 3 && durationSeconds > 20)
            out.append(make("text.below.photo.fill", u"No title card in the first 10s \u2014 add one for branding"_s,
                            "add title card", false));
    }
    // 17: nothing analysed yet.
    if (!graph && n >= 3)
        out.append(make("brain.head.profile", u"Run timeline analysis to unlock AI suggestions"_s,
                        "check timeline readiness", false));
    // 18: nothing editable.
    if (n >= 1 && std::all_of(working.begin(), working.end(), [](const Clip* c) { return c->locked || c->disabled; }))
        out.append(make("lock.fill", u"All clips are locked or disabled \u2014 unlock to edit"_s,
                        "check timeline readiness", true));
}

} // namespace

// Gathers one reading of the timeline, lets each group append to a single list in a fixed order,
// then puts the urgent entries first and cuts the list to its limit. The order of the calls is
// therefore the ranking among entries of equal urgency. Nothing is cached: each call reads
// everything again.
QList<AISuggestion> AIInspectorTabModel::proactiveSuggestions() const
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return {};
    const AnalysisResults& analysis = m_store.analysis();
    // Fills the three references in the order they are declared; the remaining members keep their
    // defaults until they are set below, which has to happen before the first group runs.
    SuggestionReading r{*timeline, analysis, analysis.perceptionGraph()};
    QList<const Clip*>& working = r.working;
    working.reserve(timeline->primaryStoryline.size());
    // Taken by reference, because the list keeps the address of each clip; a copy would leave a
    // dangling pointer.
    for (const Clip& c : timeline->primaryStoryline)
        if (!ClipKind::isGap(c.type))
            working.append(&c);
    QList<const Clip*>& all = r.all;
    all.reserve(timeline->primaryStoryline.size() + timeline->connectedClips.size());
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& c : *list)
            all.append(&c);

    // std::max() alone would hand a NaN rate back, because every comparison with NaN is false, so
    // the rate is first tested for being finite. A rate of 0 or 0.5 becomes 1.
    r.rate = std::isfinite(timeline->frameRate) ? std::max(timeline->frameRate, 1.0) : 1.0;
    r.durationSeconds = double(timeline->durationFrames) / r.rate;
    // Either a clip of the title kind, even without text, or any other storyline clip carrying a
    // title text.
    r.hasTitle = std::any_of(working.begin(), working.end(),
                             [](const Clip* c) { return ClipKind::isTitle(c->type) || hasTitleText(*c); });
    r.n = working.size();

    QList<AISuggestion> out;
    analysisSuggestions(r, out);
    storylineSuggestions(r, out);
    soundLevelSuggestions(r, out);
    // 12: video below HD, each asset looked up once in a table by id.
    if (const auto& project = m_store.project(); project && r.n >= 2) {
        QHash<QString, const MediaAsset*> assets;
        assets.reserve(project->mediaAssets.size());
        // If two assets share an id the first one wins. The table holds pointers into the
        // project's own list, so it is good only while `project` is in scope.
        for (const MediaAsset& a : project->mediaAssets)
            if (!assets.contains(a.id))
                assets.insert(a.id, &a);
        qsizetype belowHD = 0;
        for (const Clip* c : r.working) {
            if (!c->assetId)
                continue;
            // value() gives a null pointer for an id that is not in the table, so a clip whose
            // asset is gone is passed over.
            const MediaAsset* a = assets.value(*c->assetId);
            // A width that is not known does not count as low; 1280 passes and 1279 does not.
            // Clips are counted, not assets, so one small file used twice is enough for the
            // suggestion.
            if (a && a->type == NLEMediaAssetType::video && a->width && *a->width < 1280)
                ++belowHD;
        }
        if (belowHD >= 2)
            out.append(
                make("arrow.up.left.and.arrow.down.right",
                     CountText::of(belowHD, u"clip") + QStringLiteral(" are below HD \u2014 consider AI upscaling"),
                     "upscale resolution:1080p aspect:original", false));
    }
    syncSuggestion(r, out);
    // 14: creator styles.
    if (m_learning.thresholdOverrideLabel().isEmpty()) {
        // Reached only without a threshold override label; an override already in force makes the
        // suggestion needless.
        if (const qsizetype styles = m_styles.profiles().size(); styles >= 1)
            out.append(
                make("person.crop.rectangle.stack",
                     u"Apply a creator style to shape your edit ("_s + QString::number(styles) + u" available)"_s,
                     "show creator library", false));
    }
    structureSuggestions(r, out);

    // The sort must be stable to keep the order in which the groups appended their entries within
    // the urgent and the plain ones.
    std::stable_sort(out.begin(), out.end(),
                     [](const AISuggestion& a, const AISuggestion& b) { return a.urgent && !b.urgent; });
    // Cut only after the sort: cutting first could drop an urgent entry that was appended late,
    // such as the one for locked clips.
    if (out.size() > kMaxSuggestions)
        out.resize(kMaxSuggestions);
    return out;
}

} // namespace oryn
