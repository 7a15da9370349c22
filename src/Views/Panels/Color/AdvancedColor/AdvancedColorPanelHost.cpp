/*
 * Joins an advanced colour panel to whichever clip is selected, in both directions. Going out, the
 * panel's callbacks ask apply for a fresh context and record the edit through the effect writer
 * rows, the LUT writer or the session store that keeps the versions. Coming back, store signals
 * make the panel reload the clip's state and its version list. When an edit's own write brings
 * such a signal back, the panel ignores showState for as long as its callback is still running.
 * Both stores are captured by reference, so they must outlive the panel.
 */
#include "Views/Panels/Color/AdvancedColor/AdvancedColorPanelHost.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/ClipColorSessionStore.h"
#include "Views/Panels/Color/AdvancedColor/AdvancedColorEffectWriter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <nlohmann/json.hpp>

namespace oryn::AdvancedColorPanelHost {

ORYNAdvancedColorPanel* make(EditorStore& store, std::function<PanelApplyContext()> apply,
                             ORYNAdvancedColorPanel::Placement placement, QWidget* parent)
{
    // Asked anew at each use, so a callback acts on the clip selected at that moment and not on
    // the one the panel was opened with. Without an apply function the id is empty.
    const auto clipID = [apply] { return apply ? apply().selectedClipID : QString(); };
    // The clip's state as it stands now (empty without a clip).
    const auto current = [clipID, &store] {
        AdvancedColorState state;
        if (const std::optional<Timeline> timeline = store.currentTimeline())
            if (const Clip* clip = PanelApply::findClip(*timeline, clipID()))
                state = AdvancedColorState::of(*clip);
        return state;
    };
    const auto status = [apply](const QString& message, WorkspaceActionTone tone) {
        if (apply)
            if (const PanelApplyContext context = apply(); context.showStatus)
                context.showStatus(message, tone);
    };
    ClipColorSessionStore& sessions = ClipColorSessionStore::of(store);
    ORYNAdvancedColorPanel::AdvancedColorActions actions;
    actions.onChange = [apply](const AdvancedColorState& now, bool continuous) {
        const EffectWriterRow* row = EffectWriterRows::find(QStringLiteral("advancedColor"));
        if (!apply || !row)
            return;
        // A drag folds into one "Advanced Color" step; every other change is its own.
        EffectWriterRow writer = *row;
        // Set on a copy, because the row found is const and is looked up again by the next change.
        writer.coalesces = continuous;
        EffectWriterRows::apply(apply(), writer, now.argument());
    };
    actions.onAddLUT = [apply](const ColorLUT& lut, const AdvancedColorState& now) {
        if (!apply)
            return;
        AdvancedColorEffectWriter::addLUT(apply(), Json{{"name", lut.name.toStdString()}, {"intensity", lut.intensity}},
                                          toJson(now.lutStack), now.secondariesJson());
    };
    actions.chooseFile = [] {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Import LUT"),
                                            QDir::homePath(),
                                            QStringLiteral("LUT files (*.cube *.3dl *.csp *.spi3d *.clf *.mga)"));
    };
    actions.onError = [status](const QString& message) { status(message, WorkspaceActionTone::blocked); };
    actions.onSaveVersion = [clipID, status, &sessions] {
        const QString id = clipID();
        if (id.isEmpty())
            return status(QStringLiteral("Select a clip to save a color version."), WorkspaceActionTone::blocked);
        if (const std::optional<ColorVersion> saved = sessions.saveVersion(id))
            status(QStringLiteral("Saved ") + saved->name + QLatin1Char('.'), WorkspaceActionTone::success);
    };
    actions.onRestoreVersion = [clipID, &sessions](const ColorVersion& version) {
        sessions.restoreVersion(clipID(), version.id);
    };
    auto* panel =
        new ORYNAdvancedColorPanel(CustomLUTLibrary::shared(), current(), std::move(actions), parent, placement);
    // Kept apart from reload, so that a change in the session store refreshes the version list
    // without touching the LUT and secondary rows.
    const auto versions = [panel, clipID, &sessions] {
        const ClipColorSession session = sessions.session(clipID());
        panel->showVersions(session.colorVersions, session.activeColorVersionID);
    };
    const auto reload = [panel, current, versions] {
        panel->showState(current());
        versions();
    };
    // The panel is the context object of these connections: Qt drops them when the panel is
    // destroyed, and the lambdas hold a raw pointer to it.
    QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
    QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
    QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
    QObject::connect(&sessions, &ClipColorSessionStore::changed, panel, versions);
    // The constructor was given the clip's state but no versions, so the list is filled once by
    // hand before any signal arrives.
    versions();
    return panel;
}

} // namespace oryn::AdvancedColorPanelHost
