#include "Views/Settings/SettingsView.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Settings/SettingsWindowModel.h"
#include "Core/Store/Settings/ShortcutReference.h"
#include "Core/Style/ORYNAppearance.h"
#include "Core/Style/PerformanceHUD.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// A settings window over stores of its own: a temporary defaults file, a memory
// keyring and an events file in the test's folder.
class SettingsViewFixture : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->path() + QStringLiteral("/d.ini")};
    InMemorySecretStore secrets;
    std::unique_ptr<AccountStore> accounts;
    LearningModuleStore learning{&defaults};
    ORYNAppearance appearance{&defaults};
    FakeScheduler scheduler;
    std::unique_ptr<PerformanceHUD> hud;
    ActivityCenter activity;
    QString eventsFile = dir->path() + QStringLiteral("/events.jsonl");
    AILearningEventLog events{[this] { return std::optional<QString>(eventsFile); },
                              [this] { return AILearningConsentStore::load(defaults); }};
    SettingsWindowModel model;
    bool snapping = true, skimming = true, audioSkimming = false, fixedPlayhead = false;
    int dismissals = 0;
    QStringList presets;
    QStringList errors;
    std::optional<QString> exportPath;
    QString undoLog = dir->path() + QStringLiteral("/commands.jsonl");
    std::unique_ptr<SettingsView> view;

    void SetUp() override
    {
        OrynSymbols::installTheme();
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = &defaults;
        accounts = std::make_unique<AccountStore>(deps);
        hud = std::make_unique<PerformanceHUD>(&defaults, scheduler, [] { return std::optional<qint64>(); });
    }

    SettingsView& open(SettingsCategory category = SettingsCategory::account)
    {
        SettingsViewContext c;
        c.window = &model;
        c.accounts = accounts.get();
        c.learning = &learning;
        c.defaults = &defaults;
        c.appearance = &appearance;
        c.hud = hud.get();
        c.activity = &activity;
        c.learningEvents = &events;
        c.snappingEnabled = Binding<bool>::to(snapping);
        c.skimmingEnabled = Binding<bool>::to(skimming);
        c.audioSkimmingEnabled = Binding<bool>::to(audioSkimming);
        c.fixedPlayheadEnabled = Binding<bool>::to(fixedPlayhead);
        c.dismiss = [this] {
            ++dismissals;
            model.dismissed();
        };
        c.openCreatorStyleLibrary = [] {};
        // A router that binds every key of the card but signing out.
        c.shortcutKeyOf = [](const QString& command) -> std::optional<QString> {
            for (const ShortcutReference::Group& g : ShortcutReference::groups())
                for (const ShortcutReference::Row& r : g.rows) {
                    const QStringList keys = r.keys.split(QStringLiteral(" / "));
                    const qsizetype i = r.commands.indexOf(command);
                    if (i >= 0 && command != u"signOut" && i < keys.size())
                        return keys[i];
                }
            return std::nullopt;
        };
        c.chooseWorkspacePreset = [this](const QString& key) {
            presets.append(key);
            defaults.setString(QStringLiteral("oryn.layout.workspacePreset.v1"), key);
        };
        c.showError = [this](const QString& message) { errors.append(message); };
        c.chooseExportPath = [this](const QString&) { return exportPath; };
        c.undoLogPath = [this] { return std::optional<QString>(undoLog); };
        c.purgeUndoLog = [this] { QFile::remove(undoLog); };
        c.styleProfileCounts = [] { return std::pair<qsizetype, qsizetype>(14, 2); };
        model.openAt(category);
        view = std::make_unique<SettingsView>(std::move(c));
        view->syncNow();
        return *view;
    }

    template <class T = QAbstractButton>
    T* named(const char* name, const char* property = nullptr, const QString& value = {}) const
    {
        for (T* w : view->findChildren<T*>(QString::fromLatin1(name)))
            if (!property || w->property(property).toString() == value)
                return w;
        return nullptr;
    }
    QString valueOf(const QString& label) const
    {
        // The value label follows its name label in the row.
        for (QLabel* name : view->section()->findChildren<QLabel*>()) {
            if (name->text() != label)
                continue;
            if (auto* value = name->parentWidget()->findChild<QLabel*>(QStringLiteral("settingsValue")))
                return value->text();
        }
        return QStringLiteral("<none>");
    }
    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        button->click();
        view->syncNow();
    }
};

TEST_F(SettingsViewFixture, EveryCategoryRendersWithItsHeaderAndHighlight)
{
    open();
    for (SettingsCategory category : allCases<SettingsCategory>()) {
        model.select(category);
        view->syncNow();
        EXPECT_EQ(view->detailTitle()->text(), rawValue(category));
        for (SettingsCategory other : allCases<SettingsCategory>())
            EXPECT_EQ(view->categoryButton(other)->isChecked(), other == category);
        test::renderToGallery(view.get(),
                              QStringLiteral("settings-") + QString(rawValue(category)).remove(u' ').remove(u'&'));
    }
}

TEST_F(SettingsViewFixture, OpeningAtPrivacyHighlightsItAndShowsItsSymbol)
{
    open(SettingsCategory::privacy);
    EXPECT_TRUE(view->categoryButton(SettingsCategory::privacy)->isChecked());
    EXPECT_EQ(view->detailTitle()->text(), QStringLiteral("Privacy & Data"));
    EXPECT_EQ(view->detailSymbol()->symbol(), QStringLiteral("lock.shield"));
    click(view->categoryButton(SettingsCategory::help));
    EXPECT_EQ(model.category(), SettingsCategory::help);
    click(view->closeButton());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(model.initialCategory(), SettingsCategory::account);
}

TEST_F(SettingsViewFixture, PerformanceThemeAndLayoutWriteTheirSettings)
{
    defaults.setString(QStringLiteral("oryn.app.performanceMode"), QStringLiteral("turbo"));
    open(SettingsCategory::performance);
    // An unknown stored text shows what everyone else uses: Balanced.
    EXPECT_TRUE(named("performanceRow", "mode", QStringLiteral("balanced"))->property("selected").toBool());
    click(named("performanceRow", "mode", QStringLiteral("economy")));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.app.performanceMode")), QStringLiteral("economy"));
    EXPECT_TRUE(named("performanceRow", "mode", QStringLiteral("economy"))->property("selected").toBool());

    model.select(SettingsCategory::theme);
    view->syncNow();
    // Every mode is offered and stores its text.
    click(named("themeModeButton", "mode", QStringLiteral("light")));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.theme.mode")), QStringLiteral("light"));
    EXPECT_TRUE(named("themeModeButton", "mode", QStringLiteral("light"))->property("current").toBool());
    click(named("themeModeButton", "mode", QStringLiteral("dark")));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.theme.mode")), QStringLiteral("dark"));
    EXPECT_TRUE(named("themeModeButton", "mode", QStringLiteral("dark"))->property("current").toBool());
    click(named("designSystemCard", "designSystem", QStringLiteral("daylight")));
    EXPECT_EQ(appearance.designSystem(), ORYNDesignSystemId::daylight);
    EXPECT_EQ(named<QWidget>("paletteSwatch")->property("swatchColor").value<QColor>(),
              appearance.cachedPalette().accent);

    model.select(SettingsCategory::layout);
    view->syncNow();
    defaults.setString(QStringLiteral("oryn.layout.workspacePreset.v1"), QStringLiteral("grading"));
    view->syncNow();
    for (const char* key : {"editing", "coloring", "audio", "review"})
        EXPECT_FALSE(
            named("workspacePresetButton", "preset", QString::fromLatin1(key))->property("emphasised").toBool());
    click(named("workspacePresetButton", "preset", QStringLiteral("coloring")));
    EXPECT_EQ(presets, QStringList{QStringLiteral("coloring")});
    EXPECT_TRUE(named("workspacePresetButton", "preset", QStringLiteral("coloring"))->property("emphasised").toBool());
    // The switches write the editor window's state straight through.
    const QList<QAbstractButton*> switches = view->findChildren<QAbstractButton*>(QStringLiteral("settingsSwitch"));
    ASSERT_EQ(switches.size(), 4);
    switches[3]->click();
    EXPECT_TRUE(fixedPlayhead);
}

TEST_F(SettingsViewFixture, SignOutDeletesTheStoredSessionOrSaysWhyNot)
{
    accounts->signIn(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
    ASSERT_TRUE(accounts->session().email);
    open(SettingsCategory::account);
    EXPECT_EQ(valueOf(QStringLiteral("Email")), QStringLiteral("ana@example.com"));

    secrets.setAvailable(false); // the keyring refuses
    click(named("signOutButton"));
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(accounts->session().email); // nothing pretends to have signed out
    ASSERT_FALSE(activity.entries().isEmpty());
    EXPECT_EQ(activity.entries().first().kind, ActivityEntry::Kind::error);

    secrets.setAvailable(true);
    click(named("signOutButton"));
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(accounts->session().email);
    EXPECT_EQ(secrets.itemCount(), 0);
    EXPECT_FALSE(accounts->isAuthenticated());
}

TEST_F(SettingsViewFixture, MarketplaceImportAndStyleCloneMakeTheirModuleActive)
{
    open(SettingsCategory::ai);
    const qsizetype before = learning.allModules().size();
    click(named("importButton"));
    click(named("importButton"));
    EXPECT_EQ(learning.allModules().size(), before + 1);
    EXPECT_EQ(learning.activeModuleKey(), QStringLiteral("imported.market.nomad-vlog"));
    EXPECT_EQ(valueOf(QStringLiteral("Active learning module")), QStringLiteral("Nomad-style Vlog (Imported)"));
    EXPECT_EQ(named<QLabel>("cloneEventCount")->text(), QStringLiteral("0 events on disk"));
    click(named("deriveModuleButton"));
    EXPECT_EQ(learning.activeModule().displayName, QStringLiteral("My Style"));
    EXPECT_EQ(valueOf(QStringLiteral("Active learning module")), QStringLiteral("My Style"));
    EXPECT_LE(view->findChildren<QAbstractButton*>(QStringLiteral("moduleChip")).size(), 7);
}

TEST_F(SettingsViewFixture, ConsentExportAndPurgeOfLearningEvents)
{
    open(SettingsCategory::privacy);
    QAbstractButton* consent = named("consentButton");
    EXPECT_EQ(consent->text(), QStringLiteral("Grant"));
    click(consent);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.ai.learningConsentState")), QStringLiteral("agreed"));
    EXPECT_EQ(named("consentButton")->text(), QStringLiteral("Revoke"));

    AILearningEvent e;
    e.id = QStringLiteral("e1");
    e.projectID = QStringLiteral("p");
    e.createdAtISO8601 = QStringLiteral("2026-03-08T10:00:00Z");
    events.append(e);
    events.waitForWrites();
    ASSERT_TRUE(QFileInfo::exists(eventsFile));
    view->syncNow();
    EXPECT_EQ(valueOf(QStringLiteral("Events on disk")), QStringLiteral("1"));

    exportPath.reset(); // a dismissed save panel is silent
    click(named("exportEventsButton"));
    EXPECT_TRUE(activity.entries().isEmpty());
    exportPath = dir->path() + QStringLiteral("/out.json");
    click(named("exportEventsButton"));
    ASSERT_EQ(activity.entries().size(), 1);
    EXPECT_EQ(activity.entries()[0].detail, QStringLiteral("1 event → out.json"));

    click(named("purgeEventsButton"));
    EXPECT_EQ(valueOf(QStringLiteral("Events on disk")), QStringLiteral("0"));
    events.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(eventsFile));
    EXPECT_EQ(activity.entries()[0].detail, QStringLiteral("1 event removed"));
}

TEST_F(SettingsViewFixture, HelpCountsAndPurgesTheUndoLogAndSwitchesTheOverlay)
{
    {
        QFile f(undoLog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}\n\n{}\n");
    }
    open(SettingsCategory::help);
    EXPECT_EQ(valueOf(QStringLiteral("Version")), QStringLiteral("0.16 — Closed Vave"));
    EXPECT_EQ(named<QLabel>("undoLogCount")->text(), QStringLiteral("2 entries"));
    click(named("purgeUndoButton"));
    EXPECT_EQ(named<QLabel>("undoLogCount")->text(), QStringLiteral("0 entries"));
    EXPECT_FALSE(hud->visible());
    click(named("hudSwitch"));
    EXPECT_TRUE(hud->visible());
    EXPECT_EQ(defaults.boolValue(QStringLiteral("oryn.hud.visible.v1")), true);
    EXPECT_FALSE(named("diagnosticsButton")->isEnabled()); // nothing to make it with here
}

} // namespace
} // namespace oryn
