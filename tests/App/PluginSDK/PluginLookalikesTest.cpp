#include "App/PluginSDK/PluginRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

QString bundleWith(const QTemporaryDir& dir, const QString& folder, const QString& id, const QString& name)
{
    const QString bundle = dir.filePath(folder);
    QDir().mkpath(bundle);
    QFile file(bundle + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Written as JSON escapes, so the test says exactly which code points it holds.
    const auto escaped = [](const QString& text) {
        QString out;
        for (const QChar c : text)
            out += c.unicode() < 0x80 && c != u'"' && c != u'\\'
                ? QString(c)
                : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return out;
    };
    file.write(QStringLiteral(R"({"id":"%1","name":"%2","version":"1.0","description":"d","author":"a",)"
                              R"("bundlePath":"x","entryPoint":"E","capabilities":["video_effect"],"permissions":[],)"
                              R"("minimumORYNVersion":"1.0","category":"Effect","isEnabled":true,"isSandboxed":true})")
                   .arg(escaped(id), escaped(name))
                   .toUtf8());
    return bundle;
}

const QString kChromaKeyId = QStringLiteral("app.oryn.plugins.chromakey");

} // namespace

// Ids and names that differ from a built-in only by what a reader cannot see are
// refused, each with its reason, and the list stays as it was.
TEST(PluginLookalikes, LookAlikesOfABuiltInAreRefusedWithTheReason)
{
    struct Case {
        const char* what;
        QString id;
        QString name;
        const char* reason;
    };
    const QString grain = QStringLiteral("Film Grain");
    const Case cases[] = {
        {"zero-width space in the id", QStringLiteral("app.oryn.plugins.chroma\u200Bkey"), grain,
         "invisible character (U+200B)"},
        {"left-to-right mark after the id", kChromaKeyId + QChar(0x200E), grain, "invisible character (U+200E)"},
        {"soft hyphen in the id", QStringLiteral("app.oryn.plugins.chroma\u00ADkey"), grain,
         "invisible character (U+00AD)"},
        {"full-width letters", QStringLiteral("app.oryn.plugins.\uFF43\uFF48\uFF52\uFF4F\uFF4D\uFF41key"), grain,
         "looks like the id of \"Chroma Key\""},
        {"a Cyrillic e", QStringLiteral("app.oryn.plugins.chromak\u0435y"), grain,
         "looks like the id of \"Chroma Key\""},
        {"capitals", kChromaKeyId.toUpper(), grain, "looks like the id of \"Chroma Key\""},
        {"a trailing space", kChromaKeyId + u' ', grain, "looks like the id of \"Chroma Key\""},
        {"the built-in's name", QStringLiteral("com.example.key"), QStringLiteral("Chroma Key"),
         "taken by the built-in plugin \"Chroma Key\""},
        {"the name with a no-break space", QStringLiteral("com.example.key"), QStringLiteral("Chroma\u00A0Key"),
         "taken by the built-in plugin \"Chroma Key\""},
        {"the name with a Cyrillic C", QStringLiteral("com.example.key"), QStringLiteral("\u0421hroma Key"),
         "taken by the built-in plugin \"Chroma Key\""},
        {"the name with a zero-width joiner", QStringLiteral("com.example.key"), QStringLiteral("Chroma\u200DKey"),
         "invisible character (U+200D)"},
    };
    const auto dir = test::makeTempDir();
    PluginRegistry registry;
    QSignalSpy changed(&registry, &PluginRegistry::changed);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = registry.install(bundleWith(*dir, QStringLiteral("b%1.orynplugin").arg(++n), c.id, c.name));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, PluginError::Code::misleadingIdentity);
        EXPECT_TRUE(result.error().description().contains(QString::fromUtf8(c.reason)))
            << result.error().description().toStdString();
    }
    EXPECT_EQ(registry.plugins(), PluginRegistry::builtIns());
    EXPECT_EQ(registry.sandboxCount(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// Ordinary plugins still install, the very id of one already there is still
// "already installed", and a look-alike of an installed plugin's id is refused too.
TEST(PluginLookalikes, OrdinaryIdsInstallAndLookAlikesOfInstalledOnesDoNot)
{
    const auto dir = test::makeTempDir();
    PluginRegistry registry;
    ASSERT_TRUE(registry.install(bundleWith(*dir, QStringLiteral("a.orynplugin"), QStringLiteral("com.example.grain"),
                                            QStringLiteral("Film Grain"))));
    // Scripts other than Latin are names and ids like any other.
    ASSERT_TRUE(registry.install(bundleWith(
        *dir, QStringLiteral("b.orynplugin"), QStringLiteral("com.example.\u0935\u093F\u0921\u093F\u092F\u094B"),
        QStringLiteral("\u0935\u093F\u0921\u093F\u092F\u094B \u0930\u0902\u0917"))));

    const auto again =
        registry.install(bundleWith(*dir, QStringLiteral("c.orynplugin"), kChromaKeyId, QStringLiteral("Other")));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().description(), QStringLiteral("Plugin is already installed"));

    const auto lookAlike = registry.install(bundleWith(
        *dir, QStringLiteral("d.orynplugin"), QStringLiteral("com.example.gra\u0456n"), QStringLiteral("Grain 2")));
    ASSERT_FALSE(lookAlike);
    EXPECT_TRUE(lookAlike.error().description().contains(QStringLiteral("looks like the id of \"Film Grain\"")))
        << lookAlike.error().description().toStdString();
    EXPECT_EQ(registry.plugins().size(), 5);
}
