#include "Views/Panels/Organization/MacroRecorder/ORYNMacroRecorder.h"
#include "Actions/Registry/MacroCommandSource.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Macros/MacroRecorderStore.h"

#include <QPointer>

ORYN_PANEL_FACTORY(ORYNMacroRecorder)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMacroRecorderPanel"), [](const PanelContext& c) -> QWidget* {
        auto store = std::make_unique<MacroRecorderStore>(c.store.defaults(), c.scheduler);
        QPointer<MacroCommandSource> source = c.macroCommands;
        ORYNMacroRecorder::StepRunner run;
        if (source) {
            // What runs while recording becomes a step; the panel's own command does not.
            QObject::connect(source, &MacroCommandSource::commandRan, store.get(),
                             [macros = store.get(), flag = c.flag](const QString& action, const QString& text) {
                                 if (action != flag)
                                     macros->recordStep(action, text);
                             });
            run = [source](const MacroStep& step) -> std::expected<void, QString> {
                if (!source)
                    return std::unexpected(QStringLiteral("The editor has closed."));
                return source->run(step);
            };
        }
        return new ORYNMacroRecorder(std::move(store), run);
    });
}
