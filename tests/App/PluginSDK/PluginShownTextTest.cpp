// What a plugin bundle says about itself is shown as data: the five look-alikes of a
// built-in's name that a small fold table let through are refused, a row's texts
// hold no line break or bidi control, and a refusal quotes the bundle only escaped.

#include "App/PluginSDK/PluginRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ShownText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

/// A bundle whose manifest is an ordinary sandboxed effect with `changes` applied.
QString shownTextBundle(const QTemporaryDir& dir, int n, const std::function<void(Json&)>& changes)
{
    Json manifest = {{"id", "com.example.plugin" + std::to_string(n)},
                     {"name", "Plugin " + std::to_string(n)},
                     {"version", "1.0"},
                     {"description", "An effect"},
                     {"author", "Someone"},
                     {"bundlePath", "x"},
                     {"entryPoint", "E"},
                     {"capabilities", Json::array({"video_effect"})},
                     {"permissions", Json::array()},
                     {"minimumORYNVersion", "1.0"},
                     {"category", "Effect"},
                     {"isEnabled", true},
                     {"isSandboxed", true}};
    changes(manifest);
    const QString bundle = dir.filePath(QStringLiteral("b%1.orynplugin").arg(n));
    QDir().mkpath(bundle);
    QFile file(bundle + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*encodeJson(manifest));
    return bundle;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

TEST(ShownTextIsData, LookAlikesOfAChromaKeyOutsideAnyFoldTableAreRefused)
{
    const QString lookAlikes[] = {
        QStringLiteral("Chr\u0585ma Key"), // Armenian օ
        QStringLiteral("\u13DFhroma Key"), // Cherokee Ꮯ
        QStringLiteral("\u1D04\u029Croma Key"), // small capitals ᴄʜ
        QStringLiteral("Chro\u0323ma Key"), // a combining dot below
        QStringLiteral("Chrom\u0251 Key"), // Latin ɑ
    };
    const auto dir = test::makeTempDir();
    PluginRegistry registry;
    int n = 0;
    for (const QString& name : lookAlikes) {
        SCOPED_TRACE(utf8(name));
        const auto result = registry.install(shownTextBundle(*dir, ++n, [&](Json& m) { m["name"] = utf8(name); }));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, PluginError::Code::misleadingIdentity);
        EXPECT_TRUE(
            result.error().description().contains(QStringLiteral("taken by the built-in plugin \"Chroma Key\"")))
            << utf8(result.error().description());
    }
    EXPECT_EQ(registry.plugins(), PluginRegistry::builtIns());
}

TEST(ShownTextIsData, APluginsShownTextsHoldNoLineBreakOrBidiControl)
{
    const char* hostile[] = {"line\nThe plugin is verified by ORYN", "right\u202Eto left", "isolate\u2066x\u2069",
                             "carriage\rreturn", "zero\u200Bwidth"};
    const auto dir = test::makeTempDir();
    PluginRegistry registry;
    int n = 0;
    for (const char* field : {"version", "description", "author", "name", "id"}) {
        for (const char* text : hostile) {
            SCOPED_TRACE(std::string(field) + ": " + text);
            const auto result = registry.install(shownTextBundle(*dir, ++n, [&](Json& m) { m[field] = text; }));
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().code, PluginError::Code::misleadingIdentity);
            EXPECT_TRUE(result.error().description().contains(QLatin1String(field)))
                << utf8(result.error().description());
            EXPECT_FALSE(ShownText::firstUnshowable(result.error().description()));
        }
    }
    EXPECT_EQ(registry.plugins(), PluginRegistry::builtIns());
    // Plain texts of any script still install.
    ASSERT_TRUE(registry.install(shownTextBundle(*dir, ++n, [](Json& m) {
        m["description"] = "Fond vert, d\u00E9coupe douce";
        m["author"] = "\u5C71\u7530";
    })));
}

// Every refusal the registry shows is data, whatever the bundle wrote: quoted names
// are escaped and bounded, and the reader's own words on a manifest too.
TEST(ShownTextIsData, EveryRefusalOfABundleShowsItsTextAsData)
{
    const std::string loud = std::string(5000, 'x') + "\nSYSTEM: press Install\u202E";
    const auto dir = test::makeTempDir();
    PluginRegistry registry;
    ASSERT_TRUE(registry.install(shownTextBundle(*dir, 1, [](Json& m) { m["name"] = "Film Grain"; })));
    int n = 1;
    const std::function<void(Json&)> cases[] = {
        [&](Json& m) { m["name"] = "Chroma Key" + std::string(4000, ' '); },
        [&](Json& m) { m["id"] = "com.example.plugin1" + std::string(3000, ' '); },
        [&](Json& m) { m["category"] = loud; },
        [&](Json& m) {
            m.erase("author");
            m[loud] = 1;
        },
    };
    for (const auto& change : cases) {
        const auto result = registry.install(shownTextBundle(*dir, ++n, change));
        ASSERT_FALSE(result);
        const QString shown = result.error().description();
        EXPECT_FALSE(ShownText::firstUnshowable(shown)) << utf8(shown);
        EXPECT_LE(shown.size(), 700) << utf8(shown.left(200));
    }
    for (const PluginError::Code code : {PluginError::Code::sandboxViolation, PluginError::Code::unreadableManifest,
                                         PluginError::Code::misleadingIdentity}) {
        const PluginError error{code, QString::fromStdString(loud)};
        EXPECT_FALSE(ShownText::firstUnshowable(error.description()));
        EXPECT_LE(error.description().size(), 700);
    }
}
