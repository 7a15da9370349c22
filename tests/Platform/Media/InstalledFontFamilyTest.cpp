#include "Platform/Media/InstalledFontFamily.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using C = InstalledFontFamily::FaceClass;

TEST(FontBrowser, InstalledFamiliesCarryTheClassTheirFacesDeclare)
{
    const QList<InstalledFontFamily> families = InstalledFontFamily::installed();
    ASSERT_FALSE(families.isEmpty());
    QHash<QString, std::optional<C>> byName;
    for (const auto& f : families) {
        EXPECT_FALSE(byName.contains(f.name)) << "each family once: " << f.name.toStdString();
        byName.insert(f.name, f.faceClass);
    }
    struct Case {
        const char* family;
        C expected;
    };
    for (const Case& c :
         {Case{"DejaVu Sans Mono", C::mono}, Case{"DejaVu Serif", C::serif}, Case{"DejaVu Sans", C::sans}}) {
        ASSERT_TRUE(byName.contains(QString::fromLatin1(c.family))) << c.family;
        EXPECT_EQ(byName.value(QString::fromLatin1(c.family)), c.expected) << c.family;
    }
}

TEST(FontBrowser, ABrokenFontFileIsSkippedNotFatal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.ttf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    static constexpr char kJunk[] = "\x00\x01\x00\x00 not really a font";
    file.write(QByteArray(kJunk, sizeof kJunk - 1));
    file.close();
    bool readable = true;
    EXPECT_EQ(InstalledFontFamily::classOfFace(path, 0, &readable), std::nullopt);
    EXPECT_FALSE(readable);
}

} // namespace
} // namespace oryn
