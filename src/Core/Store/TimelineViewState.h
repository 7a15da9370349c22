#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineRoleMute.h"
#include "Core/Engine/Timeline/TimelineViewport.h"
#include "Core/Store/EditorTool.h"
#include "Core/Store/TrimSubMode.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// How one editor window looks at its timeline: tool, trim mode, zoom, visible
/// range, skimmer, edit mode, hidden roles, animation lanes, the role mixer and
/// the grade bypass. None of it is part of the document or its undo history.
///
/// Confined to the main thread. Every setter emits changed() once when the value
/// differs and stays silent otherwise, so a listener never wakes for a repeat.
class TimelineViewState : public QObject {
    Q_OBJECT

public:
    static constexpr double kMinPixelsPerFrame = 0.02;
    static constexpr double kMaxPixelsPerFrame = 2.5;

    explicit TimelineViewState(QObject* parent = nullptr);
    ~TimelineViewState() override;

    EditorTool activeTool() const { return m_activeTool; }
    void setActiveTool(EditorTool tool);
    TrimSubMode trimSubMode() const { return m_trimSubMode; }
    void setTrimSubMode(TrimSubMode mode);
    TimelineEditMode editMode() const { return m_editMode; }
    void setEditMode(TimelineEditMode mode);
    std::optional<qint64> skimmerFrame() const { return m_skimmerFrame; }
    void setSkimmerFrame(std::optional<qint64> frame);

    double timelinePixelsPerFrame() const { return m_timelinePixelsPerFrame; }
    void setTimelinePixelsPerFrame(double value);
    TimelineViewport visibleFrameRange() const { return m_visibleFrameRange; }
    void setVisibleFrameRange(TimelineViewport range);
    /// Zooms so frames [first, last) fill `viewportWidth` with a tenth of their span
    /// as margin on each side, and shows that range (clamped to [0, timelineLength]).
    void zoomToSpan(qint64 first, qint64 last, qint64 timelineLength, double viewportWidth);
    /// Zooms so a timeline of `timelineLength` frames fills `width`.
    void fitToLength(qint64 timelineLength, double width);

    const QSet<QString>& hiddenRoles() const { return m_hiddenRoles; }
    void setHiddenRoles(QSet<QString> roles);
    bool showVideoAnimation() const { return m_showVideoAnimation; }
    void setShowVideoAnimation(bool show);
    const QString& videoAnimationParameter() const { return m_videoAnimationParameter; }
    void setVideoAnimationParameter(QString parameter);
    bool showAudioAnimation() const { return m_showAudioAnimation; }
    void setShowAudioAnimation(bool show);
    const QString& audioAnimationParameter() const { return m_audioAnimationParameter; }
    void setAudioAnimationParameter(QString parameter);

    const QMap<QString, double>& audioRoleVolumes() const { return m_audioRoleVolumes; }
    void setAudioRoleVolumes(QMap<QString, double> volumes);
    const QSet<QString>& audioRoleMuted() const { return m_audioRoleMuted; }
    void setAudioRoleMuted(QSet<QString> roles);
    const QSet<QString>& audioRoleSoloed() const { return m_audioRoleSoloed; }
    void setAudioRoleSoloed(QSet<QString> roles);
    /// The lane gutter's mute and solo, by lane id (0 the primary storyline, else
    /// the connected clips' layer): heard in playback and in the export. Ids of
    /// lanes that are gone are kept, so a lane that comes back is muted again.
    const QSet<qint64>& mutedLanes() const { return m_mutedLanes; }
    void setMutedLanes(QSet<qint64> lanes);
    const QSet<qint64>& soloedLanes() const { return m_soloedLanes; }
    void setSoloedLanes(QSet<qint64> lanes);
    /// The role assignment panel's enable and solo, heard in playback only.
    const TimelineRoleMute::AssignmentMonitoring& assignmentMonitoring() const { return m_assignmentMonitoring; }
    void setAssignmentMonitoring(TimelineRoleMute::AssignmentMonitoring monitoring);
    bool gradesBypassEnabled() const { return m_gradesBypassEnabled; }
    void setGradesBypassEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void publish(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT changed();
    }

    EditorTool m_activeTool = EditorTool::select;
    TrimSubMode m_trimSubMode = TrimSubMode::ripple;
    TimelineEditMode m_editMode = TimelineEditMode::constrained;
    std::optional<qint64> m_skimmerFrame;
    double m_timelinePixelsPerFrame = 0.08;
    TimelineViewport m_visibleFrameRange{0, 1800};
    QSet<QString> m_hiddenRoles;
    bool m_showVideoAnimation = false;
    QString m_videoAnimationParameter = QStringLiteral("opacity");
    bool m_showAudioAnimation = false;
    QString m_audioAnimationParameter = QStringLiteral("volume");
    QMap<QString, double> m_audioRoleVolumes;
    QSet<QString> m_audioRoleMuted;
    QSet<QString> m_audioRoleSoloed;
    TimelineRoleMute::AssignmentMonitoring m_assignmentMonitoring;
    QSet<qint64> m_mutedLanes;
    QSet<qint64> m_soloedLanes;
    bool m_gradesBypassEnabled = false;
};

} // namespace oryn
