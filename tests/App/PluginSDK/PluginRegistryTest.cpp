#include "App/PluginSDK/PluginRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace oryn;

namespace {

QByteArray manifestText(const QString& id, const QString& extra = {}, bool sandboxed = true,
                        const QString& permissions = QStringLiteral(R"(["read_media"])"))
{
    return QStringLiteral(R"({"id":"%1","name":"Film Grain","version":"2.1","description":"Adds grain",)"
                          R"("author":"Ada","bundlePath":"ignored","entryPoint":"GrainEffect",)"
                          R"("capabilities":["video_effect","video_effect"],"permissions":%2,)"
                          R"("minimumORYNVersion":"99.0","category":"Effect","isEnabled":true,)"
                          R"("isSandboxed":%3%4})")
        .arg(id, permissions, sandboxed ? QStringLiteral("true") : QStringLiteral("false"), extra)
        .toUtf8();
}

QString writeBundle(const QTemporaryDir& dir, const QString& name, const QByteArray& manifest)
{
    const QString bundle = dir.filePath(name);
    QDir().mkpath(bundle);
    QFile file(bundle + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(manifest);
    return bundle;
}

QStringList ids(const PluginRegistry& registry)
{
    QStringList out;
    for (const auto& m : registry.plugins())
        out.append(m.id);
    return out;
}

} // namespace

TEST(PluginRegistryTest, StartsWithTheThreeEnabledBuiltInsAndNoSandboxes)
{
    PluginRegistry registry;
    ASSERT_EQ(registry.plugins().size(), 3);
    QStringList names;
    for (const auto& m : registry.plugins()) {
        names.append(m.name);
        EXPECT_TRUE(m.isEnabled);
        EXPECT_FALSE(m.isSandboxed);
        EXPECT_TRUE(m.isBuiltIn());
        EXPECT_TRUE(m.id.startsWith(QStringLiteral("app.oryn.plugins.")));
    }
    EXPECT_EQ(names, (QStringList{"Chroma Key", "Countdown Generator", "Metadata Export"}));
    EXPECT_EQ(registry.plugins().at(2).bundlePath, QStringLiteral("built-in://metadataxport"));
    EXPECT_EQ(registry.sandboxCount(), 0);
}

TEST(PluginRegistryTest, InstallsABundleTakingItsPathAndRefusesItTwice)
{
    auto dir = test::makeTempDir();
    const QString bundle =
        writeBundle(*dir, QStringLiteral("grain.orynplugin"), manifestText(QStringLiteral("x.grain")));
    PluginRegistry registry;
    QSignalSpy changed(&registry, &PluginRegistry::changed);
    ASSERT_TRUE(registry.install(bundle).has_value());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(registry.plugins().size(), 4);
    const PluginManifest& m = registry.plugins().last();
    EXPECT_EQ(m.bundlePath, QDir(bundle).absolutePath());
    EXPECT_EQ(m.capabilities.size(), 2);
    EXPECT_FALSE(m.authorURL.has_value());
    ASSERT_NE(registry.sandbox(QStringLiteral("x.grain")), nullptr);

    const auto again = registry.install(bundle);
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().description(), QStringLiteral("Plugin is already installed"));
    EXPECT_EQ(registry.plugins().size(), 4);

    registry.uninstall(QStringLiteral("x.grain"));
    registry.uninstall(QStringLiteral("x.grain"));
    EXPECT_EQ(registry.plugins().size(), 3);
    EXPECT_EQ(registry.sandboxCount(), 0);
    ASSERT_TRUE(registry.install(bundle).has_value());
    EXPECT_EQ(ids(registry).last(), QStringLiteral("x.grain"));
}

TEST(PluginRegistryTest, ManifestTable)
{
    struct Case {
        const char* name;
        QByteArray manifest;
        bool accepted;
    };
    const QByteArray big =
        manifestText(QStringLiteral("x.big"),
                     QStringLiteral(R"(,"pad":")") + QString(300 * 1024, QLatin1Char('a')) + QStringLiteral("\""));
    QByteArray nested = QByteArray(600, '[') + QByteArray(600, ']');
    const std::vector<Case> cases{
        {"plain", manifestText(QStringLiteral("a.plain")), true},
        {"nulls for the two optionals",
         manifestText(QStringLiteral("a.nulls"), QStringLiteral(R"(,"authorURL":null,"iconName":null)")), true},
        {"unknown extra key", manifestText(QStringLiteral("a.extra"), QStringLiteral(R"(,"future":[1,2])")), true},
        {"built-in id", manifestText(QStringLiteral("app.oryn.plugins.chromakey")), false},
        {"lower-case category", manifestText(QStringLiteral("a.cat")).replace("\"Effect\"", "\"effect\""), false},
        {"unknown capability", manifestText(QStringLiteral("a.cap")).replace("video_effect", "teleport"), false},
        {"no bundlePath", manifestText(QStringLiteral("a.path")).replace("\"bundlePath\"", "\"bundlePathX\""), false},
        {"flag as text", manifestText(QStringLiteral("a.flag")).replace("\"isEnabled\":true", "\"isEnabled\":\"yes\""),
         false},
        {"300 KiB", big, false},
        {"binary", QByteArray("\x00\xff\xfe{\x01", 5), false},
        {"deeply nested", nested, false},
        {"not an object", "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = test::makeTempDir();
        PluginRegistry registry;
        const auto result = registry.install(writeBundle(*dir, QStringLiteral("b.orynplugin"), c.manifest));
        EXPECT_EQ(result.has_value(), c.accepted);
        EXPECT_EQ(registry.plugins().size(), c.accepted ? 4 : 3);
        if (!result) {
            EXPECT_FALSE(result.error().description().isEmpty());
        }
    }
}

TEST(PluginRegistryTest, OnlyARegularManifestInsideTheBundleIsRead)
{
    auto dir = test::makeTempDir();
    PluginRegistry registry;

    const QString missing = dir->filePath(QStringLiteral("empty.orynplugin"));
    QDir().mkpath(missing);
    auto result = registry.install(missing);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), QStringLiteral("Plugin bundle is missing manifest.json"));

    const QString fifo = dir->filePath(QStringLiteral("fifo.orynplugin"));
    QDir().mkpath(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo + QStringLiteral("/manifest.json")).constData(), 0600), 0);
    result = registry.install(fifo); // returns at once: a FIFO is never opened for a blocking read
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().description().isEmpty());

    const QString outside = dir->filePath(QStringLiteral("outside.json"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(manifestText(QStringLiteral("x.outside")));
    file.close();
    const QString linked = dir->filePath(QStringLiteral("linked.orynplugin"));
    QDir().mkpath(linked);
    ASSERT_TRUE(QFile::link(outside, linked + QStringLiteral("/manifest.json")));
    EXPECT_FALSE(registry.install(linked));

    EXPECT_FALSE(registry.install(dir->filePath(QStringLiteral("nowhere.orynplugin"))));
    EXPECT_EQ(registry.plugins().size(), 3);
}

TEST(PluginRegistryTest, GrantTable)
{
    struct Case {
        const char* name;
        bool sandboxed;
        QString permissions;
        QSet<PluginPermission> granted;
    };
    using P = PluginPermission;
    const std::vector<Case> cases{
        {"sandboxed",
         true,
         QStringLiteral(R"(["network","read_media","notifications","read_media"])"),
         {P::readMedia, P::notifications}},
        // A bundle from disk cannot lift its own sandbox.
        {"claims no sandbox",
         false,
         QStringLiteral(R"(["network","read_media","notifications","file_system"])"),
         {P::readMedia, P::notifications}},
        {"asks nothing", true, QStringLiteral("[]"), {}},
        {"write only", false, QStringLiteral(R"(["write_media"])"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = test::makeTempDir();
        PluginRegistry registry;
        ASSERT_TRUE(registry.install(writeBundle(*dir, QStringLiteral("g.orynplugin"),
                                                 manifestText(QStringLiteral("x.g"), {}, c.sandboxed, c.permissions))));
        EXPECT_EQ(registry.sandbox(QStringLiteral("x.g"))->grantedPermissions(), c.granted);
    }
    // A built-in is trusted with what it asks for.
    PluginSandbox builtIn(PluginRegistry::builtIns().at(2));
    EXPECT_EQ(builtIn.grantedPermissions(), QSet<PluginPermission>{P::writeMedia});
}

TEST(PluginRegistryTest, ToggleAndUninstallOfBuiltInsLastOnlyForTheProcess)
{
    PluginRegistry registry;
    const QString id = registry.plugins().first().id;
    registry.toggleEnabled(id);
    EXPECT_FALSE(registry.plugins().first().isEnabled);
    registry.toggleEnabled(id);
    EXPECT_TRUE(registry.plugins().first().isEnabled);
    registry.toggleEnabled(QStringLiteral("unknown"));
    registry.uninstall(id);
    EXPECT_EQ(registry.plugins().size(), 2);
    PluginRegistry nextLaunch;
    EXPECT_EQ(nextLaunch.plugins(), PluginRegistry::builtIns());
}
