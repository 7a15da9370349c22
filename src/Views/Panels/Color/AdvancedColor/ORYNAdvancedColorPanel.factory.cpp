#include "Views/Panels/Color/AdvancedColor/ORYNAdvancedColorPanel.h"
#include "Core/Models/ColorLUT.h"
#include "Core/Models/ColorPipelineJson.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Store/EditorStore.h"
#include "Panels/EffectWriterExceptions.h"
#include "Panels/EffectWriterRows.h"
#include "Panels/PanelApply.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <nlohmann/json.hpp>

ORYN_PANEL_FACTORY(ORYNAdvancedColorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAdvancedColorPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // The selected clip's grade as it stands now (empty without a clip).
        const auto current = [apply, &store] {
            AdvancedColorState state;
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        state = AdvancedColorState::of(*clip);
            return state;
        };
        ORYNAdvancedColorPanel::AdvancedColorActions actions;
        actions.onChange = [apply](const AdvancedColorState& now, bool continuous) {
            const EffectWriterRow* row = EffectWriterRows::find(QStringLiteral("advancedColor"));
            if (!apply || !row)
                return;
            // A drag folds into one "Advanced Color" step; every other change is its own.
            EffectWriterRow writer = *row;
            writer.coalesces = continuous;
            EffectWriterRows::apply(apply(), writer, now.argument());
        };
        actions.onAddLUT = [apply](const ColorLUT& lut, const AdvancedColorState& now) {
            if (!apply)
                return;
            EffectWriterExceptions::applyAddLUT(apply(),
                                                Json{{"name", lut.name.toStdString()}, {"intensity", lut.intensity}},
                                                toJson(now.lutStack), now.secondariesJson());
        };
        actions.chooseFile = [] {
            return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Import LUT"),
                                                QDir::homePath(),
                                                QStringLiteral("LUT files (*.cube *.3dl *.csp *.spi3d *.clf *.mga)"));
        };
        actions.onError = [apply](const QString& message) {
            if (apply)
                if (const PanelApplyContext context = apply(); context.showStatus)
                    context.showStatus(message, WorkspaceActionTone::blocked);
        };
        auto* panel = new ORYNAdvancedColorPanel(CustomLUTLibrary::shared(), current(), std::move(actions));
        // An undo, a redo or another selected clip shows that clip's grade.
        const auto reload = [panel, current] { panel->showState(current()); };
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
