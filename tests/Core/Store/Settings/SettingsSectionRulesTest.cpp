#include "Core/Store/Settings/SettingsSectionRules.h"
#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Models/Workspace/TrademarkAttribution.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QFile>

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oryn;
namespace Rules = SettingsSectionRules;

class SettingsSection : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->path() + QStringLiteral("/d.ini")};
    void store(const char* key, const char* value)
    {
        defaults.setString(QString::fromLatin1(key), QString::fromUtf8(value));
    }
};

TEST_F(SettingsSection, AccountRowsShowADashOnlyForMissingValues)
{
    MacAccountSession empty;
    const QList<SettingsRowText> rows = Rules::accountRows(empty);
    ASSERT_EQ(rows.size(), 5);
    for (const SettingsRowText& row : rows)
        EXPECT_EQ(row.value, row.label == u"Sync state" ? QStringLiteral("Anonymous") : QStringLiteral("—"));
    EXPECT_TRUE(rows[2].mono); // User ID
    EXPECT_TRUE(rows[4].mono); // Linked at

    MacAccountSession s;
    s.displayName = QString();
    s.syncState = AccountSyncState::pendingVerify;
    const QList<SettingsRowText> pending = Rules::accountRows(s);
    EXPECT_EQ(pending[0].value, QString());
    EXPECT_EQ(pending[3].value, QStringLiteral("Pending_verify"));
}

TEST_F(SettingsSection, ThemeStrings)
{
    const std::pair<const char*, ThemeMode> cases[] = {
        {"dark", ThemeMode::dark},    {"light", ThemeMode::light}, {"system", ThemeMode::system},
        {"Light", ThemeMode::system}, {"", ThemeMode::system},     {"sepia", ThemeMode::system},
    };
    EXPECT_EQ(Rules::currentThemeMode(defaults), ThemeMode::system); // nothing stored
    for (const auto& [stored, mode] : cases) {
        store("oryn.theme.mode", stored);
        EXPECT_EQ(Rules::currentThemeMode(defaults), mode) << stored;
    }
    EXPECT_EQ(Rules::themeModeLabel(ThemeMode::light), QStringLiteral("Bright"));
}

TEST_F(SettingsSection, PerformanceSelectionIsWhatTheExporterUses)
{
    EXPECT_EQ(Rules::selectedPerformanceMode(defaults), AppPerformanceMode::balanced);
    const std::pair<const char*, AppPerformanceMode> cases[] = {
        {"economy", AppPerformanceMode::economy},
        {"highPerformance", AppPerformanceMode::highPerformance},
        {"turbo", AppPerformanceMode::balanced},
        {"Economy", AppPerformanceMode::balanced},
    };
    for (const auto& [stored, mode] : cases) {
        store("oryn.app.performanceMode", stored);
        EXPECT_EQ(Rules::selectedPerformanceMode(defaults), mode) << stored;
    }
}

TEST_F(SettingsSection, PresetEmphasisAndItsActivityDetail)
{
    EXPECT_EQ(Rules::storedWorkspacePreset(defaults), QStringLiteral("editing"));
    struct Case {
        const char* stored;
        WorkspacePreset shown;
        std::optional<WorkspacePreset> emphasised;
    };
    const Case cases[] = {
        {"editing", WorkspacePreset::editing, WorkspacePreset::editing},
        {"coloring", WorkspacePreset::coloring, WorkspacePreset::coloring},
        {"Coloring", WorkspacePreset::editing, std::nullopt},
        {"grading", WorkspacePreset::editing, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::workspacePresetShown(QString::fromLatin1(c.stored)), c.shown) << c.stored;
        EXPECT_EQ(Rules::emphasisedWorkspacePreset(QString::fromLatin1(c.stored)), c.emphasised) << c.stored;
    }
    const WorkspacePresetLayout coloring = WorkspacePresetLayout::of(WorkspacePreset::coloring);
    EXPECT_EQ(coloring.summary(), QStringLiteral("br 200 · in 320"));
    EXPECT_EQ(coloring.activityDetail(), QStringLiteral("Coloring — browser 200 / inspector 320"));
    for (WorkspacePreset p : allCases<WorkspacePreset>())
        EXPECT_EQ(WorkspacePresetLayout::of(p).showsVideoScopes, p == WorkspacePreset::coloring);
}

TEST_F(SettingsSection, UndoLogCountsItsNonEmptyLines)
{
    const QString path = dir->path() + QStringLiteral("/commands.jsonl");
    const std::pair<QByteArray, qint64> cases[] = {
        {"{}\n", 1}, {"{}\n\n\n{}\n", 2}, {"{}\n{}", 2}, {"", 0}, {QByteArray("\xff\xfe{}\n", 5), 0},
    };
    EXPECT_EQ(Rules::undoLogEntryCount(path), 0); // no file yet
    EXPECT_EQ(Rules::undoLogEntryCount(std::nullopt), 0);
    for (const auto& [bytes, count] : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(Rules::undoLogEntryCount(path), count) << bytes.toStdString();
    }
    EXPECT_EQ(Rules::undoLogEntryCount(dir->path()), 0); // a folder is not a log
    EXPECT_EQ(Rules::undoLogEntryText(0), QStringLiteral("0 entries"));
    EXPECT_EQ(Rules::undoLogEntryText(1), QStringLiteral("1 entry"));
    EXPECT_EQ(Rules::undoLogEntryText(12), QStringLiteral("12 entries"));
}

TEST_F(SettingsSection, HelpShowsTheBuildsVersionAndTheUtcDate)
{
    EXPECT_EQ(Rules::versionText(), QStringLiteral("0.16 — Closed Vave"));
    const QDateTime lateInTokyo(QDate(2026, 3, 9), QTime(1, 30), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(Rules::buildText(lateInTokyo), QStringLiteral("2026-03-08"));
}

TEST_F(SettingsSection, TheAttributionNamesEachOwnersMarksThenCloses)
{
    using Mark = TrademarkAttribution::Mark;
    const QString notice =
        TrademarkAttribution::notice({Mark{QStringLiteral("YouTube"), QStringLiteral("Google LLC")},
                                      Mark{QStringLiteral("ProRes"), QStringLiteral("Apple Inc.")},
                                      Mark{QStringLiteral("Final Cut Pro"), QStringLiteral("Apple Inc.")},
                                      Mark{QStringLiteral("Logic"), QStringLiteral("Apple Inc.")}});
    EXPECT_EQ(notice,
              QStringLiteral("YouTube is a trademark of Google LLC. ProRes, Final Cut Pro and Logic are trademarks "
                             "of Apple Inc. All other trademarks are the property of their respective owners."));
    // The editor's own notice names every mark it shows and keeps the closing sentence.
    const QString own = TrademarkAttribution::notice();
    for (const Mark& mark : TrademarkAttribution::marks())
        EXPECT_TRUE(own.contains(mark.name + u' ') || own.contains(mark.name + u',')) << mark.name.toStdString();
    EXPECT_TRUE(own.endsWith(QStringLiteral("All other trademarks are the property of their respective owners.")));
}
