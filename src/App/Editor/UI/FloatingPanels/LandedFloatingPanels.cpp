#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "Panels/MacroCommandSource.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

#include <QDir>

namespace oryn {

PanelRegistry& LandedFloatingPanels::registry()
{
    static PanelRegistry& registry = []() -> PanelRegistry& {
        PanelRegistry& shared = PanelRegistry::shared();
        const qsizetype before = shared.problems().size();
        attachFolderPanelFactories(shared);
        Q_ASSERT_X(shared.problems().size() == before, "panelRegistryWithFactories",
                   "a panel factory is attached twice or to an undeclared flag");
        return shared;
    }();
    return registry;
}

PanelContext LandedFloatingPanels::contextFor(const FloatingPanelBuild& build)
{
    EditorSession* session = &build.session;
    return PanelContext{
        build.session.store(),
        build.session.scheduler(),
        build.session.jobs(),
        build.flag,
        build.close,
        [session] { return PanelApplyContext::forSession(*session); },
        session,
        &build.session.playbackEngine(),
        &build.session.playerCache(),
        &build.session.macroCommands(),
        // Commands the panels send go where every typed AI command goes.
        AICommandRouter::handlerFor(*session),
        [session]() -> QString {
            const QString package = session->projectFilePath();
            return package.isEmpty() ? QString() : QDir(package).filePath(QStringLiteral("media"));
        },
        [session](const QString& flag) { FloatingPanelFlags::setOpen(*session, flag, true, KitAnimation::standard()); },
    };
}

void LandedFloatingPanels::registerAll(FloatingPanelRegistry& registry)
{
    const PanelRegistry& panels = LandedFloatingPanels::registry();
    for (const QString& flag : panels.flagsWithFactory())
        registry.registerPanel(
            flag, [&panels](const FloatingPanelBuild& b) { return panels.build(LandedFloatingPanels::contextFor(b)); });
}

} // namespace oryn
