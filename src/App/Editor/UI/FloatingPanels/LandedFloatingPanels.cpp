#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"

#include "Actions/Registry/MacroCommandSource.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/PanelGuards.h"
#include "App/Editor/ProxyGenerationHandler.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Export/ProxyGenerator.h"
#include "Media/ThumbnailCache.h"

#include <QDir>
#include <QPointer>

namespace oryn {

namespace {

// The session's proxy work: one handler, made when a panel first asks for a
// proxy and kept with the session, so generations outlive the panel.
ProxyGenerationHandler& proxyWork(EditorSession& session)
{
    auto* handler = session.findChild<ProxyGenerationHandler*>(QString(), Qt::FindDirectChildrenOnly);
    return handler ? *handler : *new ProxyGenerationHandler(session, ProxyGenerator::shared(), &session);
}

} // namespace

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
    PanelContext context{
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
        [session]() { return ProjectWriteGate::writableMediaFolder(session->store(), session->projectFilePath()); },
        [session](const QString& flag) { FloatingPanelFlags::setOpen(*session, flag, true, KitAnimation::standard()); },
    };
    // A panel's callbacks may run after the session is gone; then they do nothing.
    const QPointer<EditorSession> alive = session;
    context.openGuarded = [alive](const QString& flag) {
        const PanelDescriptor* tool = PanelRegistry::shared().find(flag);
        if (!alive || !tool)
            return false;
        if (!PanelGuards::holds(*alive, tool->guard, false)) {
            alive->showStatus(QString::fromUtf8(tool->guardText.data(), qsizetype(tool->guardText.size())),
                              WorkspaceActionTone::warning);
            return false;
        }
        FloatingPanelFlags::setOpen(*alive, flag, true, std::nullopt);
        return true;
    };
    context.browserSelection = [alive] { return alive ? alive->windowState().selectedBrowserAssetID : QString(); };
    context.filmstrip = [alive](const QString& assetID) {
        return alive ? alive->thumbnailCache().cache().value(assetID) : QList<QImage>();
    };
    context.status = [alive](const QString& message, WorkspaceActionTone tone) {
        if (alive)
            alive->showStatus(message, tone);
    };
    context.proxies.generate = [alive](const QString& assetID) {
        if (alive)
            proxyWork(*alive).handleGenerateProxy(assetID);
    };
    context.proxies.progress = [alive] { return alive ? alive->progress().proxyProgress() : QMap<QString, double>(); };
    context.proxies.watch = [alive](QObject* receiver, std::function<void()> changed) {
        if (alive)
            QObject::connect(&alive->progress(), &BackgroundProgress::proxyProgressChanged, receiver,
                             std::move(changed));
    };
    return context;
}

void LandedFloatingPanels::registerAll(FloatingPanelRegistry& registry)
{
    const PanelRegistry& panels = LandedFloatingPanels::registry();
    for (const QString& flag : panels.flagsWithFactory())
        registry.registerPanel(
            flag, [&panels](const FloatingPanelBuild& b) { return panels.build(LandedFloatingPanels::contextFor(b)); });
}

} // namespace oryn
