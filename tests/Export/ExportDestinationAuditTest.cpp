#include "App/Editor/ExportPlan.h"
#include "Core/Models/PersistedKeys.h"
#include "Export/ExportDestination.h"
#include "Export/ExportFilenameTemplate.h"
#include "Export/UserExportPresetStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Whatever a template, a project or a typed name holds, the file the save panel
// proposes stays in the chosen folder, visible, free of control characters and
// within the 255 bytes a name may take, extension included.
TEST(ExportDestinationAudit, AnyTemplateOrNameGivesASafeNameWithin255Bytes)
{
    const ExportDestination& youtube = ExportDestination::all().first();
    const QString longAscii(300, u'a');
    const QString longAccented(300, QChar(0x00E9));
    QString longEmoji;
    for (int i = 0; i < 100; ++i)
        longEmoji += QString::fromUtf8("\xF0\x9F\x8E\xAC"); // a clapper board, four bytes
    const QString cases[] = {
        QStringLiteral("../../etc/[Project]"),
        QStringLiteral(".."),
        QStringLiteral("a\x01\x02\nb\tc"),
        QStringLiteral("/absolute/path"),
        QStringLiteral("C:\\Windows\\[Project]"),
        longAscii,
        longAccented,
        longEmoji,
        QStringLiteral("   "),
    };
    for (const QString& templateText : cases) {
        const QString base =
            ExportFilenameTemplate::resolve(templateText, QStringLiteral("My:Film"), youtube, QDate(2026, 3, 9));
        const QString name = ExportPlan::proposedFileName(base, QStringLiteral("P"), false, youtube);
        SCOPED_TRACE(templateText.left(20).toStdString());
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.endsWith(QStringLiteral(".mp4"))) << name.toStdString();
        EXPECT_GT(name.size(), 4) << "a name before the extension";
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\'));
        EXPECT_FALSE(name.startsWith(u'.'));
        for (const QChar c : name)
            EXPECT_NE(c.category(), QChar::Other_Control);
        // Shortened by whole characters: the name reads back as it was written.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
        EXPECT_FALSE(name.contains(QChar(QChar::ReplacementCharacter)));
    }
    // A long name keeps as much as fits.
    EXPECT_EQ(ExportPlan::proposedFileName(longAscii, QStringLiteral("P"), false, youtube).size(), 255);
}

TEST(ExportDestinationAudit, AStoredPresetListThatIsNotJsonStartsEmptyAndIsKeptAsideBeforeASave)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("d.ini")));
    const QString key = PersistedKeys::userExportPresets().name;
    const QByteArray garbage = "{not json at all";
    defaults.setData(key, garbage);

    UserExportPresetStore store(defaults);
    EXPECT_TRUE(store.presets().isEmpty());
    UserExportPreset preset;
    preset.name = QStringLiteral("Mine");
    preset.destinationID = QStringLiteral("tiktok");
    store.save(preset);

    // The user's old bytes survive the save under a name of their own.
    EXPECT_EQ(defaults.dataValue(key + QStringLiteral(".unreadable")), garbage);
    UserExportPresetStore reread(defaults);
    ASSERT_EQ(reread.presets().size(), 1);
    EXPECT_EQ(reread.presets()[0].name, QStringLiteral("Mine"));
    EXPECT_EQ(reread.presets()[0].resolvedDestination().id, QStringLiteral("tiktok"));
}

} // namespace
} // namespace oryn
