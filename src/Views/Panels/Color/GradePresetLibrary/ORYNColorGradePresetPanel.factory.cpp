/*
 * Builds the preset library panel and supplies the callbacks through which it reaches the editor.
 * Applying and previewing both turn the preset into JSON for the "gradePreset" effect row, while
 * saving goes the other way and reads the selected clip's grade into a preset. The callbacks that
 * need the selection ask apply() for a context when they run, not when the panel is made.
 */
#include "Views/Panels/Color/GradePresetLibrary/ORYNColorGradePresetPanel.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/GradePresetEdits.h"
#include "Media/Viewer/ViewerPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <nlohmann/json.hpp>

ORYN_PANEL_FACTORY(ORYNColorGradePresetPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorGradePresetPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        GradePresetPanelActions actions;
        actions.onApplyPreset = [apply](const ClipColorGradePreset& preset) {
            if (apply)
                EffectWriterRows::apply(apply(), QStringLiteral("gradePreset"), toJson(preset));
        };
        actions.onSaveCurrentGrade = [apply]() {
            // The selected clip's grade, back on the preset's scale.
            ClipColorGradePreset preset;
            // Set before the grade is read, so the preset comes back tagged even without a grade,
            // its adjustments left at their defaults.
            preset.tags = {QStringLiteral("custom")};
            if (apply) {
                const PanelApplyContext context = apply();
                if (const auto grade = GradePresetEdits::currentGrade(context.store, context.selectedClipID)) {
                    // Exposure has its own scale: an exposure of 50 and a contrast of 100 both
                    // become 1.
                    preset.exposure = grade->exposure / 50;
                    preset.contrast = grade->contrast / 100;
                    preset.highlights = grade->highlights / 100;
                    preset.shadows = grade->shadows / 100;
                    preset.saturation = grade->saturation / 100;
                    preset.temperature = grade->temperature / 100;
                    preset.tint = grade->tint / 100;
                }
            }
            return preset;
        };
        actions.chooseFile = [] {
            return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Import Grade Preset"),
                                                QDir::homePath(), QStringLiteral("Grade presets (*.oryncg)"));
        };
        // The preset drawn on the viewer's frame as "Apply" would leave the clip,
        // without an edit; nothing to show without a clip to apply it to.
        actions.onPreviewPreset = [apply, store = &c.store](const ClipColorGradePreset* preset) {
            // The callback holds a plain pointer and does not own the store, so the store must
            // outlive the panel's last preview call.
            ViewerPreview& preview = ViewerPreview::of(*store);
            std::optional<Timeline> shown;
            if (preset && apply)
                shown = EffectWriterRows::preview(apply(), QStringLiteral("gradePreset"), toJson(*preset));
            // A null preset, an unset apply or a preview without a result all leave this empty,
            // and the picture of an earlier tile is then cleared instead of staying on the viewer.
            if (shown)
                preview.show(*shown);
            else
                preview.clear();
        };
        actions.onError = [apply](const QString& message) {
            // Without a context or a showStatus callback the message is dropped.
            if (apply)
                if (const PanelApplyContext context = apply(); context.showStatus)
                    context.showStatus(message, WorkspaceActionTone::blocked);
        };
        return new ORYNColorGradePresetPanel(ColorGradePresetStore::forDefaults(c.store.defaults()),
                                             std::move(actions));
    });
}
