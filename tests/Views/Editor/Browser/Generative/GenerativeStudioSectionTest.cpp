/*
 * Puts the browser panel in the generative section, with and without a studio factory, and checks
 * which content it shows. The fixture's callback counts its calls and keeps a guarded pointer to
 * the newest studio, which tells a kept widget from a rebuilt one. A test writes the section to
 * m_section, then calls refresh and flush before it reads the panel again.
 */
#include "Views/Editor/Browser/BrowserFixture.h"
#include "Views/Editor/Browser/LazyTileGrid.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class GenerativeStudioSection : public test::BrowserTest {
protected:
    int built = 0;
    QPointer<QWidget> last;

    BrowserPanelCallbacks callbacks()
    {
        BrowserPanelCallbacks c;
        c.makeGenerativeStudio = [this](QWidget* parent) -> QWidget* {
            ++built;
            last = new QLabel(QStringLiteral("studio"), parent);
            return last;
        };
        return c;
    }
};

TEST_F(GenerativeStudioSection, ShowsTheStudioInPlaceOfTheTemplateGridAndBuildsItAnewEachTime)
{
    makeStore(test::generatedAssets(4));
    m_section = ORYNSidebarSection::generative;
    ORYNBrowserPanel& panel = makePanel(callbacks());
    panel.flush();
    EXPECT_EQ(panel.contentKind(), u"generativeStudio");
    ASSERT_EQ(built, 1);
    EXPECT_TRUE(last && last->isVisibleTo(&panel));
    EXPECT_FALSE(panel.grid()->isVisibleTo(&panel));
    panel.refresh();
    panel.flush();
    EXPECT_EQ(built, 1); // a refresh keeps the studio on screen

    m_section = ORYNSidebarSection::titles;
    panel.refresh();
    panel.flush();
    EXPECT_EQ(panel.contentKind(), u"templates");
    // Deferred deletes wait for the event loop, so they are sent by hand here; the QPointer turns
    // null only once the widget is really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(last.isNull());

    m_section = ORYNSidebarSection::generative;
    panel.refresh();
    panel.flush();
    EXPECT_EQ(built, 2);
}

TEST_F(GenerativeStudioSection, KeepsTheTemplateGridWithoutAStudio)
{
    makeStore(test::generatedAssets(4));
    m_section = ORYNSidebarSection::generative;
    ORYNBrowserPanel& panel = makePanel();
    panel.flush();
    EXPECT_EQ(panel.contentKind(), u"templates");
}

} // namespace
} // namespace oryn
