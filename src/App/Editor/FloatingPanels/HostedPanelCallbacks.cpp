#include "App/Editor/FloatingPanels/HostedPanelCallbacks.h"

#include "App/Editor/FloatingPanels/PanelApply.h"
#include "Core/Models/TimecodeOverlayConfig.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

QString plural(qsizetype n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

void report(const PanelApplyContext& context, const QString& message)
{
    if (context.showStatus)
        context.showStatus(message, WorkspaceActionTone::success);
}

} // namespace

void HostedPanelCallbacks::importBeatGrid(const PanelApplyContext& context, const QList<qint64>& frames)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    for (const qint64 frame : frames) {
        Marker marker;
        marker.id = newUuidString();
        marker.frame = frame;
        marker.name = QStringLiteral("Beat");
        marker.color = QStringLiteral("orange");
        after.markers.append(marker);
    }
    PanelApply::commitSnapshot(context, QStringLiteral("Import Beat Grid"), *before, after);
    report(context,
           QString::number(frames.size()) + QStringLiteral(" beat marker") + plural(frames.size())
               + QStringLiteral(" imported."));
    PanelApply::close(context, QStringLiteral("showBeatGridPanel"));
}

void HostedPanelCallbacks::applyGainStaging(const PanelApplyContext& context, const QMap<QString, double>& gains)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    for (auto it = gains.cbegin(); it != gains.cend(); ++it) {
        if (Clip* clip = PanelApply::findClip(after, it.key()))
            PanelApply::upsertWhole(*clip, QStringLiteral("gain_staging"),
                                    {{QStringLiteral("gainAdjustDB"), CodableValue(it.value())}},
                                    PanelApply::effectID({}, clip->id));
    }
    const QString n = QString::number(gains.size());
    PanelApply::commitSnapshot(context, QStringLiteral("Gain Staging (") + n + QStringLiteral(" clips)"), *before,
                               after);
    report(context, QStringLiteral("Gain staging applied to ") + n + QStringLiteral(" clips."));
    PanelApply::close(context, QStringLiteral("showGainStagingPanel"));
}

void HostedPanelCallbacks::applyTimecodeOverlay(const PanelApplyContext& context, const TimecodeOverlayConfig& config)
{
    const std::optional<PanelApply::Parameters> parameters = PanelApply::plainValue(toJson(config));
    if (!parameters)
        return;
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    if (Clip* clip = PanelApply::findClip(after, context.selectedClipID); clip && !context.selectedClipID.isEmpty())
        PanelApply::upsertWhole(*clip, QStringLiteral("timecode_overlay"), *parameters,
                                PanelApply::effectID({}, clip->id));
    PanelApply::commitSnapshot(context, QStringLiteral("Timecode Generator Overlay"), *before, after);
    report(context, QStringLiteral("Timecode overlay applied."));
    PanelApply::close(context, QStringLiteral("showTimecodeGenPanel"));
}

} // namespace oryn
