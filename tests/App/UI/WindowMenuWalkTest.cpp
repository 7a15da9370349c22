// What a user meets walking the Window and View menus of the real window: each
// entry shows what it opens, or says why nothing opened.

#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/UI/EditorWindowFixture.h"

namespace oryn::app {
namespace {

class WindowMenuWalk : public test::EditorWindowTest { };

TEST_F(WindowMenuWalk, AnEntryWithNothingToShowSaysSo)
{
    openEditor([this] { writeStoryline({90}); });
    QAction* review = menuItem(QStringLiteral("Window"), QStringLiteral("AI Draft Review…"));
    ASSERT_NE(review, nullptr);
    review->trigger();
    find<ORYNEditorLayout>()->syncNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), QStringLiteral("No AI draft to review yet."));
    auto* banner = find<ORYNWorkspaceStatusBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
}

} // namespace
} // namespace oryn::app
