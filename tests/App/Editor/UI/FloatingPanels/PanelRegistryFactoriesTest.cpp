#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Each panel's factory sits in its folder beside its declaration; the build finds
// both, and every factory lands on a declared panel exactly once.
TEST(PanelRegistryFactories, EveryFolderFactoryAttachesToItsDeclaredPanel)
{
    const PanelRegistry& panels = LandedFloatingPanels::registry();
    EXPECT_TRUE(panels.problems().isEmpty()) << panels.problems().join(u'\n').toStdString();
    QStringList landed = panels.flagsWithFactory();
    landed.sort();
    // Every factory file of the source tree, as the build read them.
    QFile listing(test::buildDir() + u"/panel-factory-flags.txt"_s);
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList inTree = QString::fromUtf8(listing.readAll()).split(u'\n', Qt::SkipEmptyParts);
    inTree.sort();
    ASSERT_FALSE(inTree.isEmpty());
    EXPECT_EQ(landed, inTree) << "a factory file that never registers, or one registered twice";
    for (const QString& flag : landed) {
        const PanelDescriptor* descriptor = panels.find(flag);
        ASSERT_NE(descriptor, nullptr) << flag.toStdString();
        // The floating panel host shows tool panels and edit dialogs; a window sheet
        // is the window's own, so a factory for one would never be used.
        EXPECT_NE(descriptor->kind, PanelDescriptor::Kind::windowSheet) << flag.toStdString();
    }
}

} // namespace
} // namespace oryn
