#include "Milestones/WhatsNewState.h"
#include "Platform/Foundation/ProductVersion.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(WhatsNew, ShowsUntilTheVersionShownIsAcknowledged)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    const QString version = WhatsNewState::currentVersion();
    EXPECT_TRUE(WhatsNewState::shouldShow(defaults, version)); // first launch
    WhatsNewState::acknowledge(defaults, version);
    EXPECT_FALSE(WhatsNewState::shouldShow(defaults, version));
    // Any other stored text, older or newer, shows the notes: no version ordering.
    for (const char* stored : {"0.11", "9.99", "", "0.16 "}) {
        defaults.setString(QStringLiteral("oryn.whatsNew.lastSeenVersion.v1"), QString::fromLatin1(stored));
        EXPECT_EQ(WhatsNewState::shouldShow(defaults, version), QString::fromLatin1(stored) != version) << stored;
    }
}

TEST(WhatsNew, TheNotesNameTheBuildsOwnVersion)
{
    EXPECT_EQ(WhatsNewState::currentVersion(), ProductVersion::text());
    EXPECT_EQ(WhatsNewState::currentVersion(), QStringLiteral("0.16"));
    EXPECT_EQ(WhatsNewState::bullets().size(), 8);
}
