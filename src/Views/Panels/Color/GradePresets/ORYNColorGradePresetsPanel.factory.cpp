/*
 * Builds the saved-presets panel and connects it to the editor. Its callbacks read, save and apply
 * the selected clip's grade through GradePresetEdits, asking apply() for a context on each call,
 * while deletion goes straight to the preset store. The panel and the callbacks share that store,
 * so what they save or delete is what the panel lists.
 */
#include "Views/Panels/Color/GradePresets/ORYNColorGradePresetsPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/ColorGradePreset.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/GradePresetEdits.h"

ORYN_PANEL_FACTORY(ORYNColorGradePresetsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGradePresetsPanel"), [](const PanelContext& c) -> QWidget* {
        const std::shared_ptr<ColorGradePresetStore> presets = ColorGradePresetStore::forDefaults(c.store.defaults());
        const auto apply = c.apply;
        // Every status that is not blocked is shown in the success tone; without a showStatus
        // callback it is dropped.
        const auto report = [](const PanelApplyContext& context, const GradePresetStatus& status) {
            if (context.showStatus)
                context.showStatus(status.message,
                                   status.blocked ? WorkspaceActionTone::blocked : WorkspaceActionTone::success);
        };
        ORYNColorGradePresetsPanel::Callbacks callbacks;
        callbacks.currentGrade = [apply]() -> std::optional<GradeParams> {
            if (!apply)
                return std::nullopt;
            const PanelApplyContext context = apply();
            return GradePresetEdits::currentGrade(context.store, context.selectedClipID);
        };
        callbacks.onSave = [apply, presets, report](const QString& name) {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            // Saving may return no status, and then nothing is reported; applying gives one to
            // report each time.
            if (const auto status = GradePresetEdits::save(context.store, *presets, context.selectedClipID, name))
                report(context, *status);
        };
        callbacks.onApply = [apply, report](const ColorGradePreset& preset) {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            report(context, GradePresetEdits::apply(context.store, context.selectedClipID, preset));
        };
        // Needs neither a clip nor a context, so it works even when apply is unset. The captured
        // pointer keeps the store alive as long as the callback.
        callbacks.onDelete = [presets](const QString& id) { presets->remove(id); };
        callbacks.onDismiss = c.close;
        auto* panel = new ORYNColorGradePresetsPanel(presets, std::move(callbacks));
        // The Save button follows the selected clip and its grade.
        QObject::connect(&c.store, &EditorStore::selectedClipIDsChanged, panel, &ORYNColorGradePresetsPanel::refresh);
        // An edit can change the selected clip's grade while the selection stays the same, so both
        // signals are needed. With the panel as receiver, the connections end when it is
        // destroyed.
        QObject::connect(&c.store, &EditorStore::timelineChanged, panel, &ORYNColorGradePresetsPanel::refresh);
        return panel;
    });
}
