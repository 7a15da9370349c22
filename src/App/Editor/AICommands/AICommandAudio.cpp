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
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>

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
        if (ClipKind::isAudio(c.type))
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

bool improveSound(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Improve Sound"));
    if (!chosen)
        return true;
    const QString id = *chosen;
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
    executeAsAI(store, AddEffectCommand(*timeline, id, effect));
    const QString name = findClip(*timeline, id)->name;
    toast(router, true, title, {id},
          QStringLiteral("Audio enhanced on %1.").arg(name.isEmpty() ? QStringLiteral("clip") : name));
    return true;
}

bool normalizeLoudness(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return true;
    // A target the user typed and that cannot be used refuses: never a default in its place.
    const AICommandNumbers::LoudnessReading typed =
        AICommandNumbers::loudness(withoutClipReferences(*timeline, text.normalized));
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

bool changeVolume(AICommandRouter& router, const AICommandText& text)
{
    const QString title = QStringLiteral("Volume");
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const AICommandNumbers::VolumeReading reading =
        AICommandNumbers::volume(withoutClipReferences(*timeline, text.normalized));
    if (!reading.refusal.isEmpty() || !reading.decibels) {
        toast(router, false, title, {},
              reading.refusal.isEmpty() ? QStringLiteral("Name the amount in dB, such as \u201Craise the volume by 3 "
                                                         "dB\u201D; nothing was changed.")
                                        : reading.refusal);
        return true;
    }
    // The clips the command names, else the selection, else every clip that makes a sound.
    const NamedClips named = namedClips(*timeline, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    QList<QString> ids = named.named ? named.ids : clipsOnTimeline(*timeline, targetClips(router));
    if (ids.isEmpty()) {
        QSet<QString> listed;
        for (const Clip* c : allClips(*timeline))
            if (!ClipKind::isGap(c->type) && !ClipKind::isTitle(c->type) && !listed.contains(c->id)) {
                listed.insert(c->id);
                ids.append(c->id);
            }
    }
    const double db = *reading.decibels;
    const auto levelDB = [](double volume) { return 20.0 * std::log10(volume); };
    const QHash<QString, const Clip*> byID = clipsByID(*timeline);
    QHash<QString, double> volumes;
    for (const QString& id : ids) {
        const Clip* clip = byID.value(id);
        const double now = clip->details().audio.volume;
        const double next = reading.absolute ? std::pow(10.0, db / 20.0) : now * std::pow(10.0, db / 20.0);
        const double nextDB = next > 0 ? levelDB(next) : -std::numeric_limits<double>::infinity();
        if (!std::isfinite(nextDB) || nextDB < AICommandNumbers::kQuietestVolumeDB - 1e-9
            || nextDB > AICommandNumbers::kLoudestVolumeDB + 1e-9) {
            toast(router, false, title, {},
                  QStringLiteral("%1 would take %2 to %3 dB; a clip's volume runs from %4 to +%5 dB; nothing was "
                                 "changed.")
                      .arg(reading.typed, clip->name.isEmpty() ? QStringLiteral("the clip") : clip->name.left(80),
                           std::isfinite(nextDB) ? QString::number(nextDB, 'f', 1) : QStringLiteral("-\u221E"),
                           AICommandNumbers::shortNumber(AICommandNumbers::kQuietestVolumeDB),
                           AICommandNumbers::shortNumber(AICommandNumbers::kLoudestVolumeDB)));
            return true;
        }
        volumes.insert(id, next);
    }
    const QString signedDB = (db > 0 ? QStringLiteral("+") : QString()) + AICommandNumbers::shortNumber(db);
    const QString step = reading.absolute ? QStringLiteral("Set Volume %1").arg(reading.typed)
                                          : QStringLiteral("Volume %1 dB").arg(signedDB);
    QList<QString> changed;
    for (const QString& id : ids)
        if (const Clip* clip = byID.value(id); clip && clip->details().audio.volume != volumes.value(id))
            changed.append(id);
    aiStep(store, step, [&] {
        editEachClip(store, changed, [&](const Timeline& t, const Clip& clip) {
            AudioSettings audio = clip.details().audio;
            audio.volume = volumes.value(clip.id);
            return std::make_shared<const UpdateClipAudioCommand>(t, clip.id, audio);
        });
    });
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("%1 already at %2; nothing was changed.")
                  .arg(QStringLiteral("The ") + CountText::noun(ids.size(), u"clip") + u' '
                           + CountText::verb(ids.size(), u"is", u"are"),
                       reading.typed));
        return true;
    }
    toast(router, true, title, changed,
          reading.absolute
              ? QStringLiteral("Set the volume of %1 to %2.").arg(CountText::of(changed.size(), u"clip"), reading.typed)
              : db > 0 ? QStringLiteral("Raised the volume of %1 by %2.")
                             .arg(CountText::of(changed.size(), u"clip"), reading.typed)
                       : QStringLiteral("Lowered the volume of %1 by %2.")
                             .arg(CountText::of(changed.size(), u"clip"))
                             .arg(reading.typed.startsWith(u'-') ? reading.typed.mid(1) : reading.typed));
    return true;
}

} // namespace oryn::AICommandGrammar
