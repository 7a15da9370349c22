#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Media/Browser/TitleTemplateLook.h"
#include "Media/Browser/TitleTemplatePreviews.h"
#include "Views/Editor/Browser/BrowserFixture.h"
#include "Views/Editor/Browser/LazyTileGrid.h"
#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"
#include "support/PanelShots.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace oryn {
namespace {

// A wait only a fault runs out of.
constexpr int kPatienceMs = 600'000;

class TitleTemplateTiles : public test::BrowserTest {
protected:
    /// The tile of the panel's `i`th template, revealed, with its picture drawn
    /// (the grid keeps only the tiles near what it shows, so one at a time).
    static ORYNTemplateThumbnail* revealedTile(ORYNBrowserPanel& panel, int i)
    {
        panel.grid()->revealCell(i);
        auto* tile =
            qobject_cast<ORYNTemplateThumbnail*>(panel.grid()->widgetFor(panel.displayTemplates()[i].dragID()));
        if (!tile)
            return nullptr;
        // Laid out at its cell's size first: the picture is drawn for that size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // Asking for the picture starts its drawing.
        (void)tile->titlePreview();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.titlePreviews()->isLoading(); }, kPatienceMs));
        return tile;
    }

    /// The card only, without the name line beneath it.
    static QImage card(ORYNTemplateThumbnail* tile)
    {
        const QImage whole = tile->grab().toImage();
        const int cardHeight = tile->height() - ORYNTemplateThumbnail::kNameLineHeight;
        return whole.copy(0, 0, whole.width(), int(cardHeight * whole.devicePixelRatio()));
    }
};

// Each title template's tile shows that template: the card above the name is a
// miniature of the frame it makes, so no two cards look alike, and the tile
// is labelled with the template's own name.
TEST_F(TitleTemplateTiles, EachShowsItsOwnTemplateAndIsLabelledWithItsName)
{
    makeStore(test::generatedAssets(4));
    m_section = ORYNSidebarSection::titles;
    ORYNBrowserPanel& panel = makePanel();
    // Shown, as in the window: the grid lays its cells out at the panel's width.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.flush();
    ASSERT_EQ(panel.contentKind(), u"templates");
    const QList<ORYNBrowserTemplate> templates = panel.displayTemplates();
    ASSERT_GE(templates.size(), 2);

    QList<QImage> cards;
    for (int i = 0; i < templates.size(); ++i) {
        ORYNTemplateThumbnail* tile = revealedTile(panel, i);
        ASSERT_NE(tile, nullptr) << templates[i].name.toStdString();
        EXPECT_FALSE(tile->titlePreview().isNull()) << templates[i].name.toStdString();
        EXPECT_EQ(tile->browserTemplate(), templates[i]);
        EXPECT_EQ(tile->accessibleName(), templates[i].name);
        ASSERT_GT(tile->height(), ORYNTemplateThumbnail::kNameLineHeight);
        cards.append(card(tile));
    }
    for (int a = 0; a < cards.size(); ++a)
        for (int b = a + 1; b < cards.size(); ++b)
            EXPECT_NE(cards[a], cards[b]) << templates[a].name.toStdString() << " and "
                                          << templates[b].name.toStdString() << " draw the same card";

    // For review at 1x and 2x: the first drawing of each size asks for the pictures.
    panel.grid()->revealCell(0);
    for (const qreal scale : {1.0, 2.0}) {
        (void)WidgetSnapshot::render(&panel, scale);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.titlePreviews()->isLoading(); }, kPatienceMs));
    }
    test::savePanelShots(&panel, QStringLiteral("browser-title-templates"));
}

// A tile's card is the frame the render graph draws for the title its template
// adds (as the viewer draws it), scaled to the card: the project-sized frame,
// scaled down, differs from the card by no more than the smoothing of the scale.
TEST_F(TitleTemplateTiles, ACardIsTheRenderGraphsFrameOfItsTemplate)
{
    makeStore(test::generatedAssets(1));
    m_section = ORYNSidebarSection::titles;
    ORYNBrowserPanel& panel = makePanel();
    // Shown, as in the window: the grid lays its cells out at the panel's width.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.flush();
    const QList<ORYNBrowserTemplate> templates = panel.displayTemplates();
    ASSERT_GE(templates.size(), 2);
    for (int i = 0; i < templates.size(); ++i) {
        ORYNTemplateThumbnail* tile = revealedTile(panel, i);
        ASSERT_NE(tile, nullptr) << templates[i].name.toStdString();
        const QImage shown = card(tile).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shown.isNull());

        // The title alone on a timeline, as the template adds it, drawn at the project's size.
        Clip title = TitleTemplateLook::clip(templates[i], 0, 150);
        title.id = QStringLiteral("t");
        Timeline timeline;
        timeline.id = QStringLiteral("T");
        timeline.frameRate = 30;
        timeline.durationFrames = 150;
        timeline.primaryStoryline = {title};
        RenderGraphBuilder::Request request;
        request.projectSize = TitleTemplateLook::kPreviewProjectSize;
        auto graph = std::make_shared<const RenderGraph>(
            RenderGraphBuilder::build(timeline, QHash<QString, MediaAsset>{}, request));
        RenderGraphRenderer renderer(graph, request.projectSize);
        const QImage frame = renderer.draw(renderer.prepare(75));
        ASSERT_FALSE(frame.isNull());
        const QImage expected = frame.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);

        // Inside the rounded corners and the hover or selection ring.
        const int inset = int(std::ceil(3 * shown.devicePixelRatio()));
        double total = 0;
        double ink = 0;
        qint64 samples = 0;
        for (int y = inset; y < shown.height() - inset; ++y)
            for (int x = inset; x < shown.width() - inset; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                ink += qRed(b) + qGreen(b) + qBlue(b);
                ++samples;
            }
        ASSERT_GT(samples, 0);

        // The frame shows its title (it is not an empty picture on both sides)…
        EXPECT_GT(ink / (3.0 * samples), 0.2) << templates[i].name.toStdString();
        // …and the card shows that frame.
        EXPECT_LT(total / (3.0 * samples), 4.0) << templates[i].name.toStdString();
    }
}

} // namespace
} // namespace oryn
