/*
 * Manages the scaler's working configuration and fills its crops and offsets from a subject
 * analysis. Changes to the configuration, whether from a preset, a reset or a reframe, go through
 * setConfig, which emits only when something differs. A reframe needs a context set beforehand; it
 * hands the clip to an engine owned by the store, and the engine's callback passes the frames to
 * applyReframe before the running state is cleared.
 */
#include "Core/Store/Video/VideoScalerStore.h"

#include "Core/Engine/Analysis/FrameReframeData.h"
#include "Core/Engine/Analysis/SmartReframeEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

QList<ScalerTargetPreset> targetPresets()
{
    return {
        {QStringLiteral("1080p 16:9"), 1920, 1080},
        {QStringLiteral("4K 16:9"), 3840, 2160},
        {QStringLiteral("720p 16:9"), 1280, 720},
        {QStringLiteral("1080\u00d71920 9:16 (TikTok)"), 1080, 1920},
        {QStringLiteral("1080\u00d71080 1:1 (Insta)"), 1080, 1080},
        {QStringLiteral("1920\u00d7800 2.4:1 (Cinema)"), 1920, 800},
        {QStringLiteral("720\u00d71280 9:16 (Story)"), 720, 1280},
        {QStringLiteral("2048\u00d71080 DCI"), 2048, 1080},
    };
}

// The value at position n / 2 of the sorted list: the higher middle one of an even count.
double upperMedian(QList<double> values)
{
    // The list must not be empty, which applyReframe checks first. It is a copy, so sorting leaves
    // the caller's order alone. For 1, 2, 3, 4 the index is 2 and the result 3.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

VideoScalerStore::VideoScalerStore(QObject* parent, std::shared_ptr<const SubjectDetector> detector)
    : QObject(parent)
    , m_presets(targetPresets())
    , m_detector(std::move(detector))
{
}

VideoScalerStore::~VideoScalerStore() = default;

void VideoScalerStore::setConfig(const ScalerConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

void VideoScalerStore::reset()
{
    setConfig(ScalerConfig{});
}

void VideoScalerStore::applyPreset(const ScalerTargetPreset& preset)
{
    // Listeners see the state in between: going from 1920 by 1080 to 1080 by 1920 passes through
    // 1080 by 1080. A side that already matches emits nothing.
    ScalerConfig next = m_config;
    next.targetWidth = preset.width;
    setConfig(next);
    next.targetHeight = preset.height;
    setConfig(next);
}

bool VideoScalerStore::presetActive(const ScalerTargetPreset& preset) const
{
    return preset.width == m_config.targetWidth && preset.height == m_config.targetHeight;
}

std::optional<ScalerReframeContext> VideoScalerStore::contextFor(const EditorStore& store)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    const std::optional<Clip> clip = store.selectedClip();
    if (!timeline || !clip || !clip->assetId || !store.project())
        return std::nullopt;
    for (const MediaAsset& asset : store.project()->mediaAssets) {
        if (asset.id != *clip->assetId)
            continue;
        // The first asset with the clip's id decides; if its file is missing, the search does not
        // go on.
        if (asset.filePath.isEmpty() || !QFileInfo(asset.filePath).isFile())
            return std::nullopt;
        return ScalerReframeContext{*clip, asset.filePath, timeline->frameRate};
    }
    return std::nullopt;
}

QString VideoScalerStore::aspectRatioLabel() const
{
    return aspectRatioLabel(m_config.targetWidth, m_config.targetHeight);
}

QString VideoScalerStore::aspectRatioLabel(qint64 width, qint64 height)
{
    // Euclid on the pair as given; C++ remainders take the dividend's sign, so a
    // negative side reduces the same way. The lowest value has no magnitude that
    // fits: such a pair is shown as it stands.
    if (width == std::numeric_limits<qint64>::min() || height == std::numeric_limits<qint64>::min())
        return QString::number(width) + u':' + QString::number(height);
    // For 1920 and 800 the remainders are 320, 160 and 0, so the divisor is 160 and the label
    // "12:5".
    qint64 a = width;
    qint64 b = height;
    while (b != 0) {
        const qint64 r = a % b;
        a = b;
        b = r;
    }
    // The remainder can end up negative. Dividing by its magnitude keeps the sign of each side as
    // given.
    const qint64 g = a < 0 ? -a : a;
    // Only a pair of zeros gets here with a divisor of 0, which the divisions below could not
    // take. With one zero side the other is the divisor: 1920 and 0 give "1:0".
    if (g == 0)
        return QStringLiteral("0:0");
    return QString::number(width / g) + u':' + QString::number(height / g);
}

void VideoScalerStore::aiSmartReframe()
{
    setReframing(true);
    setProgress(0.0);
    if (!m_context) {
        setProgress(0.0);
        setReframing(false);
        return;
    }
    if (m_engine) {
        // A run still going is replaced: its answer is dropped.
        m_engine->cancel();
        m_engine.release()->deleteLater();
    }
    m_engine = std::make_unique<SmartReframeEngine>(m_detector);
    SmartReframeEngine* engine = m_engine.get();
    // The callback keeps the raw engine pointer to recognise its own run: it releases m_engine
    // only while that still holds the same engine.
    engine->analyze(m_context->assetPath, m_context->clip, m_context->frameRate, ReframeSubjectType::automatic,
                    [this, engine](const QList<FrameReframeData>& frames) {
                        applyReframe(frames);
                        setProgress(engine->progress());
                        setReframing(false);
                        // The answer arrives from inside the engine: it goes once that returns.
                        if (m_engine.get() == engine)
                            m_engine.release()->deleteLater();
                    });
}

void VideoScalerStore::applyReframe(const QList<FrameReframeData>& frames)
{
    if (frames.isEmpty())
        return;
    QList<double> xs, ys, scales;
    for (const FrameReframeData& frame : frames) {
        xs << frame.normalizedX;
        ys << frame.normalizedY;
        scales << frame.scale;
    }
    // Maps a position from 0 to 1 onto -1 to 1, so a centred subject gives 0 and no offset.
    const double bx = 2.0 * upperMedian(xs) - 1.0;
    const double by = 2.0 * upperMedian(ys) - 1.0;
    const double z = std::min(upperMedian(scales), 2.0);
    // Half of the share of the picture that a zoom of z hides, so 0.25 at the cap of 2. A scale of
    // 1 or less hides nothing and gives 0.
    const double m = z > 0 ? std::max(0.0, 1.0 - 1.0 / z) * 0.5 : 0.0;
    // Checked before the first edit, so an unusable median cannot leave the configuration half
    // changed.
    if (!std::isfinite(bx) || !std::isfinite(by) || !std::isfinite(m))
        return;
    // The margin is shifted towards the subject while left and right still sum to 2m. With a
    // median x of 0.75 and a scale of 2, bx is 0.5 and m is 0.25: left becomes 0.375, right 0.125
    // and posX 10.
    edit(&ScalerConfig::cropLeft, std::max(0.0, m + bx * m));
    edit(&ScalerConfig::cropRight, std::max(0.0, m - bx * m));
    edit(&ScalerConfig::cropTop, std::max(0.0, m + by * m));
    edit(&ScalerConfig::cropBottom, std::max(0.0, m - by * m));
    edit(&ScalerConfig::posX, bx * 20.0);
    edit(&ScalerConfig::posY, by * 20.0);
}

void VideoScalerStore::edit(double ScalerConfig::*field, double value)
{
    // Starts from the current configuration each time, so successive edits add up; each one that
    // alters a value emits its own signal.
    ScalerConfig next = m_config;
    next.*field = value;
    setConfig(next);
}

void VideoScalerStore::setReframing(bool on)
{
    if (on == m_isReframing)
        return;
    m_isReframing = on;
    Q_EMIT changed();
}

void VideoScalerStore::setProgress(double value)
{
    if (value == m_reframeProgress)
        return;
    m_reframeProgress = value;
    Q_EMIT changed();
}

} // namespace oryn
