#include "../../SessionHandlerFixture.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/FloatingPanels/FloatingPanelBuild.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/ProxyGenerationHandler.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/StoreFixtures.h"
#include "Views/Panels/Media/Proxy/ORYNProxyManagerPanel.h"

#include <QImage>

#include <memory>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

MediaAsset servicesAsset(const QString& id, std::optional<QString> proxy = std::nullopt)
{
    MediaAsset asset;
    asset.id = id;
    asset.name = id;
    asset.filePath = u"/nonexistent/"_s + id + u".mp4"_s;
    asset.durationFrames = 120;
    asset.proxyFilePath = std::move(proxy);
    return asset;
}

// A window session whose project has three assets, the last with its proxy made.
class PanelServices : public SessionHandlerTest {
protected:
    PanelServices()
    {
        Project p = project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 60)})});
        p.mediaAssets = {servicesAsset(u"a1"_s), servicesAsset(u"a2"_s), servicesAsset(u"a3"_s, u"/p/a3.mov"_s)};
        store().setProject(p);
    }

    // The context the window gives a panel, as the host builds it.
    PanelContext windowContext(const QString& flag)
    {
        return LandedFloatingPanels::contextFor(FloatingPanelBuild{*session, flag, [] {}});
    }
    // A context with no session object at all: only the typed services below.
    PanelContext bareContext(const QString& flag)
    {
        return PanelContext{
            store(), scheduler, jobs, flag, [] {}, [this] { return PanelApplyContext{store(), {}, {}, {}}; }, nullptr};
    }
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
};

TEST_F(PanelServices, TheWindowsGuardedOpenRefusesWithTheGuardsTextAndOpensOnceTheGuardHolds)
{
    const QString flag = u"showThreePointEdit"_s;
    const PanelContext context = windowContext(u"showDeliveryChecklistPanel"_s);
    ASSERT_TRUE(context.openGuarded);
    EXPECT_FALSE(context.openGuarded(flag));
    EXPECT_FALSE(FloatingPanelFlags::isOpen(*session, flag));
    EXPECT_EQ(status(), u"Select an asset in the browser first."_s);

    session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = u"a2"_s; });
    EXPECT_TRUE(context.openGuarded(flag));
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, flag));
    EXPECT_FALSE(context.openGuarded(u"noSuchPanelFlag"_s));
}

TEST_F(PanelServices, TheWindowsServicesFollowItsStateWhenCalledAndKeepOneProxyWorker)
{
    const PanelContext context = windowContext(u"showProxyManager"_s);
    ASSERT_TRUE(context.browserSelection && context.filmstrip && context.status && context.proxies.generate);
    EXPECT_EQ(context.browserSelection(), QString());
    session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = u"a1"_s; });
    EXPECT_EQ(context.browserSelection(), u"a1"_s);
    EXPECT_TRUE(context.filmstrip(u"a1"_s).isEmpty());

    context.status(u"Proxy mode set to Auto."_s, WorkspaceActionTone::success);
    EXPECT_EQ(status(), u"Proxy mode set to Auto."_s);

    // Ids of no asset: the worker is made once and kept with the session, and starts nothing.
    context.proxies.generate(u"gone1"_s);
    context.proxies.generate(u"gone2"_s);
    EXPECT_EQ(session->findChildren<ProxyGenerationHandler*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_TRUE(context.proxies.progress().isEmpty());
}

TEST_F(PanelServices, FactoriesBuildFromTypedServicesWithoutASession)
{
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    for (const QString& flag :
         {u"showGapFillerPanel"_s, u"showKeywordEditorPanel"_s, u"showDeliveryChecklistPanel"_s}) {
        SCOPED_TRACE(flag.toStdString());
        std::unique_ptr<QWidget> panel(registry.build(bareContext(flag)));
        EXPECT_NE(panel, nullptr);
    }

    // The three-point edit takes its source from the browser's selection and asks
    // for that asset's filmstrip; without a selection service it offers nothing.
    PanelContext threePoint = bareContext(u"showThreePointEdit"_s);
    EXPECT_EQ(std::unique_ptr<QWidget>(registry.build(threePoint)), nullptr);
    QStringList asked;
    threePoint.browserSelection = [] { return u"a2"_s; };
    threePoint.filmstrip = [&asked](const QString& id) {
        asked.append(id);
        return QList<QImage>{QImage(16, 9, QImage::Format_RGB32)};
    };
    EXPECT_NE(std::unique_ptr<QWidget>(registry.build(threePoint)), nullptr);
    EXPECT_EQ(asked, QStringList{u"a2"_s});

    // The proxy manager asks the proxy work for every asset without a proxy that is
    // not already running, and watches its progress for as long as it lives.
    PanelContext proxies = bareContext(u"showProxyManager"_s);
    EXPECT_EQ(std::unique_ptr<QWidget>(registry.build(proxies)), nullptr);
    QStringList generated;
    QObject* watcher = nullptr;
    proxies.status = [](const QString&, WorkspaceActionTone) {};
    proxies.proxies.generate = [&generated](const QString& id) { generated.append(id); };
    proxies.proxies.progress = [] { return QMap<QString, double>{{u"a1"_s, 0.5}}; };
    proxies.proxies.watch = [&watcher](QObject* receiver, std::function<void()>) { watcher = receiver; };
    std::unique_ptr<QWidget> manager(registry.build(proxies));
    auto* panel = qobject_cast<ORYNProxyManagerPanel*>(manager.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(watcher, panel);
    panel->generateAllMissing();
    EXPECT_EQ(generated, QStringList{u"a2"_s});
}

} // namespace
} // namespace oryn::test
