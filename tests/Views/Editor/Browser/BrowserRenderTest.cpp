// Renders of the browser and the sidebar for review, with 200 generated assets.

#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/BrowserFixture.h"
#include "Views/Editor/Browser/ORYNSidebar.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// mkpath creates missing parent folders and succeeds when the folder already exists, so this can
// be called again for each image.
QString outDir()
{
    const QString dir = test::buildDir() + QStringLiteral("/renders/browser");
    QDir().mkpath(dir);
    return dir;
}

class BrowserRender : public test::BrowserTest {
protected:
    // Writes the widget at 1x and 2x, so a panel 340 wide must give images 340 and 680 pixels
    // across. The ASSERT macros return from this helper alone: a failed save skips the remaining
    // scale, but the calling test goes on to its next picture.
    void render(QWidget* w, const QString& name)
    {
        for (qreal scale : {1.0, 2.0}) {
            const QString path = QStringLiteral("%1/%2@%3x.png").arg(outDir(), name).arg(int(scale));
            ASSERT_TRUE(WidgetSnapshot::savePng(w, path, scale, ZODColor::bg())) << path.toStdString();
            const QImage img(path);
            // An image that cannot be read back is null and has width 0, so this also catches a
            // file that was written but does not load.
            ASSERT_EQ(img.width(), int(w->width() * scale));
        }
    }
};

TEST_F(BrowserRender, EachViewModeWith200Assets)
{
    QList<MediaAsset> assets = test::generatedAssets(200);
    makeStore(assets);
    // The favourite (1), the selection (4) and the tile hovered later (3) are different assets, so
    // their markings do not cover one another in the pictures.
    m_favorites = {assets[1].id};
    m_selection = assets[4].id;
    BrowserPanelCallbacks cb;
    cb.onImport = [] {};
    cb.onAssetRatingChange = [](const QString&, AssetRangeRating) {};
    cb.onAssetKeywordAdd = [](const QString&, const QString&) {};
    ORYNBrowserPanel& panel = makePanel(cb);
    m_defaults->setString(ORYNBrowserPanel::kSortKeyKey, QStringLiteral("Date Added"));
    panel.resize(340, 640);
    panel.show();
    for (auto [mode, name] :
         {std::pair{ORYNBrowserViewMode::filmstrip, "browser-filmstrip"},
          std::pair{ORYNBrowserViewMode::grid, "browser-grid"}, std::pair{ORYNBrowserViewMode::list, "browser-list"}}) {
        m_viewMode = mode;
        panel.refresh();
        settle();
        EXPECT_EQ(panel.displayAssets().size(), 200);
        render(&panel, QString::fromUtf8(name));
    }
    // A hovered tile mid-scrub: border, scale, scrub line and the Use button.
    m_viewMode = ORYNBrowserViewMode::filmstrip;
    panel.refresh();
    settle();
    if (QWidget* tile = panel.itemWidget(assets[3].id)) {
        // The enter event is sent by hand before the move, because the scrub needs a tile that
        // already counts as hovered. The move then lands at two thirds of the tile's width.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(tile, &enter);
        test::hover(tile, QPoint(tile->width() * 2 / 3, 20));
    }
    render(&panel, QStringLiteral("browser-filmstrip-hover"));

    panel.openSearch();
    panel.setFilterText(QStringLiteral("Interview"));
    m_viewMode = ORYNBrowserViewMode::filmstrip;
    panel.refresh();
    settle();
    render(&panel, QStringLiteral("browser-search"));
    panel.setFilterText(QStringLiteral("nothing matches"));
    settle();
    render(&panel, QStringLiteral("browser-no-results"));
    panel.closeSearch();
    m_section = ORYNSidebarSection::audio;
    // This identifier names a sound effect template and stays selected for the titles picture
    // below, which is therefore drawn with a selection from another section.
    m_selection = QStringLiteral("template:soundEffect:UI Pop");
    panel.refresh();
    settle();
    render(&panel, QStringLiteral("browser-templates-audio"));
    m_section = ORYNSidebarSection::titles;
    panel.refresh();
    settle();
    render(&panel, QStringLiteral("browser-templates-titles"));
}

TEST_F(BrowserRender, EmptyProjectAndSidebar)
{
    makeStore({});
    BrowserPanelCallbacks cb;
    cb.onImport = [] {};
    ORYNBrowserPanel& panel = makePanel(cb);
    panel.resize(320, 420);
    // The panel is not shown in this test, so pending updates are flushed directly before drawing.
    panel.flush();
    render(&panel, QStringLiteral("browser-no-media"));

    makeStore(test::generatedAssets(200));
    SidebarCallbacks scb;
    scb.onInsertTitle = [](const QString&) {};
    for (auto [section, filter, name] :
         {std::tuple{ORYNSidebarSection::libraries, "", "sidebar-libraries"},
          std::tuple{ORYNSidebarSection::transitions, "Wipe", "sidebar-transitions-filtered"},
          std::tuple{ORYNSidebarSection::titles, "Lower Third", "sidebar-titles-selected"}}) {
        m_section = section;
        m_sidebarFilter = QString::fromUtf8(filter);
        // The bindings refer to fixture members, which outlive the sidebar built in each pass.
        // Section and filter are set first, so the sidebar starts from them.
        ORYNSidebar sidebar(Binding<ORYNSidebarSection>::to(m_section), Binding<QString>::to(m_sidebarFilter),
                            m_store.get(), scb);
        sidebar.resize(224, 720);
        sidebar.flush();
        render(&sidebar, QString::fromUtf8(name));
    }
}

} // namespace
} // namespace oryn
