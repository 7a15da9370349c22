/*
 * Turns a stack of ambience layers into one stereo sound, either in memory or as a cached WAV
 * file. Both ways run through `renderBlocks`, which mixes a single loop of the audible layers,
 * limits its peak and passes the full length to a sink in blocks. The sink of `render` appends to
 * a list; that of `fileFor` writes a partial file, which is renamed once finished. The file name
 * is hashed from `recipeText` and the length in frames, so a new setting that alters the sound has
 * to enter that text too, or a file made with another setting would be reused.
 */
#include "Core/Engine/Audio/AmbientMixRenderer.h"

#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Models/Audio/AmbientLayer.h"
#include "Platform/Dsp/Biquad.h"
#include "Platform/Media/WavTakeWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace oryn::AmbientMixRenderer {
namespace {

using Kind = BuiltinSoundRecipe::Kind;
constexpr int kRate = BuiltinSoundGenerator::kSampleRate;

// Applied before clamping, because a clamp cannot be relied on to remove NaN, which would then
// spread through the whole mix.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

/// The generated bed a preset is heard as; none for silence.
std::optional<Kind> bedOf(AmbientPreset preset)
{
    // Several presets share a bed, such as the two rain ones. `renderBlocks` still tells them
    // apart by a seed made from the preset and, for heavy rain, by a higher level. `custom` has no
    // bed and is skipped like silence.
    switch (preset) {
    case AmbientPreset::indoorRoom: return Kind::roomTone;
    case AmbientPreset::openOffice: return Kind::cafe;
    case AmbientPreset::outdoorUrban: return Kind::traffic;
    case AmbientPreset::natureForest: return Kind::wind;
    case AmbientPreset::rainLight: return Kind::rain;
    case AmbientPreset::heavyRain: return Kind::rain;
    case AmbientPreset::cafeChatter: return Kind::cafe;
    case AmbientPreset::gentleWind: return Kind::wind;
    case AmbientPreset::oceanWaves: return Kind::wind;
    case AmbientPreset::cityTraffic: return Kind::traffic;
    case AmbientPreset::pureSilence:
    case AmbientPreset::custom: return std::nullopt;
    }
    return std::nullopt;
}

// Used for the rendered length and for the cache key alike, so the two agree. At 48 kHz, 0.5 s
// gives 24000 frames, while 0 and NaN both give the minimum of 480.
qint64 framesOf(double seconds)
{
    const double s = std::clamp(finiteOr(seconds, 0.01), 0.01, BuiltinSoundGenerator::kMaxSeconds);
    return std::max<qint64>(1, qint64(std::llround(s * kRate)));
}

/// Filters the stereo buffer in place; a loop is run through twice so the filters
/// start the pass that is kept in the state its end leaves them in (no seam).
void filter(QList<float>& samples, const AmbientLayer& layer, bool loop)
{
    BiquadDesign high;
    high.shape = BiquadDesign::Shape::highPass;
    high.frequency = finiteOr(layer.highPassHz, 20.0);
    BiquadDesign low;
    low.shape = BiquadDesign::Shape::lowPass;
    low.frequency = finiteOr(layer.lowPassHz, 8000.0);
    Biquad hp(high.coefficients(kRate));
    Biquad lp(low.coefficients(kRate));
    hp.prepare(2);
    lp.prepare(2);
    const int frames = int(samples.size() / 2);
    if (loop) {
        // The filtered copy is thrown away; what counts is the state it leaves in `hp` and `lp`.
        // Both must therefore stay the same objects, not prepared again, for the pass below.
        QList<float> warm = samples;
        hp.process(warm.data(), frames);
        lp.process(warm.data(), frames);
    }
    hp.process(samples.data(), frames);
    lp.process(samples.data(), frames);
}

} // namespace

namespace {

// One second at 48 kHz. It bounds the block buffer and the size of a sink call and has no effect
// on the samples.
constexpr qint64 kBlockFrames = 48000;

/// The stack as sound, handed to `sink` a block of interleaved stereo at a time:
/// only one loop of the mix is held, however long the sound. False when the sink
/// refused a block.
bool renderBlocks(const QList<AmbientLayer>& layers, double masterVolume, double seconds,
                  const std::function<bool(const float* interleaved, qint64 frames)>& sink)
{
    const qint64 total = framesOf(seconds);
    // A 60 s sound gets a 20 s loop of 960000 frames, played three times. An 8 s sound is one pass
    // of 384000 frames, and so is a sound of exactly 20 s: neither is rendered as a loop.
    const double loopSeconds = double(total) / kRate > kLoopSeconds ? kLoopSeconds : double(total) / kRate;
    const bool loop = loopSeconds < double(total) / kRate;
    const qint64 loopFrames = loop ? framesOf(loopSeconds) : total;
    // Layers are summed in double and only turned into float on output, so the sum may exceed 1.0
    // until the gain below brings it down. A full loop takes about 15 MB.
    std::vector<double> mix(size_t(loopFrames) * 2, 0.0);
    for (const AmbientLayer& layer : layers) {
        const std::optional<Kind> bed = bedOf(layer.preset);
        const double volume = std::clamp(finiteOr(layer.volume, 0.0), 0.0, 1.0);
        if (!layer.enabled || !bed || volume <= 0)
            continue;
        BuiltinSoundRecipe recipe;
        recipe.kind = *bed;
        // Built from the preset alone, with nothing random, so that rendering a stack again gives
        // the same bed.
        recipe.seed = QStringLiteral("ambient/") + rawValue(layer.preset);
        recipe.durationSeconds = double(loopFrames) / kRate;
        recipe.loop = loop;
        InterleavedAudio sound = BuiltinSoundGenerator::render(recipe);
        filter(sound.samples, layer, loop);
        // Balance: the far side falls away, the near side stays whole.
        const double pan = std::clamp(finiteOr(layer.pan, 0.0), -1.0, 1.0);
        const double heavy = layer.preset == AmbientPreset::heavyRain ? 1.0 : 0.6;
        // With volume 0.8, pan 0.5 and an ordinary preset, left is 0.8 × 0.6 × 0.5 = 0.24 and
        // right is 0.8 × 0.6 × 1 = 0.48. Pan 0 leaves both sides whole, and pan 1 silences the
        // left.
        const double left = volume * heavy * std::min(1.0, 1.0 - pan);
        const double right = volume * heavy * std::min(1.0, 1.0 + pan);
        // Guards against a bed shorter than the loop; the frames it does not reach keep what the
        // other layers put there.
        const qint64 frames = std::min<qint64>(loopFrames, sound.frameCount());
        for (qint64 i = 0; i < frames; ++i) {
            mix[size_t(2 * i)] += sound.samples[2 * i] * left;
            mix[size_t(2 * i + 1)] += sound.samples[2 * i + 1] * right;
        }
    }
    const double master = std::clamp(finiteOr(masterVolume, 0.0), 0.0, 1.0);
    // The peak is taken after the master level, so a stack turned down far enough is not limited
    // at all.
    double peak = 0;
    for (double& v : mix) {
        v *= master;
        peak = std::max(peak, std::abs(v));
    }
    // -1.2 dBFS is about 0.871. A peak of 1.742 gives a gain of 0.5, while quieter mixes keep a
    // gain of 1 and are never raised. A silent mix does not reach the division.
    const double ceiling = std::pow(10.0, kPeakDBFS / 20.0);
    const double gain = peak > ceiling ? ceiling / peak : 1.0;

    // The whole sound fades in and out over 50 ms, so either cut is silent.
    const qint64 ramp = std::min<qint64>(qint64(0.05 * kRate), total / 2);
    std::vector<float> block(size_t(std::min(total, kBlockFrames)) * 2);
    for (qint64 start = 0; start < total; start += kBlockFrames) {
        const qint64 frames = std::min(kBlockFrames, total - start);
        for (qint64 j = 0; j < frames; ++j) {
            const qint64 i = start + j;
            // Wraps into the loop: with 960000 loop frames, output frame 960000 reads mix frame 0
            // again. The fades below go by `i`, so the joins between loops are not faded.
            const qint64 at = i % loopFrames;
            // The ramp is 2400 frames, giving a factor of 0 at frame 0 and 0.5 at frame 1200,
            // mirrored at the end. The shortest sound, 480 frames, has a ramp of 240 on either
            // side, so the fades do not overlap.
            double g = gain;
            if (i < ramp)
                g *= double(i) / double(ramp);
            if (total - 1 - i < ramp)
                g *= double(total - 1 - i) / double(ramp);
            block[size_t(2 * j)] = float(mix[size_t(2 * at)] * g);
            block[size_t(2 * j + 1)] = float(mix[size_t(2 * at + 1)] * g);
        }
        // The buffer is filled again for the next block, so a sink has to use or copy the samples
        // before it returns.
        if (!sink(block.data(), frames))
            return false;
    }
    return true;
}

} // namespace

InterleavedAudio render(const QList<AmbientLayer>& layers, double masterVolume, double seconds)
{
    InterleavedAudio audio;
    audio.sampleRate = kRate;
    audio.channels = 2;
    audio.samples.reserve(framesOf(seconds) * 2);
    // This sink accepts every block, so the result needs no check.
    renderBlocks(layers, masterVolume, seconds, [&](const float* interleaved, qint64 frames) {
        audio.samples.append(QList<float>(interleaved, interleaved + frames * 2));
        return true;
    });
    return audio;
}

// Values are written unclamped: volumes 1.0 and 1.5 sound the same but give different texts.
// Numbers that are not finite are replaced, as JSON has no form for them. Disabled layers are left
// out, so changing one does not change the text.
QString recipeText(const QList<AmbientLayer>& layers, double masterVolume)
{
    QJsonArray list;
    for (const AmbientLayer& layer : layers) {
        if (!layer.enabled)
            continue;
        list.append(QJsonObject{{QStringLiteral("preset"), rawValue(layer.preset)},
                                {QStringLiteral("volume"), finiteOr(layer.volume, 0.0)},
                                {QStringLiteral("pan"), finiteOr(layer.pan, 0.0)},
                                {QStringLiteral("lowPassHz"), finiteOr(layer.lowPassHz, 8000.0)},
                                {QStringLiteral("highPassHz"), finiteOr(layer.highPassHz, 20.0)}});
    }
    const QJsonObject recipe{{QStringLiteral("layers"), list},
                             {QStringLiteral("masterVolume"), finiteOr(masterVolume, 0.0)}};
    return QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Compact));
}

std::expected<QString, QString> fileFor(const QList<AmbientLayer>& layers, double masterVolume, double seconds,
                                        const QString& folder)
{
    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("The sound cache folder %1 cannot be made.").arg(folder));
    // The length enters as frames, so requests that round to the same frame count share a file.
    const QByteArray key = recipeText(layers, masterVolume).toUtf8() + '|' + QByteArray::number(framesOf(seconds));
    const QString name = QStringLiteral("ambience-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16))
        + QStringLiteral(".wav");
    const QString path = QDir(folder).filePath(name);
    // This code puts a file under the final name only by the rename below, so a sound still being
    // written is not picked up here.
    if (QFileInfo(path).isFile())
        return path;
    // Written block by block as it is made: a ten-minute ambience never sits whole in memory.
    auto writer = WavTakeWriter::start(folder, QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::Id128),
                                       kRate, 2);
    if (!writer)
        return std::unexpected(writer.error());
    const bool written = renderBlocks(layers, masterVolume, seconds, [&](const float* interleaved, qint64 frames) {
        return (*writer)->append(interleaved, frames * 2);
    });
    // The sink returns false when an append fails, which ends the rendering early; the partial
    // file is then dropped.
    if (!written) {
        (*writer)->discard();
        return std::unexpected(QStringLiteral("The ambience %1 could not be written: the disk may be full.").arg(name));
    }
    const auto finished = (*writer)->finish();
    if (!finished)
        return std::unexpected(finished.error());
    const QString partial = *finished;
    // `QFile::rename` does not overwrite, so it fails if another render of the same stack stored
    // its file first. That file has the same recipe and length, so this partial is removed and the
    // stored path is returned. The random partial name keeps two such renders from writing into
    // one file.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (!QFileInfo(path).isFile())
            return std::unexpected(QStringLiteral("The ambience %1 could not be stored.").arg(name));
    }
    return path;
}

} // namespace oryn::AmbientMixRenderer
