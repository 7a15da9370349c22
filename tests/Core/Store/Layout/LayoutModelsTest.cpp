#include "Core/Store/Layout/WindowLayoutPresetsStore.h"
#include "Core/Store/Layout/WorkspaceLayoutStore.h"
#include "Platform/Foundation/Json.h"
#include "support/TempDefaults.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace oryn {
namespace {

WorkspaceLayout sampleLayout()
{
    WorkspaceLayout l = WorkspaceLayout::make(QStringLiteral("Interview"), QStringLiteral("person"), false);
    l.sidebarWidth = 200.5;
    l.inspectorWidth = 300;
    l.browserHeight = 410;
    l.showAudioMixer = true;
    l.activeInspectorTab = QStringLiteral("Audio");
    l.activeSidebarSection = QStringLiteral("Libraries");
    return l;
}

WindowLayoutPreset samplePreset()
{
    WindowLayoutPreset p = WindowLayoutPreset::make(QStringLiteral("Grade"), QStringLiteral("paintpalette"), false);
    p.sidebarTab = QStringLiteral("Libraries");
    p.inspectorTab = QStringLiteral("Effects");
    p.sidebarWidthFraction = 0.15;
    p.inspectorWidthFraction = 0.25;
    p.viewerHeightFraction = 0.65;
    p.timelineHeightFraction = 0.35;
    return p;
}

/// Every key of the written object, each removed in turn, must fail the read.
template <class R>
void expectEveryKeyRequired(const R& record, qsizetype keys)
{
    const Json written = toJson(record);
    ASSERT_EQ(qsizetype(written.size()), keys);
    for (const auto& [key, value] : written.items()) {
        Json missing = written;
        missing.erase(key);
        R out;
        EXPECT_FALSE(fromJson(missing, out)) << key;
        Json wrongType = written;
        wrongType[key] = value.is_string() ? Json(3) : Json("text");
        EXPECT_FALSE(fromJson(wrongType, out)) << key << " of the wrong type";
    }
    R back;
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back, record);
}

TEST(LayoutModels, RecordsRoundTripAndEveryKeyIsRequired)
{
    expectEveryKeyRequired(sampleLayout(), 14);
    expectEveryKeyRequired(samplePreset(), 15);
    // Field order is the stored order.
    const Json written = toJson(sampleLayout());
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ((--written.end()).key(), "isBuiltIn");
}

TEST(LayoutModels, IdentityAndHashTakeEveryField)
{
    const WorkspaceLayout a = sampleLayout();
    WorkspaceLayout b = a;
    b.id = QStringLiteral("other");
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    WorkspaceLayout zero = a;
    zero.sidebarWidth = 0.0;
    WorkspaceLayout negativeZero = a;
    negativeZero.sidebarWidth = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
    const WindowLayoutPreset first = WindowLayoutPreset::make(QStringLiteral("Same"), QStringLiteral("x"), false);
    const WindowLayoutPreset second = WindowLayoutPreset::make(QStringLiteral("Same"), QStringLiteral("x"), false);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);
}

TEST(LayoutModels, StoresKeepTheUsersLayoutsAndTheActiveOne)
{
    test::TempDefaults defaults;
    const WorkspaceLayout interview = sampleLayout();
    const WindowLayoutPreset grade = samplePreset();
    {
        WorkspaceLayoutStore layouts(*defaults);
        EXPECT_EQ(layouts.layouts().size(), 4);
        EXPECT_EQ(layouts.activeLayoutID(), u"builtin.editing");
        ASSERT_TRUE(layouts.add(interview));
        EXPECT_FALSE(layouts.add(interview)) << "an id already there";
        ASSERT_TRUE(layouts.setActive(interview.id));
        EXPECT_FALSE(layouts.remove(QStringLiteral("builtin.audio"))) << "built-in layouts stay";
        WindowLayoutPresetsStore presets(*defaults);
        EXPECT_EQ(presets.activeLayoutID(), std::nullopt);
        presets.beginCapture();
        EXPECT_FALSE(presets.finishCapture(grade)) << "a capture needs a name";
        presets.setNewLayoutName(QStringLiteral("  Colour pass "));
        ASSERT_TRUE(presets.finishCapture(grade));
        EXPECT_FALSE(presets.isCapturing());
        EXPECT_FALSE(presets.remove(QStringLiteral("builtin.standard"))) << "built-in presets stay";
    }
    UserDefaults reread(defaults.path);
    WorkspaceLayoutStore layouts(reread);
    ASSERT_EQ(layouts.layouts().size(), 5);
    EXPECT_EQ(layouts.layouts().last(), interview);
    EXPECT_EQ(layouts.activeLayoutID(), interview.id);
    WindowLayoutPresetsStore presets(reread);
    ASSERT_EQ(presets.layouts().size(), 4);
    WindowLayoutPreset named = grade;
    named.name = QStringLiteral("Colour pass");
    EXPECT_EQ(presets.layouts().last(), named) << "createdAt included";
    EXPECT_EQ(presets.activeLayoutID(), grade.id);
    ASSERT_TRUE(presets.remove(grade.id));
    EXPECT_EQ(presets.activeLayoutID(), std::nullopt);
}

TEST(LayoutModels, ABrokenStoredElementIsLeftOutAndTheRestRead)
{
    test::TempDefaults defaults;
    Json good = toJson(sampleLayout());
    Json broken = good;
    broken.erase("isBuiltIn");
    Json list = Json::array({good, broken});
    defaults->setData(QLatin1String(WorkspaceLayoutStore::kDefaultsKey), *encodeJson(list));
    defaults->setString(QLatin1String(WorkspaceLayoutStore::kActiveKey), sampleLayout().id);
    WorkspaceLayoutStore layouts(*defaults);
    EXPECT_EQ(layouts.layouts().size(), 5) << "the good element is read, the bad one left out";
    EXPECT_EQ(layouts.activeLayoutID(), u"builtin.editing") << "an id that names no layout";
    for (const QByteArray& junk : {QByteArray("{"), QByteArray("{\"a\":1}"), QByteArray(1 << 20, '[')}) {
        defaults->setData(QLatin1String(WindowLayoutPresetsStore::kStorageKey), junk);
        EXPECT_EQ(WindowLayoutPresetsStore(*defaults).layouts().size(), 3);
    }
}

} // namespace
} // namespace oryn
