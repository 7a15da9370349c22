/*
 * Keeps the view settings of one timeline and announces changes through a single signal. The plain
 * setters hand their value to publish, which compares it with the field, stores it and emits. The
 * two zoom calculations turn a viewport width into pixels per frame and share clampedZoom;
 * fitToLength then goes through the ordinary setter, while zoomToSpan writes zoom and range itself
 * so that one signal covers both.
 */
#include "Core/Store/TimelineViewState.h"

#include <algorithm>

namespace oryn {

namespace {

double clampedZoom(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also lands on the
    // minimum.
    if (!(value > TimelineViewState::kMinPixelsPerFrame))
        return TimelineViewState::kMinPixelsPerFrame;
    return std::min(value, TimelineViewState::kMaxPixelsPerFrame);
}

} // namespace

TimelineViewState::TimelineViewState(QObject* parent)
    : QObject(parent)
{
}

TimelineViewState::~TimelineViewState() = default;

void TimelineViewState::setActiveTool(EditorTool tool)
{
    publish(m_activeTool, tool);
}
void TimelineViewState::setTrimSubMode(TrimSubMode mode)
{
    publish(m_trimSubMode, mode);
}
void TimelineViewState::setEditMode(TimelineEditMode mode)
{
    publish(m_editMode, mode);
}
void TimelineViewState::setSkimmerFrame(std::optional<qint64> frame)
{
    publish(m_skimmerFrame, frame);
}
void TimelineViewState::setTimelinePixelsPerFrame(double value)
{
    publish(m_timelinePixelsPerFrame, value);
}
void TimelineViewState::setVisibleFrameRange(TimelineViewport range)
{
    publish(m_visibleFrameRange, range);
}

void TimelineViewState::zoomToSpan(qint64 first, qint64 last, qint64 timelineLength, double viewportWidth)
{
    // The negated test also turns away a NaN width. An empty span (last equal to first) is let
    // through and counted as one frame below.
    if (!(viewportWidth > 0) || last < first)
        return;
    const qint64 span = std::max<qint64>(last - first, 1);
    // Integer division: a span of 600 frames gets 60 on each side, so a 1440 pixel viewport zooms
    // to 1440 / 720 = 2 pixels per frame. Spans under 10 frames get no margin.
    const qint64 margin = span / 10;
    // Both changes land before anyone hears of them, so a listener never sees the
    // new zoom over the old range.
    const double zoom = clampedZoom(viewportWidth / double(span + 2 * margin));
    const TimelineViewport range{std::max<qint64>(first - margin, 0), std::min(last + margin, timelineLength)};
    if (zoom == m_timelinePixelsPerFrame && range == m_visibleFrameRange)
        return;
    m_timelinePixelsPerFrame = zoom;
    m_visibleFrameRange = range;
    Q_EMIT changed();
}

void TimelineViewState::fitToLength(qint64 timelineLength, double width)
{
    if (!(width > 0))
        return;
    // The setter stores what it is given, so the limits are applied here. A timeline of zero
    // frames counts as one, which avoids dividing by zero. The visible range stays as it was.
    setTimelinePixelsPerFrame(clampedZoom(width / double(std::max<qint64>(timelineLength, 1))));
}

void TimelineViewState::setHiddenRoles(QSet<QString> roles)
{
    publish(m_hiddenRoles, std::move(roles));
}
void TimelineViewState::setShowVideoAnimation(bool show)
{
    publish(m_showVideoAnimation, show);
}
void TimelineViewState::setVideoAnimationParameter(QString parameter)
{
    publish(m_videoAnimationParameter, std::move(parameter));
}
void TimelineViewState::setShowAudioAnimation(bool show)
{
    publish(m_showAudioAnimation, show);
}
void TimelineViewState::setAudioAnimationParameter(QString parameter)
{
    publish(m_audioAnimationParameter, std::move(parameter));
}
void TimelineViewState::setAudioRoleVolumes(QMap<QString, double> volumes)
{
    publish(m_audioRoleVolumes, std::move(volumes));
}
void TimelineViewState::setAudioRoleMuted(QSet<QString> roles)
{
    publish(m_audioRoleMuted, std::move(roles));
}
void TimelineViewState::setAudioRoleSoloed(QSet<QString> roles)
{
    publish(m_audioRoleSoloed, std::move(roles));
}
void TimelineViewState::setMutedLanes(QSet<qint64> lanes)
{
    // The set replaces the old one whole, so muting one more lane means passing the current set
    // with that lane added.
    publish(m_mutedLanes, std::move(lanes));
}
void TimelineViewState::setSoloedLanes(QSet<qint64> lanes)
{
    publish(m_soloedLanes, std::move(lanes));
}
void TimelineViewState::setAssignmentMonitoring(TimelineRoleMute::AssignmentMonitoring monitoring)
{
    publish(m_assignmentMonitoring, std::move(monitoring));
}
void TimelineViewState::setGradesBypassEnabled(bool enabled)
{
    publish(m_gradesBypassEnabled, enabled);
}

} // namespace oryn
