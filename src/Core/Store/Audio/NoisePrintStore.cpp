#include "Core/Store/Audio/NoisePrintStore.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/AdaptiveDenoiseProcessor.h"
#include "Core/Engine/Audio/Repair/EqualizerProcessor.h"
#include "Core/Engine/Audio/Repair/NoisePrintLearner.h"
#include "Core/Engine/Audio/Repair/ORYNAudioCleanupRecipe.h"
#include "Core/Engine/Audio/Repair/ORYNAudioRenderEngine.h"
#include "Core/Engine/Audio/Repair/SpectralDenoiseProcessor.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcNoisePrint, "oryn.noiseprint")

namespace oryn {

namespace {

double clampedOr(double v, double lo, double hi, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

} // namespace

QString NoisePrintStore::rawValue(NoisePrintMode mode)
{
    switch (mode) {
    case NoisePrintMode::fixed: return QStringLiteral("Fixed Spectrum");
    case NoisePrintMode::adaptive: return QStringLiteral("Adaptive (AI)");
    case NoisePrintMode::manual: return QStringLiteral("Manual EQ");
    }
    return {};
}

QString NoisePrintStore::rawValue(NoiseReductionQuality quality)
{
    switch (quality) {
    case NoiseReductionQuality::draft: return QStringLiteral("Draft");
    case NoiseReductionQuality::normal: return QStringLiteral("Normal");
    case NoiseReductionQuality::high: return QStringLiteral("High");
    case NoiseReductionQuality::ultra: return QStringLiteral("Ultra");
    }
    return {};
}

std::optional<NoisePrintStore::NoisePrintMode> NoisePrintStore::modeFromRaw(const QString& raw)
{
    for (NoisePrintMode m : {NoisePrintMode::fixed, NoisePrintMode::adaptive, NoisePrintMode::manual})
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

std::optional<NoisePrintStore::NoiseReductionQuality> NoisePrintStore::qualityFromRaw(const QString& raw)
{
    for (NoiseReductionQuality q : {NoiseReductionQuality::draft, NoiseReductionQuality::normal,
                                    NoiseReductionQuality::high, NoiseReductionQuality::ultra})
        if (rawValue(q) == raw)
            return q;
    return std::nullopt;
}

int NoisePrintStore::fftSizeOf(NoiseReductionQuality quality)
{
    switch (quality) {
    case NoiseReductionQuality::draft: return 1024;
    case NoiseReductionQuality::normal: return 2048;
    case NoiseReductionQuality::high: return 4096;
    case NoiseReductionQuality::ultra: return 8192;
    }
    return 2048;
}

NoisePrintStore::NoisePrintStore(QObject* parent)
    : QObject(parent)
{
    m_renderJob.setProgressHandler([this](float fraction) {
        if (!m_isApplying || fraction <= m_applyProgress)
            return;
        m_applyProgress = fraction;
        Q_EMIT changed();
    });
}

NoisePrintStore::~NoisePrintStore() = default;

void NoisePrintStore::setMode(NoisePrintMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void NoisePrintStore::setReductionAmount(double amount)
{
    amount = clampedOr(amount, 0.0, 1.0, m_reductionAmount);
    if (amount == m_reductionAmount)
        return;
    m_reductionAmount = amount;
    Q_EMIT changed();
}

void NoisePrintStore::setFinesse(double finesse)
{
    finesse = clampedOr(finesse, 0.0, 10.0, m_finesse);
    if (finesse == m_finesse)
        return;
    m_finesse = finesse;
    Q_EMIT changed();
}

void NoisePrintStore::setToneControl(double tone)
{
    tone = clampedOr(tone, -5.0, 5.0, m_toneControl);
    if (tone == m_toneControl)
        return;
    m_toneControl = tone;
    Q_EMIT changed();
}

void NoisePrintStore::setQuality(NoiseReductionQuality quality)
{
    if (quality == m_quality)
        return;
    m_quality = quality;
    Q_EMIT changed();
}

void NoisePrintStore::setSingleChannelMode(bool on)
{
    if (on == m_singleChannel)
        return;
    m_singleChannel = on;
    Q_EMIT changed();
}

void NoisePrintStore::setStatus(const QString& text, bool error)
{
    m_status = text;
    m_statusIsError = error;
}

void NoisePrintStore::learnNoisePrint(const QString& path, std::optional<double> fromSeconds,
                                      std::optional<double> toSeconds)
{
    if (path.isEmpty()) {
        setStatus(QStringLiteral("Select a clip in the timeline first."), true);
        Q_EMIT changed();
        return;
    }
    m_isLearning = true;
    setStatus(QStringLiteral("Analyzing noise from selection…"), false);
    Q_EMIT changed();
    m_learnJob.start(
        [path, fromSeconds, toSeconds](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto print = NoisePrintLearner::learn(path, fromSeconds, toSeconds, cancel.get());
            return print ? Learned{std::move(*print), {}} : Learned{std::nullopt, print.error()};
        },
        [this](const Learned& learned) {
            m_isLearning = false;
            if (!learned.print) {
                setStatus(QStringLiteral("Could not learn a noise print: ") + learned.error, true);
                qCWarning(lcNoisePrint) << "Learning failed:" << learned.error;
            } else {
                m_print = *learned.print;
                m_bands = m_print.bandLevelsDBFS(ORYNAudioCleanupRecipe::kNoisePrintFrequencies);
                m_learned = true;
                const double peak = *std::max_element(m_bands.cbegin(), m_bands.cend());
                setStatus(QStringLiteral("Noise print captured (peak %1 dBFS)").arg(std::lround(peak)), false);
            }
            Q_EMIT changed();
        });
}

void NoisePrintStore::applyReduction(const QString& sourcePath)
{
    if (!m_learned) {
        setStatus(QStringLiteral("Learn noise print first."), true);
        Q_EMIT changed();
        return;
    }
    if (sourcePath.isEmpty()) {
        setStatus(QStringLiteral("Select a clip in the timeline first."), true);
        Q_EMIT changed();
        return;
    }
    m_isApplying = true;
    m_applyProgress = 0.0;
    Q_EMIT changed();
    const NoisePrint print = m_print;
    const QList<double> bands = m_bands;
    const double amount = m_reductionAmount;
    const NoisePrintMode mode = m_mode;
    SpectralDenoiseProcessor::Settings settings;
    settings.reductionDB = 24.0 * amount;
    settings.smoothing = 0.09 * m_finesse;
    settings.fftSize = fftSizeOf(m_quality);
    settings.linked = m_singleChannel;
    const QString summary = QStringLiteral("% reduction, ") + rawValue(m_quality) + QLatin1Char(')');
    m_renderJob.start(
        [=](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto chain = [&](const AudioProcessSetup&) {
                std::vector<std::unique_ptr<AudioProcessor>> stages =
                    ORYNAudioRenderEngine::standardStages({}, std::nullopt, 30.0f);
                switch (mode) {
                case NoisePrintMode::fixed:
                    stages.push_back(std::make_unique<SpectralDenoiseProcessor>(print, settings));
                    break;
                case NoisePrintMode::adaptive:
                    stages.push_back(std::make_unique<AdaptiveDenoiseProcessor>(settings.reductionDB));
                    break;
                case NoisePrintMode::manual:
                    stages.push_back(
                        std::make_unique<EqualizerProcessor>(ORYNAudioCleanupRecipe::noisePrintBands(bands, amount)));
                    break;
                }
                return stages;
            };
            auto out = ORYNAudioRenderEngine::renderThrough(
                sourcePath, QStringLiteral("denoised"), chain, [&context](double p) { context.setProgress(float(p)); },
                cancel.get());
            if (out)
                return Rendered{*out, {}, false};
            return Rendered{{}, out.error().description(), out.error().kind == ORYNAudioRenderError::Kind::cancelled};
        },
        [this, summary, amount, mode](const Rendered& rendered) {
            m_isApplying = false;
            if (!rendered.output.isEmpty()) {
                m_applyProgress = 1.0;
                setStatus(QStringLiteral("Wrote ") + QFileInfo(rendered.output).fileName() + QStringLiteral(" (")
                              + QString::number(int(amount * 100.0)) + summary,
                          false);
                qCInfo(lcNoisePrint) << "Noise-reduced render:" << rendered.output << "mode=" << rawValue(mode);
            } else {
                m_applyProgress = 0.0;
                setStatus(rendered.cancelled ? QStringLiteral("Render cancelled; the earlier file is kept.")
                                             : QStringLiteral("Render failed: ") + rendered.error,
                          true);
                qCWarning(lcNoisePrint) << "Noise reduction render failed:" << rendered.error;
            }
            Q_EMIT changed();
        });
}

void NoisePrintStore::cancel()
{
    m_learnJob.cancel();
    m_renderJob.cancel();
    if (!m_isLearning && !m_isApplying)
        return;
    m_isLearning = m_isApplying = false;
    m_applyProgress = 0.0;
    setStatus(QStringLiteral("Cancelled"), false);
    Q_EMIT changed();
}

void NoisePrintStore::reset()
{
    m_learned = false;
    m_bands = QList<double>(10, 0.0);
    m_print = {};
    m_reductionAmount = 0.7;
    m_finesse = 6.0;
    setStatus(QStringLiteral("Reset"), false);
    Q_EMIT changed();
}

} // namespace oryn
