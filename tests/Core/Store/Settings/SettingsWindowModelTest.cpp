#include "Core/Store/Settings/SettingsWindowModel.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(SettingsWindow, EveryDismissalReturnsTheWindowToAccount)
{
    SettingsWindowModel model;
    EXPECT_FALSE(model.isOpen());
    model.openAt(SettingsCategory::about); // the palette's "Open Settings — About"
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.category(), SettingsCategory::about);
    model.dismissed();
    EXPECT_FALSE(model.isOpen());
    model.open(); // Ctrl+,
    EXPECT_EQ(model.category(), SettingsCategory::account);

    model.select(SettingsCategory::privacy); // a sidebar click
    EXPECT_EQ(model.category(), SettingsCategory::privacy);
    model.dismissed();
    model.open();
    EXPECT_EQ(model.category(), SettingsCategory::account);
}

TEST(SettingsWindow, CategoriesByTitle)
{
    EXPECT_EQ(enumFromRaw<SettingsCategory>(QStringView(u"account")), std::nullopt);
    EXPECT_EQ(enumFromRaw<SettingsCategory>(QStringView(u"Account")), SettingsCategory::account);
    EXPECT_EQ(enumFromRaw<SettingsCategory>(QStringView(u"Privacy & Data")), SettingsCategory::privacy);
    EXPECT_EQ(allCases<SettingsCategory>().size(), 9);
}
