/*
 * Checks the small widgets around the editor: the account chip, the workspace status banners and
 * the recovery banner. The chip is driven through an account store whose session is changed
 * underneath it, and a second store over the same storage stands for a restart. The banners are
 * laid out together on one page and then inspected. Both tests also write PNG renders to a shared
 * folder, and those checks only require that saving succeeds, not that the pixels match.
 */
#include "App/Editor/UI/EditorAccountChip.h"
#include "App/Editor/UI/ORYNRecoveryBanner.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/HubFeatures/RecoverySnapshot.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace oryn {
namespace {

QString rendersDir()
{
    // mkpath() creates missing parent folders and accepts one that already exists, so both tests
    // can call this in any order.
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

// The order of the members matters. The store is built last, from the defaults and secrets above
// it, and destroyed first, so its pointers stay valid; the temporary folder outlives the defaults
// file inside it.
class AccountChipTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    InMemorySecretStore secrets;
    std::unique_ptr<AccountStore> accounts = make();

    // Each call builds a new store over the same secrets and defaults, so a second store sees only
    // what the first one left in storage.
    std::unique_ptr<AccountStore> make()
    {
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = &defaults;
        return std::make_unique<AccountStore>(std::move(deps));
    }
    static MacAccountSession session(AccountSyncState state, std::optional<QString> name)
    {
        MacAccountSession s;
        s.userId = QStringLiteral("u1");
        s.email = QStringLiteral("ada@example.com");
        s.displayName = std::move(name);
        s.syncState = state;
        return s;
    }
};

TEST_F(AccountChipTest, ShowsWhoIsSignedInAndSignsOutForGood)
{
    int signIns = 0;
    EditorAccountChip chip(*accounts, [&] { ++signIns; });
    EXPECT_FALSE(chip.showsSignedIn());
    chip.signInButton()->click();
    EXPECT_EQ(signIns, 1);

    accounts->setSession(session(AccountSyncState::pendingVerify, QStringLiteral("ada")));
    EXPECT_FALSE(chip.showsSignedIn()) << "a session still to verify is not signed in";
    accounts->setSession(session(AccountSyncState::active, std::nullopt));
    EXPECT_TRUE(chip.showsSignedIn());
    // Without a display name the badge shows "?", and "ada" gives "A". The helper itself returns
    // an empty string for a null name, as checked below.
    EXPECT_EQ(chip.badge()->text(), QStringLiteral("?"));
    accounts->setSession(session(AccountSyncState::active, QStringLiteral("ada")));
    EXPECT_EQ(chip.badge()->text(), QStringLiteral("A"));
    EXPECT_EQ(chip.email()->text(), QStringLiteral("ada@example.com"));
    EXPECT_EQ(EditorAccountChip::initials(QString()), QString());
    // Saves the signed-in session first. Otherwise a new store would start anonymous anyway, and
    // the check after signing out would prove nothing.
    accounts->persist();
    // The chip is in no layout and is never shown, so it has to take its size from its hint before
    // it is drawn.
    chip.adjustSize();
    EXPECT_TRUE(WidgetSnapshot::savePng(&chip, rendersDir() + QStringLiteral("/account-chip-signed-in.png"), 2.0,
                                        ZODColor::bgDeep()));

    chip.signOutButton()->click();
    EXPECT_FALSE(chip.showsSignedIn());
    // The next start of the application finds nobody signed in.
    const auto reopened = make();
    EXPECT_EQ(reopened->session().syncState, AccountSyncState::anonymous);
    EXPECT_FALSE(reopened->session().userId.has_value());
}

TEST(EditorBanners, RenderEveryToneAndTheRecoveryOffer)
{
    OrynSymbols::installTheme();
    QWidget page;
    // A plain child-style fill is needed for the palette's Window colour to be painted behind the
    // banners.
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, ZODColor::bgDeep());
    page.setPalette(pal);
    auto* column = new QVBoxLayout(&page);
    column->setSpacing(8);
    // The checks below pick banners by position: 2 is running, 3 is warning and 5 is the long
    // message. Add new rows at the end or adjust those indexes.
    struct Row {
        WorkspaceActionTone tone;
        const char* text;
    } rows[] = {{WorkspaceActionTone::success, "Project saved."},
                {WorkspaceActionTone::blocked, "Select media or a clip first."},
                {WorkspaceActionTone::running, "Analysing 12 clips…"},
                {WorkspaceActionTone::warning, "2 clips are offline."},
                {WorkspaceActionTone::info, "Source / Program viewer."},
                {WorkspaceActionTone::info,
                 "A message much longer than the banner is wide, which has to be cut to one line so that the "
                 "window's layout never grows or wraps because of it, however long it gets."}};
    QList<ORYNWorkspaceStatusBanner*> banners;
    for (const Row& row : rows) {
        WorkspaceActionStatus status;
        status.tone = row.tone;
        // The texts hold characters outside ASCII, such as "…", so they are decoded as UTF-8.
        status.message = QString::fromUtf8(row.text);
        // The page owns the banners and deletes them when it goes out of scope; the list only
        // borrows the pointers.
        auto* banner = new ORYNWorkspaceStatusBanner(
            status, [] {}, &page);
        banners.append(banner);
        column->addWidget(banner);
    }
    RecoverySnapshot snapshot;
    snapshot.savedAt = QDateTime(QDate(2026, 3, 4), QTime(14, 5));
    // A title above the storyline is a clip of the timeline too.
    snapshot.timeline = test::timeline(
        QStringLiteral("T"), {test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("b"), 30, 30)},
        {test::connected(QStringLiteral("title"), 0, 30, QStringLiteral("a"))});
    int restores = 0;
    int discards = 0;
    auto* recovery = new ORYNRecoveryBanner(
        snapshot, [&] { ++restores; }, [&] { ++discards; }, &page);
    column->addWidget(recovery, 0, Qt::AlignHCenter);
    // The width is set and the page shown before measuring, so the layout has given each banner
    // its real size. At 560 the last message cannot fit.
    page.resize(560, 320);
    page.show();
    EXPECT_TRUE(WidgetSnapshot::savePng(&page, rendersDir() + QStringLiteral("/status-banners@2x.png"), 2.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(&page, rendersDir() + QStringLiteral("/status-banners@1x.png"), 1.0));

    // isHidden() tells whether the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(banners[2]->closeButton()->isHidden()) << "running has no close button";
    EXPECT_FALSE(banners[3]->closeButton()->isHidden());
    // The source text ends in "gets.", so a trailing "…" proves that it was cut, and the height
    // check proves that it did not wrap.
    EXPECT_TRUE(banners[5]->messageLabel()->text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(banners[5]->height(), ORYNWorkspaceStatusBanner::kHeight);
    EXPECT_TRUE(recovery->titleLabel()->text().startsWith(QStringLiteral("Recover from ")));
    // Two clips in the storyline plus one connected title make the 3 in the text.
    EXPECT_EQ(recovery->bodyLabel()->text(),
              QStringLiteral("Last session ended unexpectedly. 3 clips in the recovered timeline."));
    EXPECT_LE(recovery->width(), ORYNRecoveryBanner::kMaxWidth);
    // Both buttons are clicked on the same banner, so each count of 1 also shows that neither
    // button runs the other's callback.
    recovery->restoreButton()->click();
    recovery->discardButton()->click();
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(discards, 1);
}

} // namespace
} // namespace oryn
