#include "Export/InterchangeSourcePath.h"

#include <QString>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(InterchangeSourcePath, OnlyAbsoluteLocalPathsAreAccepted)
{
    struct Case {
        QString source;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {QStringLiteral("file:///Users/a/My%20Clip.mov"), QStringLiteral("/Users/a/My Clip.mov")},
        {QStringLiteral("file://localhost/Users/a/clip.mov"), QStringLiteral("/Users/a/clip.mov")},
        {QStringLiteral("FILE://LOCALHOST/media/x.mov"), QStringLiteral("/media/x.mov")},
        {QStringLiteral("file:/media/x.mov"), QStringLiteral("/media/x.mov")},
        {QStringLiteral("/media/plain path.mov"), QStringLiteral("/media/plain path.mov")},
        {QStringLiteral("file:///media/caf%C3%A9.mov"), QStringLiteral("/media/caf\u00e9.mov")},
        {QStringLiteral("file:///media/./a/../b.mov"), QStringLiteral("/media/b.mov")},
        // Text that does not decode is kept as written.
        {QStringLiteral("file:///media/100%.mov"), QStringLiteral("/media/100%.mov")},
        {QStringLiteral("file:///media/%FF.mov"), QStringLiteral("/media/%FF.mov")},
        // Not local files.
        {QStringLiteral("http://example.com/a.mov"), std::nullopt},
        {QStringLiteral("https://example.com/a.mov"), std::nullopt},
        {QStringLiteral("concat:/a.mov|/b.mov"), std::nullopt},
        {QStringLiteral("pipe:0"), std::nullopt},
        {QStringLiteral("file://server/share/a.mov"), std::nullopt},
        {QStringLiteral("file://localhost"), std::nullopt},
        {QStringLiteral("relative/a.mov"), std::nullopt},
        {QStringLiteral("file://relative.mov"), std::nullopt},
        {QStringLiteral("file:relative.mov"), std::nullopt},
        {QStringLiteral("C:\\media\\a.mov"), std::nullopt},
        {QStringLiteral("file:///media/a%00.mov"), std::nullopt},
        {QStringLiteral("/media/a") + QChar(u'\0') + QStringLiteral(".mov"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localPathFromSource(c.source), c.path) << c.source.toStdString();
}

} // namespace
} // namespace oryn
