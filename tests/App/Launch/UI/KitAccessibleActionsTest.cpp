// An assistive technology drives the kit's controls through their accessible
// actions and values, as a screen reader's client does over the bus: each must do
// what a click or a drag does.

#include "App/Launch/UI/LaunchWidgets.h"
#include "App/Launch/UI/LoginGateView.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Ten minutes, spent in full only when a click never comes, since the wait returns at the signal.
constexpr int kWaitMs = 600'000;

// Qt keeps ownership of the returned interface, so callers must not delete it. It is null when Qt
// has none for the widget, which press and setValue both assert against.
QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

/// Presses the control through its accessible Press action (Toggle on a
/// checkable one, as the bus names it there) and waits for the click that an
/// animated press ends in.
void press(QWidget* widget)
{
    // Null for a widget that is no button, such as ClickArea; that one is driven by Press.
    auto* checkable = qobject_cast<QAbstractButton*>(widget);
    const QString action = checkable && checkable->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                                                 : QAccessibleActionInterface::pressAction();
    QAccessibleInterface* iface = accessible(widget);
    // A failed ASSERT leaves this helper, not the calling test, which runs on to its own checks.
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    // doAction returns nothing, so a missing action has to be caught by name beforehand.
    ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(u',').toStdString();
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // Toggle changes a checkable button at once; Press clicks after its animation.
    if (!button || button->isCheckable()) {
        // A widget that is no button comes through here too. It has no clicked signal to wait for,
        // so the caller checks the effect itself.
        actions->doAction(action);
        return;
    }
    // The spy has to exist before the action: a click sent inside doAction would otherwise be
    // missed, and the wait below would run out.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    actions->doAction(action);
    if (clicked.isEmpty()) {
        ASSERT_TRUE(clicked.wait(kWaitMs)) << "the press never clicked";
    }
}

// Writes through the accessible value interface, in whatever unit the widget exposes there. For
// the slider that is a position, not the bound number.
void setValue(QWidget* widget, double value)
{
    QAccessibleInterface* iface = accessible(widget);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->valueInterface(), nullptr);
    iface->valueInterface()->setCurrentValue(value);
}

// Gives each test its own account store over in-memory secrets and a defaults file in a temporary
// folder. The store is handed plain pointers to the other members, so it is declared last and
// therefore destroyed first.
class KitAccessibleActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynDesktopLook::install();
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = defaults.get();
        deps.http = &http;
        deps.hashCost = PasswordHash::Cost::minimal;
        store = std::make_unique<AccountStore>(deps);
    }
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults;
    InMemorySecretStore secrets;
    HttpClient http;
    // Stands still until a test calls advance, so delays cost no real time.
    FakeScheduler clock;
    std::unique_ptr<AccountStore> store;
};

// Drives the gate through accessibility alone, apart from the typing: create, cancel, try again,
// be refused, then go on for this run.
TEST_F(KitAccessibleActions, TheGatesFilledButtonsActWhenPressedThroughAccessibility)
{
    // Keeps the attempt's callback, so the attempt stays open until the test answers it.
    LoginGateModel::Done held;
    int creations = 0;
    int cancels = 0;
    LoginGateModel::Operations ops = LoginGateModel::Operations::of(*store);
    // Two operations are replaced; the rest still reach the real store, which is why it can end up
    // authenticated below.
    ops.createAccount = [&](const QString&, const QString&, const QString&, LoginGateModel::Done done) {
        ++creations;
        held = std::move(done);
    };
    ops.cancel = [&] { ++cancels; };
    int authenticated = 0;
    LoginGateView gate(ops, clock, [&] { ++authenticated; });
    gate.resize(1200, 760);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    using F = LoginGateModel::Field;
    press(gate.tab(LoginGateModel::Mode::create));
    ASSERT_EQ(gate.model().mode(), LoginGateModel::Mode::create);
    QTest::keyClicks(gate.input(F::username), QStringLiteral("ana_1"));
    QTest::keyClicks(gate.input(F::email), QStringLiteral("ana@example.org"));
    QTest::keyClicks(gate.input(F::newPassword), QStringLiteral("correct horse"));

    EXPECT_EQ(accessible(gate.actionButton())->text(QAccessible::Name), QStringLiteral("Create Account"));
    press(gate.actionButton());
    // The press starts the attempt, and the operation is due after this delay on the fake clock.
    clock.advance(LoginGateModel::kAttemptDelayMs);
    EXPECT_EQ(creations, 1);
    // The first attempt is still unanswered, so the gate has to offer a way out of it.
    ASSERT_TRUE(gate.cancelButton()->isVisible());
    press(gate.cancelButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(gate.model().busy());

    // Refused for want of a keyring: going on for this run is pressed the same way.
    press(gate.actionButton());
    clock.advance(LoginGateModel::kAttemptDelayMs);
    // The second attempt has put its own callback into held, so the refusal below answers this one
    // and not the cancelled one.
    ASSERT_EQ(creations, 2);
    held(std::unexpected(AccountAuthError::of(AccountAuthError::Kind::keyringUnreachable)));
    ASSERT_TRUE(gate.thisRunButton()->isVisible());
    press(gate.thisRunButton());
    EXPECT_EQ(authenticated, 1);
    EXPECT_TRUE(store->isAuthenticated());
}

// Presses or sets one control of each kind and checks the counter or bound variable behind it. The
// starting values differ from the expected ones, so an action without effect shows.
TEST_F(KitAccessibleActions, EveryKitControlDoesWhatItsActionOrValueSays)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    int areaClicks = 0;
    auto* area = new ClickArea([&] { ++areaClicks; }, &host);
    new QLabel(QStringLiteral("Open Recent"), area);
    column->addWidget(area);
    int prominentClicks = 0;
    QPushButton* prominent = PanelKit::prominentButton(QStringLiteral("Apply"), &host);
    QObject::connect(prominent, &QPushButton::clicked, [&] { ++prominentClicks; });
    column->addWidget(prominent);
    int filledClicks = 0;
    auto* filled = new FilledButton(QStringLiteral("Continue"), Qt::blue, &host);
    QObject::connect(filled, &QAbstractButton::clicked, [&] { ++filledClicks; });
    column->addWidget(filled);
    bool toggled = false;
    auto* toggle = new BoundToggle(Binding<bool>::to(toggled), QStringLiteral("Loop"), &host);
    column->addWidget(toggle);
    int segment = 0;
    auto* picker = new BoundSegmentedPicker(
        Binding<int>::to(segment), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, &host);
    column->addWidget(picker);
    double level = 0;
    auto* slider = new BoundSlider(Binding<double>::to(level), 0, 10, &host);
    column->addWidget(slider);
    double amount = 1;
    auto* stepper = new BoundStepper(Binding<double>::to(amount), 0, 100, 1, 0, &host);
    column->addWidget(stepper);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    EXPECT_EQ(accessible(area)->role(), QAccessible::Button);
    // The area has no text of its own; the name comes from the label inside it.
    EXPECT_EQ(accessible(area)->text(QAccessible::Name), QStringLiteral("Open Recent"));
    press(area);
    EXPECT_EQ(areaClicks, 1);
    press(prominent);
    EXPECT_EQ(prominentClicks, 1);
    press(filled);
    EXPECT_EQ(filledClicks, 1);
    press(toggle);
    EXPECT_TRUE(toggled);
    // Segments count from zero, so 2 is "Three".
    press(picker->segment(2));
    EXPECT_EQ(segment, 2);
    // The slider takes a position, so 7.5 on its 0 to 10 range is converted first and must come
    // back as 7.5. The stepper below takes the number itself.
    setValue(slider, slider->positionOf(7.5));
    EXPECT_DOUBLE_EQ(level, 7.5);
    setValue(stepper, 42);
    EXPECT_DOUBLE_EQ(amount, 42);
}

} // namespace
} // namespace oryn
