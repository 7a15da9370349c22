/*
 * Plays a user at the sign-in gate, the account sheet, the project browser and its sheets,
 * checking focus, layout, state and callbacks after each step. Delays run on a fake clock that the
 * tests advance by hand, while account creation and thumbnail loading finish off the GUI thread
 * and are waited for with the event loop. One fixture brings an account store over in-memory
 * secrets and serves two suites by alias; the other brings a clock and a folder. Screens are also
 * saved as pictures at two scales, which are checked for being drawn and written, not compared
 * with a reference.
 */
#include "App/Launch/ProjectThumbnailLoader.h"
#include "App/Launch/UI/LaunchWidgets.h"
#include "App/Launch/UI/LoginGateView.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include "Platform/Foundation/UserDefaults.h"
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Makes the folder on the way; mkpath also succeeds when it already exists, so repeated calls do
// no harm.
QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

void renderBoth(QWidget* widget, const QString& name)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage image = WidgetSnapshot::render(widget, dpr);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(
            image.save(rendersDir() + u'/' + name + (dpr > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png"))));
    }
}

// True when the widget's picture holds light text on its dark ground.
bool showsLightInk(QWidget* widget)
{
    // Rendered over black, so light pixels can come only from the widget's own painting. qGray
    // runs from 0 to 255: a text pixel of (120, 120, 120) gives 120 and counts, one of (100, 100,
    // 100) does not.
    const QImage image = WidgetSnapshot::render(widget, 1.0, Qt::black);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 110)
                return true;
    return false;
}

// Builds a fresh store for each test. The aliases below name the suites, so LoginGateScreen and
// SignInSheet share this code but no state.
class AccountFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynDesktopLook::install();
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = defaults.get();
        deps.http = &http;
        // The store reads a fixed time of day from here. It is separate from the fake scheduler,
        // which drives the gate's delays and does not move this value.
        deps.now = [] { return QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC); };
        deps.hashCost = PasswordHash::Cost::minimal;
        store = std::make_unique<AccountStore>(deps);
    }
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults;
    InMemorySecretStore secrets;
    HttpClient http;
    FakeScheduler clock;
    // Declared last so that it is destroyed first, while the secrets, defaults and client it
    // points to still exist.
    std::unique_ptr<AccountStore> store;
};

using LoginGateScreen = AccountFixture;

// Goes through the create form by keyboard: Return moves on from one field to the next and, in the
// last one, starts the attempt.
TEST_F(LoginGateScreen, KeyboardFlowFocusesFieldsAndReturnStartsOneAttempt)
{
    int authenticated = 0;
    LoginGateView gate(LoginGateModel::Operations::of(*store), clock, [&] { ++authenticated; });
    gate.resize(900, 640);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    // A widget reports focus only in the active window, so the hasFocus checks below depend on
    // this.
    QApplication::setActiveWindow(&gate);
    using F = LoginGateModel::Field;
    EXPECT_FALSE(gate.actionButton()->isEnabled());
    EXPECT_EQ(gate.messageLine()->text(), QStringLiteral("Enter your username or email."));
    // The first focus is set by the scheduler, so the clock must move before it can be seen.
    // Changing tabs below needs no such step.
    clock.advance(100);
    EXPECT_TRUE(gate.input(F::identifier)->hasFocus());

    // Create an account first (the tab focuses that form's first input at once).
    QTest::mouseClick(gate.tab(LoginGateModel::Mode::create), Qt::LeftButton);
    EXPECT_TRUE(gate.input(F::username)->hasFocus());
    QTest::keyClicks(gate.input(F::username), QStringLiteral("dee_v"));
    QTest::keyClick(gate.input(F::username), Qt::Key_Return);
    EXPECT_TRUE(gate.input(F::email)->hasFocus());
    QTest::keyClicks(gate.input(F::email), QStringLiteral("dee@example.org"));
    QTest::keyClick(gate.input(F::email), Qt::Key_Return);
    QTest::keyClicks(gate.input(F::newPassword), QStringLiteral("a long password"));
    EXPECT_TRUE(gate.actionButton()->isEnabled());
    QTest::keyClick(gate.input(F::newPassword), Qt::Key_Return);
    EXPECT_TRUE(gate.model().busy());
    EXPECT_EQ(gate.actionButton()->text(), QStringLiteral("Working…"));
    // The disabled button and the busy model are what hold back a second attempt.
    EXPECT_FALSE(gate.actionButton()->isEnabled());
    renderBoth(&gate, QStringLiteral("login-gate-busy"));
    // Return again while busy: still one attempt.
    QTest::keyClick(gate.input(F::newPassword), Qt::Key_Return);
    // Return goes to the window as well as to the field, since either could start an attempt.
    QTest::keyClick(&gate, Qt::Key_Return);
    // The fake clock does not move during the wait below, so the attempt's delay has to be passed
    // first.
    clock.advance(150);
    // The account is made off the GUI thread; only a fault takes minutes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return authenticated > 0; }, 600'000));
    EXPECT_EQ(authenticated, 1);
    // A second attempt still waiting on the clock would fire within this second and raise the
    // count.
    clock.advance(1'000);
    EXPECT_EQ(authenticated, 1);
    EXPECT_TRUE(store->isAuthenticated());
}

// The gate is never shown here; the snapshots draw it straight from its set size.
TEST_F(LoginGateScreen, RendersWithReadableTextAtBothScales)
{
    LoginGateView gate(LoginGateModel::Operations::of(*store), clock, [] {});
    gate.resize(1200, 760);
    renderBoth(&gate, QStringLiteral("login-gate"));
    EXPECT_TRUE(showsLightInk(gate.messageLine()));
    // The mode is changed in the model, not by a click on the tab, so the view has to follow the
    // model for the second picture.
    gate.model().setMode(LoginGateModel::Mode::create);
    renderBoth(&gate, QStringLiteral("login-gate-create"));
}

TEST_F(LoginGateScreen, TheKeyringMessageWrapsInsideTheCardAndKeepsTheForm)
{
    LoginGateModel::Operations ops = LoginGateModel::Operations::of(*store);
    // Refuses at once, inside the call, so the message is due as soon as the clock has passed the
    // delay.
    ops.signIn = [](const QString&, const QString&, LoginGateModel::Done done) {
        done(std::unexpected(AccountAuthError::of(AccountAuthError::Kind::keyringUnreachable)));
    };
    LoginGateView gate(ops, clock, [] {});
    gate.resize(1200, 760);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    using F = LoginGateModel::Field;
    QTest::keyClicks(gate.input(F::identifier), QStringLiteral("ana@example.org"));
    QTest::keyClicks(gate.input(F::password), QStringLiteral("correct horse"));
    ASSERT_TRUE(gate.model().attemptAction());
    clock.advance(LoginGateModel::kAttemptDelayMs);
    // The longer message changes the layout through posted events; they must run before any height
    // is measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate.messageLine()->text().startsWith(QStringLiteral("The keyring could not be reached.")));
    EXPECT_EQ(gate.input(F::identifier)->text(), QStringLiteral("ana@example.org"));
    EXPECT_TRUE(gate.actionButton()->isEnabled());
    // The whole sentence shows: the line is as tall as its wrapped text needs.
    const QLabel* line = gate.messageLine();
    // heightForWidth gives the height the wrapped text needs at the current width; a lower line
    // would cut off text.
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
    renderBoth(&gate, QStringLiteral("login-gate-keyring"));
}

// Runs two attempts on one gate. The first is cancelled while the keyring prompts, and its late
// answer must be ignored; the second is refused, and the user goes on without a saved session.
TEST_F(LoginGateScreen, WhileTheKeyringPromptsCancelFreesTheFormAndWithoutAKeyringThisRunIsOffered)
{
    // Attempts that the test ends by hand: held open, then refused for want of a keyring.
    LoginGateModel::Done held;
    LoginGateModel::Operations ops = LoginGateModel::Operations::of(*store);
    int cancels = 0;
    // Stores the callback instead of answering, which keeps the gate busy for as long as the test
    // wants.
    ops.signIn = [&](const QString&, const QString&, LoginGateModel::Done done) { held = std::move(done); };
    ops.cancel = [&] { ++cancels; };
    int authenticated = 0;
    LoginGateView gate(ops, clock, [&] { ++authenticated; });
    gate.resize(1200, 760);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    using F = LoginGateModel::Field;
    QTest::keyClicks(gate.input(F::identifier), QStringLiteral("ana@example.org"));
    QTest::keyClicks(gate.input(F::password), QStringLiteral("correct horse"));
    EXPECT_FALSE(gate.cancelButton()->isVisible());
    EXPECT_FALSE(gate.thisRunButton()->isVisible());

    QTest::mouseClick(gate.actionButton(), Qt::LeftButton);
    clock.advance(LoginGateModel::kAttemptDelayMs);
    // Proves that the attempt reached signIn before held is called further down.
    ASSERT_TRUE(held);
    EXPECT_TRUE(gate.cancelButton()->isVisible());
    // The replaced signIn never touches the keyring, so the test sends the store's signal itself.
    Q_EMIT store->keyringPromptChanged(true); // the keyring shows its prompt
    EXPECT_EQ(gate.messageLine()->text(), *gate.model().waitingNote());
    renderBoth(&gate, QStringLiteral("login-gate-keyring-prompt"));
    QTest::mouseClick(gate.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    // Cancel frees the form at once, without waiting for the operation to answer.
    EXPECT_FALSE(gate.model().busy());
    EXPECT_FALSE(gate.cancelButton()->isVisible());
    EXPECT_TRUE(gate.actionButton()->isEnabled());
    EXPECT_EQ(gate.messageLine()->text(), AccountAuthError::of(AccountAuthError::Kind::keyringCancelled).description());
    // This is still the first attempt's callback. Whatever result it carries, the gate has given
    // that attempt up and must keep the cancelled message.
    held(store->signInWithCredentials(QStringLiteral("x"), QStringLiteral("y"))); // a late answer changes nothing
    EXPECT_EQ(gate.messageLine()->text(), AccountAuthError::of(AccountAuthError::Kind::keyringCancelled).description());

    // No keyring: the refusal says so, and the user may go on without saving.
    QTest::mouseClick(gate.actionButton(), Qt::LeftButton);
    // From here held belongs to the second attempt, so the refusal below counts.
    clock.advance(LoginGateModel::kAttemptDelayMs);
    held(std::unexpected(AccountAuthError::of(AccountAuthError::Kind::keyringUnreachable)));
    ASSERT_TRUE(gate.thisRunButton()->isVisible());
    EXPECT_TRUE(gate.thisRunNote()->isVisible());
    EXPECT_TRUE(gate.thisRunNote()->text().contains(QStringLiteral("will not be remembered")));
    EXPECT_FALSE(gate.cancelButton()->isVisible());
    const QLabel* note = gate.thisRunNote();
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the whole note shows";
    renderBoth(&gate, QStringLiteral("login-gate-no-keyring"));
    QTest::mouseClick(gate.thisRunButton(), Qt::LeftButton);
    EXPECT_EQ(authenticated, 1);
    EXPECT_TRUE(store->isAuthenticated());
    EXPECT_FALSE(store->sessionRemembered());
    // Together with sessionRemembered this shows that the session lives in memory and left nothing
    // in the secret store.
    EXPECT_EQ(secrets.itemCount(), 0) << "a session for this run is kept nowhere";
}

// Puts the most content into the least room: three inputs, the message, the note and two buttons
// in a window at its minimum size.
TEST_F(LoginGateScreen, TheNoKeyringOfferFitsTheCreateFormAtTheSmallestWindow)
{
    LoginGateModel::Operations ops = LoginGateModel::Operations::of(*store);
    ops.createAccount = [](const QString&, const QString&, const QString&, LoginGateModel::Done done) {
        // A dismissed prompt has to lead to the same offer as an unreachable keyring.
        done(std::unexpected(AccountAuthError::of(AccountAuthError::Kind::keyringDismissed)));
    };
    LoginGateView gate(ops, clock, [] {});
    gate.resize(gate.minimumSize());
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    QTest::mouseClick(gate.tab(LoginGateModel::Mode::create), Qt::LeftButton);
    using F = LoginGateModel::Field;
    QTest::keyClicks(gate.input(F::username), QStringLiteral("ana_1"));
    QTest::keyClicks(gate.input(F::email), QStringLiteral("ana@example.org"));
    QTest::keyClicks(gate.input(F::newPassword), QStringLiteral("correct horse"));
    QTest::mouseClick(gate.actionButton(), Qt::LeftButton);
    clock.advance(LoginGateModel::kAttemptDelayMs);
    ASSERT_TRUE(gate.thisRunButton()->isVisible());
    // The minimum may have changed with the note and the extra button, so it is asked for again
    // after the refusal.
    gate.resize(gate.minimumSize()); // as small as the window may be now
    QCoreApplication::processEvents();
    // Every input shows whole inside its form, and every part of the card shows whole, inside the window, one below the
    // other.
    const QList<QWidget*> column{gate.input(F::username), gate.input(F::email), gate.input(F::newPassword),
                                 gate.messageLine(),      gate.thisRunNote(),   gate.actionButton()};
    // Holds the first row still free below the parts seen so far, in the gate's coordinates.
    int bottom = 0;
    for (int i = 0; i < column.size(); ++i) {
        // The parts may sit in different parents, so each is mapped to the gate before they are
        // compared.
        const QRect box(column[i]->mapTo(&gate, QPoint(0, 0)), column[i]->size());
        EXPECT_TRUE(gate.rect().contains(box)) << "part " << i;
        EXPECT_GE(box.top(), bottom) << "part " << i << " overlaps the one above";
        // QRect::bottom is the last row inside the box, hence the one added: a part at 100 that is
        // 30 high ends at 129, and the next may start at 130.
        bottom = box.bottom() + 1;
    }
    // The first three entries of the list are the inputs, so its order matters here. geometry() is
    // in the parent's coordinates and is compared with the parent's own rectangle.
    for (int i = 0; i < 3; ++i) {
        const QWidget* input = column[i];
        EXPECT_TRUE(input->parentWidget()->rect().contains(input->geometry())) << "input " << i << " is clipped";
    }
    const QLabel* note = gate.thisRunNote();
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    // This button shares a row with the action button, which is why it is not in the list of
    // stacked parts.
    EXPECT_EQ(gate.thisRunButton()->mapTo(&gate, QPoint(0, 0)).y(),
              gate.actionButton()->mapTo(&gate, QPoint(0, 0)).y());
    EXPECT_GE(gate.thisRunButton()->width(), gate.thisRunButton()->sizeHint().width()) << "its title shows whole";
    renderBoth(&gate, QStringLiteral("login-gate-create-no-keyring-smallest"));
}

// Opens a new gate for each message and measures it at the smallest window, so no text is left
// over from the case before.
TEST_F(LoginGateScreen, TheMessageLineSitsBelowThePasswordWhateverItSays)
{
    struct Case {
        const char* what;
        std::optional<AccountAuthError::Kind> refusal; // none: the form's own hint
    };
    const Case cases[] = {
        {"hint", std::nullopt},
        {"keyring unreachable", AccountAuthError::Kind::keyringUnreachable},
        {"prompt dismissed", AccountAuthError::Kind::keyringDismissed},
        {"wrong password", AccountAuthError::Kind::badPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoginGateModel::Operations ops = LoginGateModel::Operations::of(*store);
        // The hint case starts no attempt, so the empty refusal is never read here. The reference
        // to c holds because the gate ends with its own loop turn.
        ops.signIn = [&c](const QString&, const QString&, LoginGateModel::Done done) {
            done(std::unexpected(AccountAuthError::of(*c.refusal)));
        };
        LoginGateView gate(ops, clock, [] {});
        gate.resize(gate.minimumSize());
        gate.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
        using F = LoginGateModel::Field;
        if (c.refusal) {
            QTest::keyClicks(gate.input(F::identifier), QStringLiteral("ana@example.org"));
            QTest::keyClicks(gate.input(F::password), QStringLiteral("correct horse"));
            // Starts the attempt through the model, so the result does not depend on where a click
            // would land in the small window.
            ASSERT_TRUE(gate.model().attemptAction());
            clock.advance(LoginGateModel::kAttemptDelayMs);
        }
        // The message may have changed the minimum size, so the window is shrunk again and laid
        // out before measuring.
        gate.resize(gate.minimumSize());
        QCoreApplication::processEvents();
        ASSERT_TRUE(gate.messageLine()->isVisible());
        const QWidget* password = gate.input(F::password);
        const QRect field(password->mapTo(&gate, QPoint(0, 0)), password->size());
        const QRect line(gate.messageLine()->mapTo(&gate, QPoint(0, 0)), gate.messageLine()->size());
        // bottom() is the field's last row, so a line directly below passes: a field at 200 that
        // is 36 high ends at 235, and the line may start at 236.
        EXPECT_GT(line.top(), field.bottom()) << "the message covers the password's bottom edge";
        EXPECT_TRUE(password->parentWidget()->rect().contains(password->geometry())) << "the password is clipped";
        EXPECT_GE(line.height(), gate.messageLine()->heightForWidth(line.width())) << "the whole message shows";
        if (c.refusal == AccountAuthError::Kind::keyringUnreachable)
            renderBoth(&gate, QStringLiteral("login-gate-signin-message-smallest"));
    }
}

using SignInSheet = AccountFixture;

// Uses one sheet to cancel and a second to continue, with a shared counter of dismissals, so the
// second dismissal brings it to 2.
TEST_F(SignInSheet, ContinueSignsInAsTypedAndCancelChangesNothing)
{
    int dismissed = 0;
    {
        // The block ends this sheet before the next is made; the empty address field below then
        // shows that the typed text was not carried over.
        AccountSignInSheet sheet(*store, [&] { ++dismissed; });
        EXPECT_TRUE(sheet.showsSimulatedNotice());
        QTest::keyClicks(sheet.emailField(), QStringLiteral("typed@example.org"));
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(store->isAuthenticated());
    }
    AccountSignInSheet sheet(*store, [&] { ++dismissed; });
    EXPECT_TRUE(sheet.emailField()->text().isEmpty());
    // Two spaces are a deliberate edge case: the name must reach the session untrimmed, and the
    // address may stay empty.
    QTest::keyClicks(sheet.displayNameField(), QStringLiteral("  "));
    renderBoth(&sheet, QStringLiteral("account-sign-in-sheet"));
    QTest::mouseClick(sheet.continueButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 2);
    EXPECT_TRUE(store->isAuthenticated());
    EXPECT_EQ(store->session().displayName, QStringLiteral("  "));

    // The switch is set before the next sheet is built, and that new sheet must show no notice.
    defaults->setBool(QString::fromLatin1(AccountStore::kProviderSwitchKey), true);
    AccountSignInSheet real(*store, {});
    EXPECT_FALSE(real.showsSimulatedNotice());
}

// Builds a project from its index alone, apart from the id and the times. Different divisors mix
// the properties: i = 12 gives "Drone Reel 2", 29.97 fps, 1920 by 1080, 11724 frames and
// favourite.
ProjectCatalogItem sampleProject(int i, const QString& thumbnail)
{
    static const char* names[] = {"Summer Vlog",         "Client Spot — Café",    "Drone Reel",
                                  "Podcast Ep. 12",      "Wedding Edit",          "Product Launch",
                                  "Street Interviews",   "Music Video Rough Cut", "Tutorial Series",
                                  "Documentary Assembly"};
    ProjectCatalogItem p;
    p.id = QUuid::createUuid();
    // The ten names repeat with a number from the second round on: 0 to 9 are plain, 10 to 19 end
    // in 2, 20 to 29 in 3.
    p.name =
        QString::fromUtf8(names[i % 10]) + (i >= 10 ? QStringLiteral(" ") + QString::number(i / 10 + 1) : QString());
    p.filePath = QStringLiteral("/home/editor/Videos/ORYN Projects/%1.orynproj").arg(p.name);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Projects lie seven hours apart, with index 0 the newest. Creation is at least thirty days
    // back, so for the fifty used here it comes before the update.
    p.updatedAtISO8601 = now.addSecs(-qint64(i) * 3600 * 7).toString(Qt::ISODateWithMs);
    p.createdAtISO8601 = now.addDays(-i - 30).toString(Qt::ISODateWithMs);
    // The remainder keeps lengths below 12000 frames; i = 13 gives 12701 and so 701, while i = 0
    // gives an empty project.
    p.durationFrames = (i * 977) % 12000;
    p.frameRate = (i % 3 == 0) ? 29.97 : (i % 3 == 1 ? 25.0 : 60.0);
    p.width = i % 4 == 2 ? 1080 : 1920;
    p.height = i % 4 == 2 ? 1920 : 1080;
    p.colorSpace = i % 5 == 0 ? QStringLiteral("Display P3") : QStringLiteral("Rec.709");
    // Exactly one of local and external is set; client is added on top for 1, 7, 13 and so on.
    p.tags = i % 7 == 3 ? QStringList{QStringLiteral("external")} : QStringList{QStringLiteral("local")};
    if (i % 6 == 1)
        p.tags.append(QStringLiteral("client"));
    p.status.missingMedia = i % 9 == 4;
    p.status.hasProxy = i % 5 == 2;
    p.status.hasRenderCache = i % 8 == 1;
    p.status.archived = i % 11 == 10;
    p.isFavorite = i % 4 == 0;
    // Indexes 0, 3, 6 and so on get the picture. The fifty-project test relies on 0 having one and
    // 1 having none.
    if (i % 3 == 0)
        p.thumbnailPath = thumbnail;
    return p;
}

// Needs no account store: the browser gets its projects through setInputs and reports back through
// callbacks.
class BrowserScreen : public ::testing::Test {
protected:
    void SetUp() override { OrynDesktopLook::install(); }
    FakeScheduler clock;
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
};

// Fills the browser with fifty projects, an error text and a selection, waits for the pictures,
// then searches for something that is not there.
TEST_F(BrowserScreen, FiftyProjectsRenderWithCountsThumbnailsAndErrors)
{
    const QString thumb = dir->filePath(QStringLiteral("thumb.png"));
    QImage picture(640, 360, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the picture is saved. The gradient covers the
        // whole image, which starts out uninitialised.
        QPainter p(&picture);
        QLinearGradient g(0, 0, 640, 360);
        g.setColorAt(0, QColor(40, 90, 140));
        g.setColorAt(1, QColor(200, 120, 60));
        p.fillRect(picture.rect(), g);
    }
    ASSERT_TRUE(picture.save(thumb));
    QList<ProjectCatalogItem> projects;
    for (int i = 0; i < 50; ++i)
        projects.append(sampleProject(i, thumb));

    ProjectBrowserView browser({}, clock);
    browser.resize(1200, 760);
    EXPECT_EQ(browser.contentState(), ProjectBrowserView::ContentState::loading);
    browser.setInputs(projects, projects[2].id, QStringLiteral("Couldn't refresh projects."),
                      QUrl::fromLocalFile(dir->path()));
    EXPECT_EQ(browser.contentState(), ProjectBrowserView::ContentState::list); // at once, no waiting
    EXPECT_TRUE(browser.errorBarVisible());
    EXPECT_TRUE(browser.card(projects[2].id)->isSelected());
    // The thumbnails arrive from the loader, off the GUI thread.
    QDeadlineTimer deadline(600'000); // ends when the loads do; only a fault waits it out
    // Waits for both the loader to be idle and the first card to hold its picture, since the check
    // below reads the card and not the loader.
    while ((browser.thumbnails().isLoading() || !browser.card(projects[0].id)->hasThumbnail())
           && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(browser.card(projects[0].id)->hasThumbnail());
    EXPECT_FALSE(browser.card(projects[1].id)->hasThumbnail());
    renderBoth(&browser, QStringLiteral("project-browser-50"));

    browser.setSearchText(QStringLiteral("zzz no such"));
    // A search without hits is a state of its own, apart from an empty library.
    EXPECT_EQ(browser.contentState(), ProjectBrowserView::ContentState::noMatches);
    renderBoth(&browser, QStringLiteral("project-browser-no-matches"));
    // Clears the filter first, so the next inputs are shown in full again.
    browser.setSearchText(QString());
    browser.setInputs(projects, projects[2].id, QString(), QUrl::fromLocalFile(dir->path()));
    EXPECT_FALSE(browser.errorBarVisible()); // an empty text shows no bar
}

// Pins the moment at which an empty library stops looking as if it were loading: still loading at
// 599 ms, empty at 600.
TEST_F(BrowserScreen, EmptyLibraryShowsPlaceholdersThenTheEmptyState)
{
    ProjectBrowserView browser({}, clock);
    browser.resize(1200, 760);
    browser.setInputs({}, std::nullopt, std::nullopt, QUrl::fromLocalFile(dir->path()));
    EXPECT_EQ(browser.contentState(), ProjectBrowserView::ContentState::loading);
    // Nothing is selected, so there is nothing to open.
    EXPECT_FALSE(browser.toolbarButton(QStringLiteral("Open"))->isEnabled());
    clock.advance(599);
    EXPECT_EQ(browser.contentState(), ProjectBrowserView::ContentState::loading);
    clock.advance(1);
    EXPECT_EQ(browser.contentState(), ProjectBrowserView::ContentState::empty);
    renderBoth(&browser, QStringLiteral("project-browser-empty"));
}

// Follows one card through its gestures. Callbacks append to a list that is cleared between steps,
// so each check sees its own step's calls and their order.
TEST_F(BrowserScreen, CardsReportSelectOpenStarAndConfirmedDelete)
{
    QStringList calls;
    ProjectBrowserView::Callbacks cb;
    cb.onOpenProject = [&](const QUuid&) { calls << QStringLiteral("open"); };
    cb.onToggleFavorite = [&](const QUuid&) { calls << QStringLiteral("star"); };
    cb.onSelectProject = [&](const std::optional<QUuid>&) { calls << QStringLiteral("select"); };
    cb.onDeleteProject = [&](const QUuid&) { calls << QStringLiteral("delete"); };
    cb.onRenameProject = [&](const QUuid&, const QString& name) { calls << QStringLiteral("rename:") + name; };
    ProjectBrowserView browser(cb, clock);
    browser.resize(1200, 760);
    const ProjectCatalogItem project = sampleProject(1, {});
    browser.setInputs({project}, std::nullopt, std::nullopt, {});
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    ProjectCardView* card = browser.card(project.id);
    ASSERT_NE(card, nullptr);

    QTest::mouseClick(card, Qt::LeftButton, {}, card->starRect().center());
    // The list must hold the star alone: a click on it may not select the card as well.
    EXPECT_EQ(calls, QStringList{"star"});
    calls.clear();
    // A simulated double click also sends the presses and releases of single clicks, so select may
    // come more than once. The checks pin the first call, the last call and a single open.
    QTest::mouseDClick(card, Qt::LeftButton, {}, QPoint(20, 60));
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), QStringLiteral("select"));
    EXPECT_EQ(calls.last(), QStringLiteral("open"));
    EXPECT_EQ(calls.count(QStringLiteral("open")), 1);
    EXPECT_TRUE(browser.toolbarButton(QStringLiteral("Open"))->isEnabled());
    calls.clear();

    // Returns without waiting for an answer, so the test can find the box among the card's
    // children and press its buttons.
    card->confirmDelete();
    auto* alert = card->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("This moves the project package to Trash. This action cannot be undone."));
    alert->button(QMessageBox::Cancel)->click();
    EXPECT_TRUE(calls.isEmpty());
    card->confirmDelete();
    // The second request is looked up anew instead of using the pointer to the box already
    // answered.
    alert = card->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation"));
    // The delete button is found by its label, as the user would; Cancel has a standard role to
    // ask for.
    for (QAbstractButton* b : alert->buttons())
        if (b->text() == QStringLiteral("Delete"))
            b->click();
    EXPECT_EQ(calls, QStringList{"delete"});
    calls.clear();

    // Hover drift steps every 0.4 s and rests when the pointer leaves.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // The event is sent by hand, so no real pointer has to move. 800 ms at 400 ms a step then
    // makes frame 2.
    QApplication::sendEvent(card, &enter);
    clock.advance(800);
    EXPECT_EQ(card->hoverFrame(), 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    EXPECT_EQ(card->hoverFrame(), 0);
    // Another 800 ms shows that the drift has stopped, not just been set back to the first frame.
    clock.advance(800);
    EXPECT_EQ(card->hoverFrame(), 0);

    // Rename: the field opens with the name; the callback runs, then the sheet closes.
    browser.showRenameSheet(project);
    RenameProjectSheet* rename = browser.renameSheet();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameField()->text(), project.name);
    renderBoth(rename, QStringLiteral("rename-project-sheet"));
    rename->nameField()->clear();
    QTest::keyClicks(rename->nameField(), QStringLiteral("   "));
    // Blanks alone are no name, and one with a path separator, as below, is refused too.
    EXPECT_FALSE(rename->renameButton()->isEnabled());
    rename->nameField()->clear();
    QTest::keyClicks(rename->nameField(), QStringLiteral("../escape"));
    EXPECT_FALSE(rename->renameButton()->isEnabled());
    rename->nameField()->clear();
    QTest::keyClicks(rename->nameField(), QStringLiteral(" Final Cut"));
    QTest::mouseClick(rename->renameButton(), Qt::LeftButton);
    // The space after the colon is the name's own: the leading blank is passed on untrimmed.
    EXPECT_EQ(calls, QStringList{"rename: Final Cut"});
    // Gives the closing sheet a pass of the event loop before it must be gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.renameSheet(), nullptr);
}

// Checks the sheet's starting values, then changes each field and compares the settings handed
// over on creation.
TEST_F(BrowserScreen, NewProjectSheetHandsOverTheChosenSettings)
{
    std::optional<ProjectCreationSettings> created;
    int cancels = 0;
    NewProjectSheet sheet(
        QUrl::fromLocalFile(dir->path()), [&](const ProjectCreationSettings& s) { created = s; }, [&] { ++cancels; });
    sheet.show();
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("Untitled Project"));
    EXPECT_EQ(sheet.resolutionPicker()->currentText(), QStringLiteral("1920 x 1080"));
    EXPECT_EQ(sheet.frameRatePicker()->currentText(), QStringLiteral("30 fps"));
    EXPECT_EQ(sheet.colorSpacePicker()->currentText(), QStringLiteral("Rec.709"));
    renderBoth(&sheet, QStringLiteral("new-project-sheet"));

    // Takes the place of the folder dialog. An empty answer stands for a cancelled choice and must
    // leave the location as it was.
    sheet.setFolderChooser([] { return std::optional<QUrl>(); });
    sheet.chooseSaveLocation();
    EXPECT_EQ(sheet.form().saveLocation, QUrl::fromLocalFile(dir->path()));
    sheet.setFolderChooser([] { return std::optional<QUrl>(QUrl::fromLocalFile(QStringLiteral("/tmp"))); });
    sheet.chooseSaveLocation();
    EXPECT_EQ(sheet.locationLabel()->text(), QStringLiteral("/tmp"));

    // With the old text selected, typing replaces it instead of adding to it.
    sheet.nameField()->selectAll();
    QTest::keyClicks(sheet.nameField(), QStringLiteral(".hidden"));
    // A leading dot blocks creation, while the leading blanks typed later are accepted and kept.
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    renderBoth(&sheet, QStringLiteral("new-project-sheet-refused-name"));
    sheet.nameField()->selectAll();
    QTest::keyClicks(sheet.nameField(), QStringLiteral("  Spaced"));
    // The third entry is the upright size, 1080 by 1920, as the created settings confirm.
    sheet.resolutionPicker()->setCurrentIndex(2);
    sheet.frameRatePicker()->setCurrentIndex(sheet.frameRatePicker()->findText(QStringLiteral("60 fps")));
    sheet.colorSpacePicker()->setCurrentIndex(1);
    sheet.timelineField()->selectAll();
    // Deletes the selected text; an empty timeline name is allowed and is handed over empty.
    QTest::keyClick(sheet.timelineField(), Qt::Key_Backspace);
    QTest::keyClick(sheet.nameField(), Qt::Key_Return); // the default button
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->name, QStringLiteral("  Spaced"));
    EXPECT_EQ(created->width, 1080);
    EXPECT_EQ(created->height, 1920);
    EXPECT_EQ(created->frameRate, ProjectFrameRate::fps60);
    EXPECT_EQ(created->colorSpace, QStringLiteral("Display P3"));
    EXPECT_EQ(created->saveLocation, QUrl::fromLocalFile(QStringLiteral("/tmp")));
    EXPECT_TRUE(created->startingTimelineName.isEmpty());
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
}

} // namespace
} // namespace oryn
