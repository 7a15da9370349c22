/*
 * Checks that a name from outside is reduced to its last component or turned away, and that a path
 * counts as inside a folder only by where it really leads. The second test builds a real folder
 * with a link to it, so the comparison has to resolve both links and "..".
 */
#include "Core/Engine/SafeFileName.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace oryn;

TEST(SafeFileName, KeepsOnlyAUsableLastComponent)
{
    struct Case {
        QString name;
        std::optional<QString> expected;
    };
    // Backslashes separate too, so the Windows path gives a.mov, while a NUL inside a name rejects
    // the whole name instead of cutting it short.
    const Case cases[] = {
        {"clip.mov", "clip.mov"},
        {"clips/a.mov", "a.mov"},
        {"../../etc/passwd", "passwd"},
        {"/etc/passwd", "passwd"},
        {"C:\\media\\a.mov", "a.mov"},
        {".hidden.mov", ".hidden.mov"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"a/..", std::nullopt},
        {"clips/", std::nullopt},
        {"/", std::nullopt},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral(".mov"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.name), c.expected) << c.name.toStdString();
}

TEST(SafeFileName, SameOrInsideSeesThroughLinksAndDotDot)
{
    const auto dir = test::makeTempDir();
    const QString root = dir->path();
    QDir(root).mkpath("pkg/media");
    QFile::link(root + "/pkg", root + "/alias");
    EXPECT_TRUE(isSameOrInside(root + "/alias/media/x.mov", root + "/pkg"));
    EXPECT_TRUE(isSameOrInside(root + "/pkg/media/../media", root + "/pkg/media"));
    EXPECT_TRUE(isSameOrInside(root + "/pkg", root + "/pkg"));
    // The text of /pkg2 begins with /pkg, so a plain prefix comparison would accept it; a match
    // has to end at a component boundary.
    EXPECT_FALSE(isSameOrInside(root + "/pkg2", root + "/pkg"));
    EXPECT_FALSE(isSameOrInside(root + "/pkg/../other", root + "/pkg"));
}
