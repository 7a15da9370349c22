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

} // namespace
} // namespace oryn
