#include "Views/Panels/Video/Generators/ORYNGeneratorsPanel.h"

#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNGeneratorsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGeneratorsPanel"), [](const PanelContext& c) -> QWidget* {
        const std::optional<Timeline> timeline = c.store.currentTimeline();
        const auto apply = c.apply;
        const auto close = c.close;
        return new ORYNGeneratorsPanel(
            timeline ? timeline->frameRate : 30.0,
            [apply, close](const GeneratorClipTemplate& generator) {
                if (apply)
                    ClipInsertHandlers::insertGenerator(apply(), generator);
                if (close)
                    close();
            },
            close);
    });
}
