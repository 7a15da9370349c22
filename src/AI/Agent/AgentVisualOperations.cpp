#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Analysis/AdaptiveGrade.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/TransitionChoice.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

// Harmonised colour, stabilisation, lower thirds and title cards (effect records
// and title clips), a style preset's grade, and the clip's out transition.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentResults::failure;
using AgentResults::success;

constexpr qint64 kMaxFrame = qint64(1) << 40;

// The clip of that id whose out point the picture path reads: the storyline's
// first, else a connected clip's.
Clip* outgoingClip(Timeline& timeline, const QString& id)
{
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (list->at(i).id == id)
                return &(*list)[i];
        }
    }
    return nullptr;
}

// Whether the two timelines draw different frames (their frame plans differ).
bool picturesChange(const EditorStore& store, const Timeline& before, const Timeline& after)
{
    RenderGraphBuilder::Request request;
    request.fileExists = [](const QString&) { return true; };
    const QHash<QString, MediaAsset> assets = TimelinePlayerCache::indexAssets(store.mediaAssets());
    return !RenderGraphBuilder::samePictures(before, after, assets, request);
}

// A number of the clip's first enabled grade, 0 without one.
double gradeNumber(const Clip& clip, const QString& key)
{
    for (const Effect& e : clip.details().effects)
        if (e.enabled && e.type == EffectTypeName::colorGrade) {
            const CodableValue value = e.parameters.value(key);
            if (const double* d = value.asDouble())
                return *d;
            if (const qint64* i = value.asInt())
                return double(*i);
            return 0;
        }
    return 0;
}

Effect record(const QString& id, EffectType type, QMap<QString, CodableValue> parameters)
{
    Effect effect;
    effect.id = id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(parameters);
    return effect;
}

Clip titleClip(const QString& id, const QString& name, qint64 start, qint64 duration)
{
    Clip clip;
    clip.id = id;
    clip.type = NLEClipType::title;
    clip.name = name;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = duration;
    clip.layerIndex = 2;
    clip.editDetails().aiGenerated = true;
    return clip;
}

/// Speakers in the order they first speak, with the timeline frame of their first
/// word. A word belongs to the graph's speaker whose segment holds its start;
/// without a graph everyone is one unnamed speaker.
QList<std::pair<QString, qint64>> firstAppearances(const EditorStore& store)
{
    const QList<TranscriptWord>& words = store.analysis().transcriptWords();
    const auto& graph = store.analysis().perceptionGraph();
    QList<std::pair<QString, qint64>> speakers;
    QSet<QString> seen;
    for (const TranscriptWord& word : words) {
        std::optional<QString> label;
        if (!graph) {
            label = QString();
        } else {
            for (const PerceptionSpeaker& speaker : graph->speakers) {
                const bool holds = std::any_of(speaker.segments.cbegin(), speaker.segments.cend(), [&](const auto& s) {
                    return s.startFrame <= word.startFrame && word.startFrame < s.endFrame;
                });
                if (holds) {
                    label = speaker.label;
                    break;
                }
            }
        }
        if (!label || seen.contains(*label))
            continue;
        seen.insert(*label);
        speakers.append({*label, word.startFrame});
    }
    return speakers;
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AutoColorHarmonize& edit,
                                                 const AgentRequest& request)
{
    const std::optional<QString> referenceID = edit.referenceClipID;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([referenceID, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QString name = QStringLiteral("Color Harmonize");
        QList<Clip> video;
        for (const Clip& clip : allClips(timeline))
            if (ClipKind::isVideo(clip.type) || ClipKind::isCompound(clip.type))
                video.append(clip);
        if (video.isEmpty())
            return success(name, QStringLiteral("No video clips to harmonize; nothing was changed."));
        const Clip* reference = &video.first();
        if (referenceID)
            for (const Clip& clip : std::as_const(video))
                if (clip.id == *referenceID) {
                    reference = &clip;
                    break;
                }
        const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
        QList<std::pair<QString, Effect>> effects;
        for (const Clip& clip : std::as_const(video)) {
            if (clip.id == reference->id || (respect && isProtected(clip)))
                continue;
            effects.append({clip.id,
                            record(newUuidString(), EffectTypeName::colorMatch,
                                   {{QStringLiteral("referenceClipID"), CodableValue(reference->id)},
                                    {QStringLiteral("warmthBias"), CodableValue(thresholds.colorWarmthBias)},
                                    {QStringLiteral("saturationCap"), CodableValue(thresholds.saturationBoostMax)},
                                    {QStringLiteral("skinProtection"), CodableValue(thresholds.skinToneDampening)},
                                    {QStringLiteral("_name"), CodableValue(QStringLiteral("AI Color Harmonize"))},
                                    {QStringLiteral("_category"), CodableValue(QStringLiteral("AI"))}})});
        }
        if (effects.isEmpty())
            return success(name,
                           QStringLiteral("No clip besides the reference '") + reference->name
                               + QStringLiteral("' could be harmonized; nothing was changed."));
        store.beginTransaction();
        const QList<QString> affected =
            AgentEffects::addToClips(store, timeline, effects, QStringLiteral("Add Effect (color_match)"), false);
        if (affected.isEmpty()) {
            store.rollbackTransaction();
            return success(name, QStringLiteral("No clip could be harmonized; nothing was changed."));
        }
        store.commitTransaction(QStringLiteral("Edit"), false);
        return success(name,
                       QStringLiteral("Harmonized ") + CountText::of(affected.size(), u"clip")
                           + QStringLiteral(" to reference '") + reference->name + QStringLiteral("'."),
                       affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::Stabilize& edit, const AgentRequest& request)
{
    if (const auto refused = AgentChecks::number(edit.strength, 0, 1, QStringLiteral("The stabilisation strength")))
        return AgentResults::ready(failure(*refused));
    const AIEditKinds::Stabilize stabilize = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([stabilize, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        QList<Clip> targets;
        if (stabilize.clipIDs.isEmpty()) {
            for (const Clip& clip : allClips(timeline))
                if (ClipKind::isVideo(clip.type))
                    targets.append(clip);
        } else {
            const QHash<QString, const Clip*> byID = oryn::clipsByID(timeline);
            for (const QString& id : stabilize.clipIDs)
                if (const Clip* clip = byID.value(id))
                    targets.append(*clip);
        }
        QList<std::pair<QString, Effect>> effects;
        QList<QString> skipped;
        for (const Clip& clip : std::as_const(targets)) {
            if (respect && isProtected(clip)) {
                skipped.append(clip.id);
                continue;
            }
            effects.append({clip.id,
                            record(newUuidString(), EffectTypeName::stabilization,
                                   {{QStringLiteral("strength"), CodableValue(stabilize.strength)},
                                    {QStringLiteral("cropCompensation"), CodableValue(stabilize.cropCompensation)},
                                    {QStringLiteral("method"), CodableValue(QStringLiteral("optical_flow"))},
                                    {QStringLiteral("_name"), CodableValue(QStringLiteral("AI Stabilize"))},
                                    {QStringLiteral("_category"), CodableValue(QStringLiteral("AI"))}})});
        }
        store.beginTransaction();
        const QList<QString> affected =
            AgentEffects::addToClips(store, timeline, effects, QStringLiteral("Add Effect (stabilization)"), false);
        if (affected.isEmpty()) {
            store.rollbackTransaction();
            return success(QStringLiteral("Stabilize"),
                           skipped.isEmpty() ? QStringLiteral("No video clip to stabilize; nothing was changed.")
                                             : QStringLiteral("Every chosen clip is protected; nothing was changed."),
                           {}, skipped);
        }
        store.commitTransaction(QStringLiteral("Edit"), false);
        return success(QStringLiteral("Stabilize"),
                       QStringLiteral("Stabilized ") + CountText::of(affected.size(), u"clip") + QStringLiteral(" at ")
                           + QString::number(qint64(stabilize.strength * 100)) + QStringLiteral("% strength."),
                       affected, skipped);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AutoLowerThirds& edit, const AgentRequest&)
{
    const QList<QString> names = edit.speakerNames;
    return AgentResults::ready([names](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QList<std::pair<QString, qint64>> speakers = firstAppearances(store);
        QList<QString> wanted = names;
        if (wanted.isEmpty())
            for (const auto& [label, frame] : speakers)
                wanted.append(label);
        const qint64 length = qint64(fps(timeline) * 3);
        QList<QString> affected;
        store.beginTransaction();
        for (const QString& label : std::as_const(wanted)) {
            const auto found = std::find_if(speakers.cbegin(), speakers.cend(),
                                            [&](const auto& speaker) { return speaker.first == label; });
            if (found == speakers.cend())
                continue;
            Clip clip = titleClip(newUuidString(), QStringLiteral("Lower Third: ") + label, found->second, length);
            clip.connectionFrame = found->second;
            clip.editDetails().semanticRole = QStringLiteral("lower_third");
            store.insertConnectedClip(clip);
            affected.append(clip.id);
        }
        if (affected.isEmpty()) {
            store.rollbackTransaction();
            return success(QStringLiteral("Auto Lower Thirds"),
                           QStringLiteral("No detected speaker to title; nothing was changed."));
        }
        store.commitTransaction(QStringLiteral("Edit"), false);
        return success(QStringLiteral("Auto Lower Thirds"),
                       QStringLiteral("Created ") + CountText::of(affected.size(), u"lower third title")
                           + QStringLiteral(" for detected speakers."),
                       affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AddTitleMotion& edit, const AgentRequest&)
{
    if (const auto refused = AgentChecks::count(edit.atFrame, 0, kMaxFrame, QStringLiteral("The title's frame")))
        return AgentResults::ready(failure(*refused));
    const AIEditKinds::AddTitleMotion title = edit;
    return AgentResults::ready([title](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QString templateName = title.config.value(QStringLiteral("template"), QStringLiteral("modern_slide"));
        const QString text = title.config.value(QStringLiteral("text"), QStringLiteral("Title"));
        const QString subtitle = title.config.value(QStringLiteral("subtitle"));
        const QString animation = templateName.contains(QStringLiteral("fade")) ? QStringLiteral("fade_in_up")
                                                                                : QStringLiteral("slide_in_left");
        Clip clip = titleClip(QStringLiteral("title_") + newUuidString().left(8),
                              QStringLiteral("Title Card — ") + text, title.atFrame, qint64(fps(timeline) * 4));
        clip.editDetails().semanticRole = QStringLiteral("title_card");
        // The card shows the text it was asked for (and the subtitle under it), not
        // the clip's name.
        clip.editDetails().titleText = subtitle.isEmpty() ? text : text + u'\n' + subtitle;
        clip.editDetails().effects.append(record(QStringLiteral("titlegen_") + newUuidString().left(6),
                                                 EffectTypeName::titleGenerator,
                                                 {{QStringLiteral("template"), CodableValue(templateName)},
                                                  {QStringLiteral("text"), CodableValue(text)},
                                                  {QStringLiteral("subtitle"), CodableValue(subtitle)},
                                                  {QStringLiteral("animation"), CodableValue(animation)}}));
        store.insertConnectedClip(clip);
        return success(QStringLiteral("Add Title Motion"),
                       QStringLiteral("Inserted '") + templateName + QStringLiteral("' title card at frame ")
                           + QString::number(title.atFrame) + QStringLiteral(" — \"") + text + QStringLiteral("\"."),
                       {clip.id});
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ApplyStylePreset& edit, const AgentRequest& request)
{
    // A preset is one of the finishing styles, named by its id or its name; each
    // storyline video clip gets that style's grade, adapted to the shot under it
    // when the project is analysed, as "apply style" does.
    const QString wanted = edit.presetID.trimmed();
    const QList<StylePreset>& catalog = StylePreset::catalog();
    const auto preset = std::find_if(catalog.cbegin(), catalog.cend(), [&](const StylePreset& p) {
        return p.id.compare(wanted, Qt::CaseInsensitive) == 0 || p.name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (preset == catalog.cend()) {
        QStringList names;
        for (const StylePreset& p : catalog)
            names.append(p.name);
        return AgentResults::ready(failure(QStringLiteral("There is no style preset '") + wanted.left(80)
                                               + QStringLiteral("'; nothing was changed. The presets are ")
                                               + names.join(QStringLiteral(", ")) + u'.',
                                           QStringLiteral("Apply Style Preset")));
    }
    const StylePreset style = *preset;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([style, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QString name = QStringLiteral("Apply ") + style.name + QStringLiteral(" Style");
        if (timeline.primaryStoryline.isEmpty())
            return failure(QStringLiteral("No clips on timeline."), name);
        const auto& graph = store.analysis().perceptionGraph();
        // One working copy and one index for every clip: see AgentSpeedOperations.
        const ShotAtFrame shots(graph);
        Timeline after = timeline;
        TimelineClipIndex index(after);
        QList<QString> affected;
        qsizetype already = 0, guarded = 0, other = 0;
        for (const Clip& clip : timeline.primaryStoryline) {
            if (!ClipKind::isVideo(clip.type)) {
                ++other;
                continue;
            }
            if (respect && isProtected(clip)) {
                ++guarded;
                continue;
            }
            const GradeParams g = AdaptiveGrade::adaptAt(style, shots, clip.timelineStartFrame);
            const double hue = gradeNumber(clip, QStringLiteral("hue"));
            Clip graded = *index.peek(clip.id);
            SetColorGradeCommand::applyTo(graded, g.exposure, g.contrast, g.brightness, g.highlights, g.shadows,
                                          g.saturation, hue);
            if (graded == *index.peek(clip.id)) {
                ++already;
                continue;
            }
            *index.find(clip.id) = std::move(graded);
            affected.append(clip.id);
        }
        QStringList rest;
        if (already > 0)
            rest << QString::number(already) + QStringLiteral(" already graded so");
        if (guarded > 0)
            rest << QString::number(guarded) + QStringLiteral(" protected");
        if (other > 0)
            rest << QString::number(other) + QStringLiteral(" with no picture to grade");
        if (affected.isEmpty())
            return failure(QStringLiteral("Nothing was graded: ") + rest.join(QStringLiteral(", ")) + u'.', name);
        store.beginTransaction();
        store.execute(std::make_shared<const TimelineSnapshotCommand>(name, timeline, after, true));
        store.commitTransaction(name, true);
        QString message = QStringLiteral("Applied the ") + style.name + QStringLiteral(" style's grade to ")
            + CountText::of(affected.size(), u"clip") + QStringLiteral(".");
        if (!rest.isEmpty())
            message += u' ' + rest.join(QStringLiteral(", ")) + u'.';
        return success(name, message, affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SetTransition& edit, const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    if (const auto refused =
            AgentChecks::count(edit.durationFrames, 0, kMaxFrame, QStringLiteral("The transition length")))
        return AgentResults::ready(failure(*refused, name, {edit.clipID}));
    const AIEditKinds::SetTransition transition = edit;
    return AgentResults::ready([transition, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        if (!findClip(timeline, transition.clipID))
            return failure(QStringLiteral("Clip ") + transition.clipID + QStringLiteral(" not found on timeline."),
                           name, {transition.clipID});
        // The clip's own out transition, as the scene transition panel sets it, so
        // the viewer and the export draw it.
        const TransitionChoice choice = TransitionChoice::of(transition.transitionType, transition.durationFrames);
        if (!choice.known)
            return failure(QStringLiteral("There is no '") + transition.transitionType
                               + QStringLiteral("' transition to draw."),
                           name, {transition.clipID});
        const Timeline before = editTarget(store, timeline);
        Timeline after = before;
        Clip* clip = outgoingClip(after, transition.clipID);
        if (!clip)
            return failure(QStringLiteral("Clip ") + transition.clipID + QStringLiteral(" not found on timeline."),
                           name, {transition.clipID});
        if (choice.transition)
            clip->editDetails().transitionOut = choice.transition;
        else
            clip->editDetails().transitionOut.reset();
        const QString label = choice.transition
            ? choice.transition->parameters.value(QStringLiteral("label")).asString()->toLower()
            : QStringLiteral("cut");
        const QString commandName = QStringLiteral("Set Transition (") + transition.transitionType + QLatin1Char(')');
        // Applied only when the pictures change: a connected clip, a cut where there
        // was none or the transition already there change no frame.
        if (!picturesChange(store, before, after))
            return success(commandName,
                           QStringLiteral("Clip ") + transition.clipID + QStringLiteral(" already shows ")
                               + (choice.transition ? QStringLiteral("that ") + label + QStringLiteral(" transition")
                                                    : QStringLiteral("a cut"))
                               + QStringLiteral(" in the picture; nothing changed."),
                           {}, {transition.clipID});
        store.execute(std::make_shared<const TimelineSnapshotCommand>(commandName, before, after, true));
        if (!choice.transition)
            return success(commandName,
                           QStringLiteral("Removed the transition after clip ") + transition.clipID
                               + QStringLiteral(": a cut."),
                           {transition.clipID});
        return success(commandName,
                       QStringLiteral("Applied ") + label + QStringLiteral(" transition (")
                           + CountText::of(transition.durationFrames, u"frame") + QStringLiteral(") to clip."),
                       {transition.clipID});
    });
}

} // namespace oryn
