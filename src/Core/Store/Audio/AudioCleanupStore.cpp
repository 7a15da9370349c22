/*
 * Keeps the state of an audio cleanup and hands the long work to three job slots: learning a noise
 * print, analysing a file and rendering the cleaned copy. Each job works on copies of its inputs
 * and returns a plain result struct; its completion callback writes that into the members, sets
 * the status text and emits changed(). A learned print or an earlier analysis feeds the next
 * render, which otherwise looks for what it needs itself. The render gets its processors from
 * cleanupStages, and a successful one may also put a de-reverb effect on the clip.
 */
#include "Core/Store/Audio/AudioCleanupStore.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/CleanupAnalysis.h"
#include "Core/Engine/Audio/Repair/DeClickProcessor.h"
#include "Core/Engine/Audio/Repair/DeClipProcessor.h"
#include "Core/Engine/Audio/Repair/DeEssProcessor.h"
#include "Core/Engine/Audio/Repair/DeReverbProcessor.h"
#include "Core/Engine/Audio/Repair/EqualizerProcessor.h"
#include "Core/Engine/Audio/Repair/NoisePrintLearner.h"
#include "Core/Engine/Audio/Repair/ORYNAudioCleanupRecipe.h"
#include "Core/Engine/Audio/Repair/ORYNAudioRenderEngine.h"
#include "Core/Engine/Audio/Repair/ReverbTimeEstimate.h"
#include "Core/Engine/Audio/Repair/SpectralDenoiseProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/EditorStore.h"

#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

/// The level of the learned second, from the print's spectrum (Parseval).
double printLevelDB(const NoisePrint& print)
{
    // The print holds one half of a symmetric spectrum, so the inner bins count twice, while the
    // first and last have no mirror image and count once.
    double sum = 0.0;
    for (size_t k = 0; k < print.power.size(); ++k)
        sum += (k == 0 || k + 1 == print.power.size() ? 1.0 : 2.0) * print.power[k];
    // Parseval gives one factor of the FFT size; 3/8 of that size is the summed square of a Hann
    // window, which takes the window's own loss out of the level.
    const double power = sum / (double(NoisePrint::kFftSize) * (3.0 * NoisePrint::kFftSize / 8.0));
    // The floor joins the curve without a step, as 10 * log10(1e-14) is -140; it also keeps a
    // silent print (sum 0) away from log10(0). A power of 1e-6 gives -60 dB.
    return power > 1e-14 ? 10.0 * std::log10(power) : -140.0;
}

constexpr EffectType kDeReverbType = EffectTypeName::audioDereverb;

/// Puts the de-reverb treatment on the clip (replacing one it had, switched on)
/// as one undo step. False when the clip is not on the current timeline.
bool putDeReverbOnClip(EditorStore& editor, const QString& clipID, double t60, double strength)
{
    // The edit is made on a copy, so the command can hold the timeline both before and after the
    // change.
    const std::optional<Timeline> before = editor.currentTimeline();
    if (!before || !findClip(*before, clipID))
        return false;
    const QMap<QString, CodableValue> parameters{{QStringLiteral("t60"), CodableValue(t60)},
                                                 {QStringLiteral("strength"), CodableValue(strength)}};
    Timeline after = *before;
    mutateClip(after, clipID, [&](Clip& clip) {
        QList<Effect>& effects = clip.editDetails().effects;
        // An effect already there keeps its id and its place in the stack; just its parameters and
        // switch are written. The return leaves the lambda, so no second effect is appended.
        for (Effect& effect : effects) {
            if (effect.type == kDeReverbType) {
                effect.parameters = parameters;
                effect.enabled = true;
                return;
            }
        }
        Effect effect;
        effect.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        effect.type = kDeReverbType;
        effect.parameters = parameters;
        effects.append(effect);
    });
    // A repeat with the same decay time and strength on an enabled effect changes nothing and adds
    // no undo step, yet the function still returns true because the clip carries the treatment.
    if (after != *before)
        editor.execute(
            std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("De-Reverb"), *before, after, false));
    return true;
}

/// How strongly each enabled module works; 0 for one that is off.
struct CleanupStrengths {
    float declick;
    float declip;
    float dehum;
    float denoise;
    float plosive;
    float deess;
    float dereverb;
};

/// The processors of a cleanup, in the order the sound goes through them.
std::vector<std::unique_ptr<AudioProcessor>> cleanupStages(const CleanupStrengths& strengths,
                                                           std::optional<float> humHz,
                                                           const std::optional<NoisePrint>& print,
                                                           std::optional<double> room)
{
    std::vector<std::unique_ptr<AudioProcessor>> stages;
    if (strengths.declick > 0.0f)
        stages.push_back(std::make_unique<DeClickProcessor>(strengths.declick));
    if (strengths.declip > 0.0f)
        stages.push_back(std::make_unique<DeClipProcessor>());
    // Strength moves the corner frequency, not the depth: 0.5 gives 80 + 40 * 0.5 = 100 Hz, and 1
    // gives 120 Hz.
    if (strengths.plosive > 0.0f)
        stages.push_back(std::make_unique<EqualizerProcessor>(
            QList<ORYNEQBand>{{80.0f + 40.0f * strengths.plosive, 0.0f, 1.0f, false, ORYNEQFilterType::highPass}}));
    // With De-Hum off or no hum found the list may come back empty, and then no equalizer is
    // added.
    const QList<ORYNEQBand> hum = ORYNAudioCleanupRecipe::cleanupBands(humHz, strengths.dehum, 0.0f, 0.0f);
    if (!hum.isEmpty())
        stages.push_back(std::make_unique<EqualizerProcessor>(hum));
    // Without a print there is nothing to reduce against, so the stage is left out even when
    // De-Noise is on. Strength 0.5 asks for 24 * 0.5 = 12 dB.
    if (strengths.denoise > 0.0f && print)
        stages.push_back(std::make_unique<SpectralDenoiseProcessor>(
            *print, SpectralDenoiseProcessor::Settings{24.0 * strengths.denoise, 0.6, 2048, false}));
    // The strength needs no test here: the caller measures a room just when De-Reverb has a
    // strength above 0, so an empty room covers a module that is off as well as a failed
    // measurement.
    if (room && *room >= DeReverbProcessor::kDryBelowSeconds)
        stages.push_back(std::make_unique<DeReverbProcessor>(DeReverbProcessor::Settings{*room, strengths.dereverb}));
    if (strengths.deess > 0.0f)
        stages.push_back(std::make_unique<DeEssProcessor>(strengths.deess));
    return stages;
}

} // namespace

QString AudioCleanupStore::rawValue(HumFrequency hum)
{
    switch (hum) {
    case HumFrequency::hz50: return QStringLiteral("50 Hz (EU/UK)");
    case HumFrequency::hz60: return QStringLiteral("60 Hz (US/JP)");
    case HumFrequency::automatic: return QStringLiteral("Auto-Detect");
    }
    // Reached just for a value outside the enum; the switch has no default, so a compiler can warn
    // when a new case is not handled.
    return {};
}

AudioCleanupStore::AudioCleanupStore(QObject* parent)
    : QObject(parent)
{
    // One config for each module, in the order of all(). Later code replaces entries but never
    // adds or removes one, so this order is also the order of the names in the status text.
    for (AudioCleanupModule m : AudioCleanupModules::all())
        m_modules.append(AudioCleanupModuleConfig{m});
    m_renderJob.setProgressHandler([this](float fraction) {
        // Progress that arrives after a cancel is dropped, and so is a value that does not go
        // beyond the one shown, so the bar never runs backwards and listeners are not woken for
        // nothing.
        if (!m_isProcessing || fraction <= m_progress)
            return;
        m_progress = fraction;
        Q_EMIT changed();
    });
}

AudioCleanupStore::~AudioCleanupStore() = default;

AudioCleanupModuleConfig AudioCleanupStore::module(AudioCleanupModule id) const
{
    for (const AudioCleanupModuleConfig& c : m_modules)
        if (c.id == id)
            return c;
    // An id that is not in the list gets a fresh default config, so callers need no check for a
    // missing module.
    return AudioCleanupModuleConfig{id};
}

void AudioCleanupStore::setModule(AudioCleanupModuleConfig config)
{
    // std::clamp would let NaN through, so it is caught first. Any value that is not finite
    // becomes 0.5, infinity included, while 1.4 becomes 1.0.
    config.strength = std::isfinite(config.strength) ? std::clamp(config.strength, 0.0, 1.0) : 0.5;
    for (AudioCleanupModuleConfig& c : m_modules) {
        if (c.id != config.id)
            continue;
        if (c == config)
            return;
        c = config;
        Q_EMIT changed();
        return;
    }
}

void AudioCleanupStore::setHumFrequency(HumFrequency hum)
{
    if (hum == m_hum)
        return;
    m_hum = hum;
    Q_EMIT changed();
}

// Sets the text and its error flag together but emits nothing; the caller emits changed() once the
// rest of its state is in place.
void AudioCleanupStore::setResult(const QString& text, bool error)
{
    m_result = text;
    m_resultIsError = error;
}

void AudioCleanupStore::learnNoiseProfile(const QString& path)
{
    if (path.isEmpty()) {
        setResult(QStringLiteral("Select a clip in the timeline first."), true);
        Q_EMIT changed();
        return;
    }
    // Learning and analysing share this flag, so it means that at least one of the two is under
    // way.
    m_isAnalyzing = true;
    setResult({}, false);
    Q_EMIT changed();
    m_learnJob.start(
        [path](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto print = NoisePrintLearner::learn(path, std::nullopt, std::nullopt, cancel.get());
            return print ? Learned{std::move(*print), {}} : Learned{std::nullopt, print.error()};
        },
        [this](const Learned& learned) {
            // A running analysis must keep the flag up when learning ends first; analyzeClip does
            // the same the other way round.
            m_isAnalyzing = m_analyzeJob.isRunning();
            if (learned.print) {
                // Replaced on success alone: a failed attempt leaves the print learned before in
                // use. The print is not tied to a path, so it serves later renders of other files
                // too.
                m_profile = learned.print;
                setResult(
                    QStringLiteral("Noise profile learned (RMS: %1 dBFS)").arg(std::lround(printLevelDB(*m_profile))),
                    false);
            } else {
                setResult(QStringLiteral("Could not learn a noise profile: ") + learned.error, true);
            }
            Q_EMIT changed();
        });
}

void AudioCleanupStore::analyzeClip(const QString& path)
{
    if (path.isEmpty()) {
        setResult(QStringLiteral("Select a clip in the timeline first."), true);
        Q_EMIT changed();
        return;
    }
    m_isAnalyzing = true;
    setResult({}, false);
    Q_EMIT changed();
    m_analyzeJob.start(
        [path](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto found =
                CleanupAnalysis::analyze(path, cancel.get(), [&context](double p) { context.setProgress(float(p)); });
            return found ? Analysed{std::move(*found), {}} : Analysed{std::nullopt, found.error()};
        },
        [this, path](const Analysed& analysed) {
            m_isAnalyzing = m_learnJob.isRunning();
            if (analysed.findings) {
                m_findings = analysed.findings;
                // The path is stored with the findings because the hum of one file says nothing
                // about another; knownHumHz uses them just for the same path.
                m_findingsPath = path;
                setResult(m_findings->summary(), false);
            } else {
                setResult(QStringLiteral("Could not analyse the clip: ") + analysed.error, true);
            }
            Q_EMIT changed();
        });
}

void AudioCleanupStore::applyCleanup(const QString& sourcePath)
{
    applyCleanup(sourcePath, nullptr, {});
}

// A chosen mains frequency wins over the findings. An analysis that found no hum is an answer as
// well: it returns nothing and leaves `detect` alone, so the render does not search again.
// `detect` is never reset here, so the caller must start it at false.
std::optional<float> AudioCleanupStore::knownHumHz(const QString& sourcePath, bool& detect) const
{
    if (m_hum == HumFrequency::hz50)
        return 50.0f;
    if (m_hum == HumFrequency::hz60)
        return 60.0f;
    if (m_findings && m_findingsPath == sourcePath)
        return m_findings->humHz ? std::optional<float>(float(*m_findings->humHz)) : std::nullopt;
    detect = true;
    return std::nullopt;
}

// Has a side effect besides building text: it edits the timeline through putDeReverbOnClip, so it
// must run on the GUI thread and once for each finished render. A measured room yields, for
// example, "room decay 0.43 s, heard on the clip".
QStringList AudioCleanupStore::renderedNotes(const Rendered& rendered, const QPointer<EditorStore>& target,
                                             const QString& clipID, float dereverb)
{
    QStringList notes;
    if (!rendered.note.isEmpty())
        notes.append(rendered.note);
    if (rendered.reverbMeasured) {
        const double room = rendered.roomSeconds.value_or(0.0);
        if (room < DeReverbProcessor::kDryBelowSeconds) {
            notes.append(QStringLiteral("no room tail found; De-Reverb left the sound as it was"));
        } else {
            QString note = QStringLiteral("room decay %1 s").arg(room, 0, 'f', 2);
            // The pointer is null when no editor was given and also when the editor was destroyed
            // during the render; in both cases the note holds just the decay time.
            if (target && !clipID.isEmpty()) {
                if (putDeReverbOnClip(*target, clipID, room, double(dereverb)))
                    note += QStringLiteral(", heard on the clip");
                else
                    note += QStringLiteral("; the clip is no longer on the timeline");
            }
            notes.append(note);
        }
    }
    return notes;
}

void AudioCleanupStore::applyCleanup(const QString& sourcePath, EditorStore* editor, const QString& clipID)
{
    QList<AudioCleanupModuleConfig> enabled;
    for (const AudioCleanupModuleConfig& c : m_modules)
        if (c.isEnabled)
            enabled.append(c);
    // With no module on, the call does nothing at all: no job, no signal, and the earlier status
    // text stays.
    if (enabled.isEmpty())
        return;
    if (sourcePath.isEmpty()) {
        setResult(QStringLiteral("Select a clip in the timeline first."), true);
        Q_EMIT changed();
        return;
    }
    QStringList names;
    for (const AudioCleanupModuleConfig& c : enabled)
        names.append(AudioCleanupModules::displayName(c.id));
    const QString summary = names.join(QStringLiteral(" + "));
    // Maps a module that is off to 0, so from here on a strength above 0 is the one test for
    // whether a module takes part.
    auto strength = [&](AudioCleanupModule id) {
        const AudioCleanupModuleConfig c = module(id);
        return c.isEnabled ? float(c.strength) : 0.0f;
    };
    const float declick = strength(AudioCleanupModule::deClick);
    const float declip = strength(AudioCleanupModule::deClip);
    const float dehum = strength(AudioCleanupModule::deHum);
    const float denoise = strength(AudioCleanupModule::deNoise);
    const float plosive = strength(AudioCleanupModule::dePlosive);
    const float deess = strength(AudioCleanupModule::deEss);
    const float dereverb = strength(AudioCleanupModule::deReverb);
    bool detectHum = false;
    std::optional<float> humHz = dehum > 0.0f ? knownHumHz(sourcePath, detectHum) : std::nullopt;
    // A copy for the job, so learning a new print while the render runs cannot change the one in
    // use.
    const std::optional<NoisePrint> profile = m_profile;
    m_isProcessing = true;
    m_progress = 0.0;
    Q_EMIT changed();
    // The job captures values and no members, so panel changes made during the render do not reach
    // it. It is mutable because it fills in its own copy of humHz.
    m_renderJob.start(
        [=](JobContext& context) mutable {
            const auto cancel = context.cancelFlag();
            QString note;
            // A failed search is not an error for the render: the frequency stays empty, the note
            // says so and the other modules still do their work.
            if (detectHum) {
                auto found = CleanupAnalysis::analyze(sourcePath, cancel.get());
                if (found && found->humHz)
                    humHz = float(*found->humHz);
            }
            if (dehum > 0.0f && !humHz)
                note = QStringLiteral("no hum found");
            // Measuring the room is a read of the file; the render reads it again
            // and does the rest of the work, so it gets most of the bar.
            const double measureShare = dereverb > 0.0f ? 0.2 : 0.0;
            std::optional<double> room;
            if (dereverb > 0.0f) {
                auto measured =
                    ReverbTimeEstimate::ofFile(sourcePath, std::nullopt, std::nullopt, cancel.get(),
                                               [&](double p) { context.setProgress(float(measureShare * p)); });
                // A cancel ends the job here, before any render starts. Another measuring failure
                // leaves the room empty, and the render goes on without the de-reverb stage.
                if (!measured && cancel->load())
                    return Rendered{{}, measured.error(), note, true, false, std::nullopt};
                if (measured)
                    room = measured->t60Seconds;
            }
            std::optional<NoisePrint> print = profile;
            if (denoise > 0.0f && !print) {
                // This print serves the current render alone; it is not put in m_profile, so
                // noiseProfileLearned() does not change.
                if (auto learned = NoisePrintLearner::learn(sourcePath, std::nullopt, std::nullopt, cancel.get()))
                    print = std::move(*learned);
            }
            const CleanupStrengths strengths{declick, declip, dehum, denoise, plosive, deess, dereverb};
            auto chain = [&](const AudioProcessSetup&) { return cleanupStages(strengths, humHz, print, room); };
            auto out = ORYNAudioRenderEngine::renderThrough(
                sourcePath, QStringLiteral("cleaned"), chain,
                [&](double p) { context.setProgress(float(measureShare + (1.0 - measureShare) * p)); }, cancel.get());
            // The room travels with the result because the clip may be edited just in the
            // completion callback, not in the job.
            if (out)
                return Rendered{*out, {}, note, false, dereverb > 0.0f, room};
            return Rendered{{},    out.error().description(),
                            note,  out.error().kind == ORYNAudioRenderError::Kind::cancelled,
                            false, std::nullopt};
        },
        [this, summary, dereverb, target = QPointer<EditorStore>(editor), clipID](const Rendered& rendered) {
            m_isProcessing = false;
            // A non-empty output path is the mark of success. The clip is touched on this branch
            // alone, so a cancelled or failed render leaves the timeline as it was.
            if (!rendered.output.isEmpty()) {
                m_progress = 1.0;
                const QStringList notes = renderedNotes(rendered, target, clipID, dereverb);
                setResult(QStringLiteral("Applied ") + summary + QStringLiteral(" → ")
                              + QFileInfo(rendered.output).fileName()
                              + (notes.isEmpty()
                                     ? QString()
                                     : QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + QLatin1Char(')')),
                          false);
            } else {
                m_progress = 0.0;
                setResult(rendered.cancelled ? QStringLiteral("Cleanup cancelled; the earlier file is kept.")
                                             : QStringLiteral("Cleanup failed: ") + rendered.error,
                          true);
            }
            Q_EMIT changed();
        });
}

// All three jobs are told to stop, whichever is running. The flags are cleared here without
// waiting for the jobs, so the panel is free at once. With nothing under way the earlier status
// text stays and no signal goes out.
void AudioCleanupStore::cancel()
{
    m_learnJob.cancel();
    m_analyzeJob.cancel();
    m_renderJob.cancel();
    if (!m_isAnalyzing && !m_isProcessing)
        return;
    m_isAnalyzing = m_isProcessing = false;
    m_progress = 0.0;
    setResult(QStringLiteral("Cancelled"), false);
    Q_EMIT changed();
}

} // namespace oryn
