// Process-wide stores that read the shared user defaults keep reading whichever
// defaults are shared now, not the ones that were shared when they were made: a
// substitute may be gone by the time they are used again.

#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace oryn {
namespace {

TEST(SharedDefaultsFollow, SectionFlagsReadAndWriteTheDefaultsSharedAtTheTime)
{
    auto dir = test::makeTempDir();
    const QString key = InspectorSectionFlags::key(QStringLiteral("Transform"));
    InspectorSectionFlags flags;
    for (const char* name : {"first.ini", "second.ini"}) {
        auto defaults = std::make_unique<UserDefaults>(dir->path() + u'/' + QLatin1String(name));
        UserDefaults::setShared(defaults.get());
        EXPECT_TRUE(flags.isExpanded(key)) << name;
        flags.setExpanded(key, false);
        EXPECT_EQ(defaults->boolValue(key), false) << name;
        EXPECT_FALSE(flags.isExpanded(key)) << name;
        UserDefaults::setShared(nullptr);
    }
}

// What a process-wide store keeps is the shared instance itself. Made while a
// substitute was set, it must not reach that substitute once it is gone (it once
// locked the mutex of a destroyed one and hung the window); it writes to whatever
// is shared when it writes.
TEST(SharedDefaultsFollow, AStoreMadeOverASubstituteOutlivesIt)
{
    auto dir = test::makeTempDir();
    const QString key = QStringLiteral("oryn.test.follow");
    auto first = std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/first.ini"));
    UserDefaults::setShared(first.get());
    UserDefaults& kept = UserDefaults::shared();
    ASSERT_TRUE(kept.setString(key, QStringLiteral("first")));
    EXPECT_EQ(first->stringValue(key), QStringLiteral("first"));
    EXPECT_EQ(kept.path(), first->path());
    // Destroyed while still set: unset with it.
    first.reset();
    EXPECT_NE(kept.path(), dir->path() + QStringLiteral("/first.ini"));

    auto second = std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/second.ini"));
    UserDefaults::setShared(second.get());
    ASSERT_TRUE(kept.setString(key, QStringLiteral("second")));
    kept.setBoolInBackground(QStringLiteral("oryn.test.followInBackground"), true);
    ASSERT_TRUE(kept.flush());
    EXPECT_EQ(second->stringValue(key), QStringLiteral("second"));
    EXPECT_EQ(second->boolValue(QStringLiteral("oryn.test.followInBackground")), true);
    EXPECT_EQ(UserDefaults(dir->path() + QStringLiteral("/first.ini")).stringValue(key), QStringLiteral("first"));
    EXPECT_TRUE(UserDefaults::isShared(&kept));
    EXPECT_TRUE(UserDefaults::isShared(second.get()));
    UserDefaults::setShared(nullptr);
    EXPECT_FALSE(UserDefaults::isShared(second.get()));
    EXPECT_TRUE(UserDefaults::isShared(&kept));
}

} // namespace
} // namespace oryn
