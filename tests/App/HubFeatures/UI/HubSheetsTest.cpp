#include "App/HubFeatures/HabitTracker.h"
#include "App/HubFeatures/UI/ORYNActivityCenter.h"
#include "App/HubFeatures/UI/ORYNApprovalBell.h"
#include "App/HubFeatures/UI/ORYNApprovalInbox.h"
#include "App/PluginSDK/PluginRegistry.h"
#include "App/PluginSDK/UI/ORYNPluginManagerPanel.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Style/ZODColor.h"
#include "HubRenders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 12, 16), QTime(21, 27, 21), Qt::UTC);

QStringList labelTexts(const QWidget* widget)
{
    QStringList out;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (label->isVisibleTo(widget->window()))
            out.append(label->text());
    return out;
}

struct Approvals {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    ActivityCenter activity{[] { return kNow; }};
    QDateTime now = kNow;
    std::unique_ptr<ApprovalCenter> center = [this] {
        ApprovalCenterDependencies deps;
        deps.defaults = &defaults;
        deps.now = [this] { return now; };
        deps.activity = &activity;
        return std::make_unique<ApprovalCenter>(std::move(deps));
    }();
    QString request(ApprovalKind kind, const QString& summary)
    {
        now = now.addSecs(1);
        return center->request(ApprovalRecord::make(kind, summary, QStringLiteral("d"), std::nullopt,
                                                    QStringLiteral("model-versioning-system"), 168, now));
    }
};

} // namespace

TEST(ActivityLogTest, KindsDrawWithTheirSymbolsAndTints)
{
    using Kind = ActivityEntry::Kind;
    struct Row {
        Kind kind;
        const char* symbol;
        QColor tint;
    };
    const Row rows[] = {
        {Kind::importEvent, "square.and.arrow.down", ZODColor::primary()},
        {Kind::aiAction, "sparkles", ZODColor::literal(0.5, 0.35, 0.9)},
        {Kind::timelineEdit, "scissors", ZODColor::ink5()},
        {Kind::export_, "square.and.arrow.up", ZODColor::warning()},
        {Kind::error, "exclamationmark.triangle.fill", ZODColor::destructive()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ORYNActivityCenter::symbol(row.kind), QString::fromLatin1(row.symbol));
        EXPECT_EQ(ORYNActivityCenter::tint(row.kind), row.tint);
        EXPECT_TRUE(OrynSymbols::isAvailable(ORYNActivityCenter::symbol(row.kind))) << row.symbol;
    }
}

TEST(ActivityLogTest, EverySymbolTheHubDrawsResolves)
{
    QStringList symbols{"tray",
                        "xmark",
                        "bell.fill",
                        "checkmark.circle.fill",
                        "puzzlepiece.extension",
                        "wand.and.stars",
                        "sparkles",
                        "square.and.arrow.up",
                        "chart.bar.xaxis",
                        "wrench.and.screwdriver",
                        "trash",
                        "magnifyingglass",
                        "sparkle.magnifyingglass",
                        "questionmark.circle",
                        "film",
                        "rectangle.fill",
                        "text.bubble",
                        "flag.fill",
                        "bolt.fill",
                        "gearshape.fill",
                        "map.fill"};
    for (ApprovalKind kind : allCases<ApprovalKind>())
        symbols.append(ApprovalKinds::icon(kind));
    for (const char* key : {"apply_style", "color_match", "fix_audio", "loudness", "captions", "generate_variants",
                            "relayer", "export", "silences", "check_readiness"})
        symbols.append(HabitTracker::icon(QString::fromLatin1(key)));
    for (const QString& symbol : symbols)
        EXPECT_FALSE(OrynSymbols::glyphSource(symbol, 12).isEmpty()) << symbol.toStdString();
}

TEST(ActivityLogTest, TheSheetFollowsTheLogAndClearsIt)
{
    ActivityCenter center([] { return kNow; });
    bool dismissed = false;
    ORYNActivityCenter sheet(center, [&] { dismissed = true; });
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(480, 420));
    EXPECT_TRUE(labelTexts(&sheet).contains(QStringLiteral("Nothing here yet.")));
    EXPECT_TRUE(labelTexts(&sheet).contains(QStringLiteral("0 of 50")));
    EXPECT_FALSE(sheet.clearButton()->isVisible());
    test::renderHub(&sheet, QStringLiteral("activity-empty"));

    const char* titles[] = {"Imported 3 media items", "Approved — Update AI model", "Workspace preset applied",
                            "Diagnostics bundle saved", "Diagnostics bundle failed"};
    for (int i = 0; i < 52; ++i) {
        const auto kind = static_cast<ActivityEntry::Kind>(i % 5);
        center.log(kind, QString::fromUtf8(titles[i % 5]),
                   i % 3 ? QStringLiteral("A detail long enough to need a second line when the sheet is narrow, "
                                          "so the two-line limit shows in the picture.")
                         : QString());
    }
    EXPECT_EQ(sheet.rowCount(), 50);
    EXPECT_TRUE(labelTexts(&sheet).contains(QStringLiteral("50 of 50")));
    EXPECT_TRUE(sheet.clearButton()->isVisible());
    test::renderHub(&sheet, QStringLiteral("activity-50"));

    sheet.clearButton()->click();
    EXPECT_TRUE(center.entries().isEmpty());
    EXPECT_EQ(sheet.rowCount(), 0);
    sheet.closeButton()->click();
    EXPECT_TRUE(dismissed);
}

TEST(ApprovalInboxTest, PendingAuditAndEmptyStates)
{
    Approvals a;
    bool dismissed = false;
    ORYNApprovalInbox inbox(*a.center, [&] { dismissed = true; });
    inbox.show();
    EXPECT_EQ(inbox.size(), QSize(540, 480));
    EXPECT_TRUE(labelTexts(&inbox).contains(QStringLiteral("No pending approvals.")));
    test::renderHub(&inbox, QStringLiteral("inbox-empty"));
    inbox.modeButton()->click();
    EXPECT_TRUE(labelTexts(&inbox).contains(QStringLiteral("No history yet.")));
    inbox.modeButton()->click();

    const QString first = a.request(ApprovalKind::modelUpdate, QStringLiteral("Activate model v3 for captions"));
    a.request(ApprovalKind::publish, QStringLiteral("Publish the cut to YouTube"));
    const QString third = a.request(ApprovalKind::learningNoteSave, QStringLiteral("Keep the note on pacing"));
    ASSERT_EQ(inbox.rows().size(), 3);
    EXPECT_EQ(inbox.rows().first()->objectName(), third); // latest request first
    test::renderHub(&inbox, QStringLiteral("inbox-pending"));

    inbox.rows().first()->findChild<QPushButton*>(QStringLiteral("approve"))->click();
    EXPECT_EQ(a.center->record(third)->status, ApprovalStatus::approved);
    ASSERT_EQ(inbox.rows().size(), 2);
    inbox.rows().last()->findChild<QPushButton*>(QStringLiteral("reject"))->click();
    EXPECT_EQ(a.center->record(first)->status, ApprovalStatus::rejected);

    inbox.modeButton()->click();
    EXPECT_TRUE(inbox.showsAuditLog());
    EXPECT_EQ(inbox.modeButton()->text(), QStringLiteral("Show Pending"));
    ASSERT_EQ(inbox.rows().size(), 3);
    EXPECT_EQ(inbox.rows().at(0)->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("APPROVED"));
    EXPECT_NE(inbox.rows().at(1)->findChild<QPushButton*>(QStringLiteral("approve")), nullptr); // still pending
    EXPECT_EQ(inbox.rows().at(2)->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("REJECTED"));
    test::renderHub(&inbox, QStringLiteral("inbox-audit"));
    inbox.closeButton()->click();
    EXPECT_TRUE(dismissed);
}

TEST(ApprovalInboxTest, TheBellCountsPendingApprovalsUpTo99)
{
    Approvals a;
    int taps = 0;
    ORYNApprovalBell bell(*a.center, [&] { ++taps; });
    bell.resize(bell.sizeHint());
    EXPECT_TRUE(bell.badgeText().isEmpty());
    EXPECT_EQ(bell.toolTip(), QStringLiteral("Pending approvals (0)"));
    test::renderHub(&bell, QStringLiteral("bell-0"));
    QTest::mouseClick(&bell, Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    QByteArray stored = "[";
    for (int i = 0; i < 150; ++i)
        stored += QByteArray(i ? "," : "") + R"({"id":")" + QByteArray::number(i)
            + R"(","kind":"publish","summary":"s","detail":"","requestedByFeatureKey":"f",)"
              R"("requestedAtISO8601":"2026-12-16T21:00:00Z","status":"pending"})";
    Approvals b;
    b.defaults.setData(QStringLiteral("oryn.approvals.v1"), stored + "]");
    ApprovalCenterDependencies deps;
    deps.defaults = &b.defaults;
    deps.now = [] { return kNow; };
    deps.activity = &b.activity;
    ApprovalCenter many(std::move(deps));
    ORYNApprovalBell busy(many, [] {});
    busy.resize(busy.sizeHint());
    EXPECT_EQ(busy.badgeText(), QStringLiteral("99"));
    EXPECT_EQ(busy.toolTip(), QStringLiteral("Pending approvals (150)"));
    test::renderHub(&busy, QStringLiteral("bell-150"));
    ORYNApprovalBell scaled(
        many, [] {}, 0.82);
    EXPECT_LT(scaled.sizeHint().width(), busy.sizeHint().width());
}

TEST(PluginManagerTest, ListsFiltersTogglesAndShowsInstallErrors)
{
    auto dir = test::makeTempDir();
    const QString bundle = dir->filePath(QStringLiteral("grain.orynplugin"));
    QDir().mkpath(bundle);
    QFile manifest(bundle + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"id":"x.grain","name":"Film Grain","version":"2.1","description":"Adds grain","author":"Ada",)"
                   R"("bundlePath":"","entryPoint":"E","capabilities":["video_effect"],"permissions":["network"],)"
                   R"("minimumORYNVersion":"1","category":"Analysis","isEnabled":true,"isSandboxed":true})");
    manifest.close();

    PluginRegistry registry;
    std::optional<QString> choice;
    ORYNPluginManagerPanel panel(registry, [&](QWidget*) { return choice; });
    panel.resize(480, 560);
    panel.show();
    ASSERT_EQ(panel.rows().size(), 3);
    for (QWidget* row : panel.rows()) {
        EXPECT_EQ(row->findChild<QAbstractButton*>(QStringLiteral("uninstall")), nullptr);
        EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("sandboxed")), nullptr);
    }
    test::renderHub(&panel, QStringLiteral("plugins-builtins"));

    panel.selectCategory(PluginCategory::analysis);
    EXPECT_TRUE(panel.rows().isEmpty());
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("No plugins installed")));

    choice = bundle;
    panel.installButton()->click();
    EXPECT_TRUE(panel.installError().isEmpty());
    ASSERT_EQ(panel.rows().size(), 1);
    EXPECT_NE(panel.rows().first()->findChild<QLabel*>(QStringLiteral("sandboxed")), nullptr);
    panel.installButton()->click();
    EXPECT_EQ(panel.installError(), QStringLiteral("Plugin is already installed"));
    choice.reset();
    panel.installButton()->click(); // cancelled: the error stays
    EXPECT_EQ(panel.installError(), QStringLiteral("Plugin is already installed"));
    panel.selectCategory(std::nullopt);
    test::renderHub(&panel, QStringLiteral("plugins-error"));

    panel.rows().last()->findChild<QAbstractButton*>(QStringLiteral("enabled"))->click();
    EXPECT_FALSE(registry.plugins().last().isEnabled);
    panel.rows().last()->findChild<QAbstractButton*>(QStringLiteral("uninstall"))->click();
    EXPECT_EQ(registry.plugins().size(), 3);
    panel.selectCategory(PluginCategory::analysis);
    EXPECT_TRUE(panel.rows().isEmpty());
}
