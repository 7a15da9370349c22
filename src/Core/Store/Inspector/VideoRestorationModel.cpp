#include "Core/Store/Inspector/VideoRestorationModel.h"

#include "Core/Store/Inspector/VideoInspectorCommands.h"
#include "Platform/Foundation/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

bool percentChange(double& slot, double value)
{
    if (!std::isfinite(value))
        return false;
    value = std::clamp(value, 0.0, 100.0);
    if (value == slot)
        return false;
    slot = value;
    return true;
}

} // namespace

VideoRestorationModel::VideoRestorationModel(bool hasClip, VideoInspectorCallbacks callbacks, Scheduler& scheduler,
                                             QObject* parent)
    : QObject(parent)
    , m_hasClip(hasClip)
    , m_callbacks(std::move(callbacks))
    , m_scheduler(scheduler)
{
}

void VideoRestorationModel::setTapeDenoise(double value)
{
    if (percentChange(m_denoise, value))
        Q_EMIT changed();
}

void VideoRestorationModel::setTapeSharpen(double value)
{
    if (percentChange(m_sharpen, value))
        Q_EMIT changed();
}

void VideoRestorationModel::setTrackingFix(bool on)
{
    if (on != m_tracking) {
        m_tracking = on;
        Q_EMIT changed();
    }
}

void VideoRestorationModel::setChromaRestore(bool on)
{
    if (on != m_chroma) {
        m_chroma = on;
        Q_EMIT changed();
    }
}

bool VideoRestorationModel::canApplyTape() const
{
    return m_hasClip && (m_tracking || m_chroma || m_denoise != 0 || m_sharpen != 0);
}

void VideoRestorationModel::applyTape()
{
    if (!canApplyTape() || !m_callbacks.onAICommand)
        return;
    if (const auto command = VideoInspectorCommands::tapeRestore(m_denoise, m_tracking, m_chroma, m_sharpen))
        m_callbacks.onAICommand(*command);
}

void VideoRestorationModel::setUpscaleTarget(const QString& target)
{
    if (target != m_target && (target == u"720p" || target == u"1080p" || target == u"4K")) {
        m_target = target;
        Q_EMIT changed();
    }
}

void VideoRestorationModel::setAspectRatioTarget(const QString& aspect)
{
    if (aspect != m_aspect && (aspect == u"original" || aspect == u"16:9" || aspect == u"9:16" || aspect == u"1:1")) {
        m_aspect = aspect;
        Q_EMIT changed();
    }
}

void VideoRestorationModel::upscale()
{
    if (!canUpscale())
        return;
    m_running = true;
    Q_EMIT changed();
    if (m_callbacks.onAICommand)
        m_callbacks.onAICommand(VideoInspectorCommands::upscale(m_target, m_aspect));
    scheduleFor(m_scheduler, kQueuedMs, this, [this] {
        m_running = false;
        Q_EMIT changed();
    });
}

} // namespace oryn
