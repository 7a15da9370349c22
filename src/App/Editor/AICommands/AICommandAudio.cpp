#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/AITimelineAgent.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AILoudnessPass.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

namespace {

bool isMusic(const Clip& c)
{
    return c.details().semanticRole.value_or(QString()).toLower() == QLatin1String("music");
}

} // namespace

const Clip* beatSyncMusicClip(const Timeline& timeline)
{
    for (const Clip& c : timeline.primaryStoryline)
        if (isMusic(c))
            return &c;
    for (const Clip& c : timeline.connectedClips)
        if (isMusic(c))
            return &c;
    for (const Clip& c : timeline.primaryStoryline)
        if (c.type == NLEClipType::audio)
            return &c;
    return nullptr;
}

bool beatSync(AICommandRouter& router, const AICommandText&)
{
    router.resolveAgent();
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* music = timeline ? beatSyncMusicClip(*timeline) : nullptr;
    if (!music)
        return false;
    // The strip measures the clip's own beats as it opens; until then it shows the
    // tempo the clip's analysis found, else 120.
    EditorOverlayStore& overlay = EditorOverlayStore::of(store);
    overlay.setBeatSyncMusicClipID(music->id);
    const std::optional<ClipAudioAnalysis> analysis = ClipAudioAnalysisCache::of(store).analysis(music->id);
    overlay.setBeatSyncBPM(analysis && analysis->estimatedBPM ? *analysis->estimatedBPM : 120.0);
    router.session().updateWindowState(
        [](EditorWindowState& w) { w.setFlag(QStringLiteral("showBeatSyncPanel"), true); });
    return true;
}

bool silenceScan(AICommandRouter& router, const AICommandText&)
{
    router.resolveAgent();
    router.startSilenceScan();
    return true;
}

bool improveSound(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const QString id = SessionReadouts::selectedClipID(router.session());
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QString title = QStringLiteral("Improve Sound");
    if (id.isEmpty() || !timeline || !findClip(*timeline, id)) {
        toast(router, false, title, {}, QStringLiteral("Select a clip to improve its sound."));
        return true;
    }
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::aiAudioEnhance;
    effect.parameters.insert(QStringLiteral("noise_removal"), CodableValue(60.0));
    effect.parameters.insert(QStringLiteral("hum_removal"), CodableValue(50.0));
    effect.parameters.insert(QStringLiteral("loudness_enhance"), CodableValue(1.0));
    store.execute(std::make_shared<AddEffectCommand>(*timeline, id, effect));
    const QString name = SessionReadouts::selectedClipName(router.session());
    toast(router, true, title, {id},
          QStringLiteral("Audio enhanced on %1.").arg(name.isEmpty() ? QStringLiteral("clip") : name));
    return true;
}

bool normalizeLoudness(AICommandRouter& router, const AICommandText& text)
{
    if (!router.session().store().currentTimeline())
        return true;
    // A target the user typed and that cannot be used refuses: never a default in its place.
    const AICommandNumbers::LoudnessReading typed = AICommandNumbers::loudness(text.normalized);
    if (!typed.refusal.isEmpty()) {
        toast(router, false, QStringLiteral("Normalize Loudness"), {}, typed.refusal);
        return true;
    }
    // The clips the command names ("clip 2", "the last clip"), else every audible one.
    const NamedClips named = namedClips(*router.session().store().currentTimeline(), text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, QStringLiteral("Normalize Loudness"), {}, named.refusal);
        return true;
    }
    router.loudnessPass().start(typed.target.value_or(AILoudnessPass::kDefaultTargetLUFS), named.ids);
    return true;
}

} // namespace oryn::AICommandGrammar
