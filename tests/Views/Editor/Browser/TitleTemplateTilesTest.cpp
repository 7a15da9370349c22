#include "Views/Editor/Browser/BrowserFixture.h"
#include "Views/Editor/Browser/LazyTileGrid.h"
#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"

#include <QImage>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class TitleTemplateTiles : public test::BrowserTest { };

// Each title template's tile shows that template: the card above the name is a
// miniature of the frame it makes, so no two cards look alike, and the tile
// is labelled with the template's own name.
TEST_F(TitleTemplateTiles, EachShowsItsOwnTemplateAndIsLabelledWithItsName)
{
    makeStore(test::generatedAssets(4));
    m_section = ORYNSidebarSection::titles;
    ORYNBrowserPanel& panel = makePanel();
    panel.flush();
    ASSERT_EQ(panel.contentKind(), u"templates");
    const QList<ORYNBrowserTemplate> templates = panel.displayTemplates();
    ASSERT_GE(templates.size(), 2);

    QList<QImage> cards;
    for (int i = 0; i < templates.size(); ++i) {
        panel.grid()->revealCell(i);
        auto* tile = qobject_cast<ORYNTemplateThumbnail*>(panel.grid()->widgetFor(templates[i].dragID()));
        ASSERT_NE(tile, nullptr) << templates[i].name.toStdString();
        EXPECT_EQ(tile->browserTemplate(), templates[i]);
        EXPECT_EQ(tile->accessibleName(), templates[i].name);
        // The card only, without the name line beneath it.
        const QImage whole = tile->grab().toImage();
        const int cardHeight = tile->height() - ORYNTemplateThumbnail::kNameLineHeight;
        ASSERT_GT(cardHeight, 0);
        cards.append(whole.copy(0, 0, whole.width(), int(cardHeight * whole.devicePixelRatio())));
    }
    for (int a = 0; a < cards.size(); ++a)
        for (int b = a + 1; b < cards.size(); ++b)
            EXPECT_NE(cards[a], cards[b]) << templates[a].name.toStdString() << " and "
                                          << templates[b].name.toStdString() << " draw the same card";
}

} // namespace
} // namespace oryn
