#include "App/I18nLoader/I18nLoader.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace oryn;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(I18nLoaderTest, LooksUpTheActiveTableThenTheFallbackThenGivesTheKey)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    I18nLoader loader(defaults);
    EXPECT_EQ(loader.activeLocale(), QStringLiteral("en"));
    EXPECT_EQ(loader.text(QStringLiteral("activity.title")), QStringLiteral("Activity Center"));
    EXPECT_TRUE(loader.setActiveLocale(QStringLiteral("de")));
    EXPECT_EQ(loader.text(QStringLiteral("activity.title")), QStringLiteral("Aktivitätszentrum"));
    EXPECT_EQ(loader.text(QStringLiteral("approvals.empty")), QStringLiteral("No pending approvals."));
    EXPECT_EQ(loader.text(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
    EXPECT_EQ(I18nLoader(defaults).activeLocale(), QStringLiteral("de"));
}

TEST(I18nLoaderTest, HostileLocalesAndTablesAreRefused)
{
    auto dir = test::makeTempDir();
    const QString tables = dir->filePath(QStringLiteral("tables"));
    QDir().mkpath(tables);
    write(tables + QStringLiteral("/en.json"), R"({"k":"fallback","only":"en"})");
    write(tables + QStringLiteral("/fr.json"), R"({"k":"français"})");
    write(tables + QStringLiteral("/bad.json"), R"({"k":1})");
    write(tables + QStringLiteral("/deep.json"), QByteArray(2000, '[') + QByteArray(2000, ']'));
    write(dir->filePath(QStringLiteral("outside.json")), R"({"k":"escaped"})");
    ASSERT_TRUE(QFile::link(dir->filePath(QStringLiteral("outside.json")), tables + QStringLiteral("/link.json")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tables + QStringLiteral("/fifo.json")).constData(), 0600), 0);

    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    defaults.setData(QStringLiteral("oryn.i18n.v1"), R"("../outside")");
    I18nLoader loader(defaults, tables);
    EXPECT_EQ(loader.activeLocale(), QStringLiteral("en")); // a stored path is not a locale
    for (const char* locale : {"../outside", "fr/../en", "", "a b"})
        EXPECT_FALSE(loader.setActiveLocale(QString::fromLatin1(locale))) << locale;
    EXPECT_TRUE(loader.setActiveLocale(QStringLiteral("fr")));
    EXPECT_EQ(loader.text(QStringLiteral("k")), QStringLiteral("français"));
    EXPECT_EQ(loader.text(QStringLiteral("only")), QStringLiteral("en"));
    for (const char* locale : {"bad", "deep", "link", "fifo", "missing"}) {
        ASSERT_TRUE(loader.setActiveLocale(QString::fromLatin1(locale)));
        EXPECT_EQ(loader.text(QStringLiteral("k")), QStringLiteral("fallback")) << locale;
    }
}
