// The keyboard help sheet: rendered for review at 1x and 2x.

#include "Views/GalleryRender.h"
#include "Views/Sheets/ORYNKeyboardHelpPanel.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(KeyboardHelpPanel, RendersItsGroupsForReview)
{
    ORYNKeyboardHelpPanel panel([] {}, [] {});
    test::renderToGallery(&panel, QStringLiteral("keyboard-help"));
    EXPECT_FALSE(panel.rowPlacements().isEmpty());
}

} // namespace
} // namespace oryn
