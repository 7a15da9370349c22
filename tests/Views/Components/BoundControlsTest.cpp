#include "Views/Components/BoundControls.h"
#include "Views/Components/SyncCoalescer.h"

#include <QElapsedTimer>
#include <QMap>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace oryn {
namespace {

/// A minimal observed store: every write notifies, as stores do.
class FakeStore : public QObject {
    Q_OBJECT
public:
    double number = 0;
    int choice = 0;
    bool flag = false;
    QString text;
    int writes = 0;

    template <class T>
    Binding<T> bind(T FakeStore::*field)
    {
        return {[this, field] { return this->*field; },
                [this, field](const T& v) {
                    this->*field = v;
                    ++writes;
                    Q_EMIT changed();
                }};
    }

Q_SIGNALS:
    void changed();
};

TEST(SyncCoalescer, RunsOncePerEventLoopTurn)
{
    QObject owner;
    int runs = 0;
    SyncCoalescer sync(&owner, [&] { ++runs; });
    sync.request();
    sync.request();
    sync.request();
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(SyncCoalescer, FlushAllRunsWaitingSyncsAndThoseTheyAskFor)
{
    QObject owner;
    QStringList log;
    SyncCoalescer second(&owner, [&] { log << QStringLiteral("second"); });
    SyncCoalescer first(&owner, [&] {
        log << QStringLiteral("first");
        second.request();
    });
    first.request();
    SyncCoalescer::flushAll();
    EXPECT_EQ(log.join(u' ').toStdString(), "first second");
    EXPECT_FALSE(first.isPending() || second.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 2) << "nothing runs twice";
}

// Syncs that use up a turn leave the rest of the batch for a later turn, after the
// timers (and window-system events) that became due meanwhile: running the rest in
// the very next batch of posted events would hold those just as long.
TEST(SyncCoalescer, SyncsPastATurnsBudgetLetDueTimersRunFirst)
{
    const auto budget = SyncCoalescer::turnBudget();
    SyncCoalescer::setTurnBudget(SyncCoalescer::kDefaultTurnBudget);
    const auto restore = qScopeGuard([budget] { SyncCoalescer::setTurnBudget(budget); });
    QObject owner;
    QStringList log;
    QTimer due;
    due.setSingleShot(true);
    due.setInterval(0);
    QObject::connect(&due, &QTimer::timeout, [&] { log << QStringLiteral("timer"); });
    SyncCoalescer slow(&owner, [&] {
        log << QStringLiteral("slow");
        due.start();
        // Work that takes longer than a turn's budget of syncs.
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 10) { }
    });
    SyncCoalescer next(&owner, [&] { log << QStringLiteral("next"); });
    SyncCoalescer askedMeanwhile(&owner, [&] { log << QStringLiteral("meanwhile"); });
    slow.request();
    next.request();
    for (int turn = 0; turn < 100 && log.size() < 4; ++turn) {
        QCoreApplication::processEvents();
        if (log == QStringList{QStringLiteral("slow")})
            askedMeanwhile.request(); // waits behind the rest of the batch
    }
    EXPECT_EQ(log.join(u' ').toStdString(), "slow timer next meanwhile");
}

// A sync that waits for the others runs after all of them, those they ask for in
// turn included, and not on the turn the last of them ran: on a later one, after
// that turn's posted events (among them the paint of what they changed), so what
// it changes is drawn on a turn of its own. flushAll() runs it after the others.
TEST(SyncCoalescer, ASyncWaitingForTheOthersRunsOnATurnAfterTheirs)
{
    QObject owner;
    int turn = 0;
    QMap<QString, int> ranOn;
    SyncCoalescer second(&owner, [&] { ranOn[QStringLiteral("second")] = turn; });
    SyncCoalescer first(&owner, [&] {
        ranOn[QStringLiteral("first")] = turn;
        second.request();
    });
    SyncCoalescer last(&owner, [&] { ranOn[QStringLiteral("last")] = turn; });
    last.setWaitsForOthers(true);
    last.request();
    first.request();
    for (; turn < 50 && !ranOn.contains(QStringLiteral("last")); ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(ranOn.contains(QStringLiteral("last")));
    EXPECT_LT(ranOn[QStringLiteral("first")], ranOn[QStringLiteral("second")]);
    EXPECT_GT(ranOn[QStringLiteral("last")], ranOn[QStringLiteral("second")]);
    EXPECT_EQ(last.runCount(), 1);

    QStringList log;
    SyncCoalescer other(&owner, [&] { log << QStringLiteral("other"); });
    SyncCoalescer waiting(&owner, [&] { log << QStringLiteral("waiting"); });
    waiting.setWaitsForOthers(true);
    waiting.request();
    other.request();
    SyncCoalescer::flushAll();
    EXPECT_EQ(log.join(u' ').toStdString(), "other waiting");
    for (int t = 0; t < 20; ++t)
        QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 2) << "nothing runs twice";
}

// Views that keep asking for syncs on every turn hold a waiting sync back a few
// turns, not for ever.
TEST(SyncCoalescer, ASyncWaitingForTheOthersRunsAtLastWhileTheyKeepAsking)
{
    QObject owner;
    std::function<void()> again;
    SyncCoalescer busy(&owner, [&] { again(); });
    again = [&] { busy.request(); };
    bool ran = false;
    SyncCoalescer last(&owner, [&] { ran = true; });
    last.setWaitsForOthers(true);
    busy.request();
    last.request();
    int turns = 0;
    for (; turns < 100 && !ran; ++turns)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_LE(turns, 20);
    again = [] {};
    for (int t = 0; t < 5; ++t)
        QCoreApplication::processEvents();
}

// Deferred syncs let the turn that deferred them, and the turn after it, pass
// before they run (what the deferring turn asked to paint is painted on the next);
// syncs asked for after the deferral run as usual, and flushAll() runs both.
TEST(SyncCoalescer, DeferredSyncsRunAfterTheNextTurn)
{
    QObject owner;
    int runs = 0;
    SyncCoalescer sync(&owner, [&] { ++runs; });
    sync.request();
    SyncCoalescer::deferWaiting();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    for (int turn = 0; turn < 20 && runs == 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    int laterRuns = 0;
    SyncCoalescer later(&owner, [&] { ++laterRuns; });
    sync.request();
    SyncCoalescer::deferWaiting();
    later.request();
    QCoreApplication::processEvents();
    EXPECT_EQ(laterRuns, 1) << "only the syncs waiting then are deferred";
    EXPECT_EQ(runs, 1);
    SyncCoalescer::flushAll();
    EXPECT_EQ(runs, 2);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2) << "nothing runs twice";
}

TEST(BoundSlider, WritesOncePerUserChangeAndDoesNotEcho)
{
    FakeStore store;
    BoundSlider slider(store.bind(&FakeStore::number), -100, 100);
    SyncCoalescer sync(&slider, [&] { slider.sync(); });
    sync.observe(&store, &FakeStore::changed);
    slider.resize(200, 20);

    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.number, 100);
    QCoreApplication::processEvents(); // the store's change syncs back into the slider
    EXPECT_EQ(store.writes, 1);

    // A change made by the store moves the slider without a write.
    store.number = -50;
    Q_EMIT store.changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.value(), slider.positionOf(-50));
    EXPECT_EQ(store.writes, 1);
}

TEST(BoundPickers, SegmentAndMenuWriteTheirIndexOnce)
{
    FakeStore store;
    BoundSegmentedPicker segments(store.bind(&FakeStore::choice), {QStringLiteral("A"), QStringLiteral("B")});
    QTest::mouseClick(segments.segment(1), Qt::LeftButton);
    EXPECT_EQ(store.choice, 1);
    EXPECT_EQ(store.writes, 1);
    segments.sync();
    EXPECT_EQ(store.writes, 1);

    BoundMenuPicker menu(store.bind(&FakeStore::choice),
                         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    EXPECT_EQ(menu.currentIndex(), 1);
    menu.setCurrentIndex(2); // as the user's choice in the pop-up does
    EXPECT_EQ(store.choice, 2);
    EXPECT_EQ(store.writes, 2);
    store.choice = 0;
    menu.sync();
    EXPECT_EQ(menu.currentIndex(), 0);
    EXPECT_EQ(store.writes, 2);
}

TEST(BoundStepperAndToggle, WriteOnUserInputOnly)
{
    FakeStore store;
    BoundStepper stepper(store.bind(&FakeStore::number), 0, 10, 0.5, 1);
    QTest::keyClick(&stepper, Qt::Key_Up);
    EXPECT_EQ(store.number, 0.5);
    EXPECT_EQ(store.writes, 1);
    store.number = 7;
    stepper.sync();
    EXPECT_EQ(stepper.value(), 7);
    EXPECT_EQ(store.writes, 1);

    BoundToggle toggle(store.bind(&FakeStore::flag), QStringLiteral("Loop"));
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(4, toggle.height() / 2));
    EXPECT_TRUE(store.flag);
    EXPECT_EQ(store.writes, 2);
    store.flag = false;
    toggle.sync();
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(store.writes, 2);
}

TEST(CommitLineEdit, CommitsOnReturnAndFocusLossNotPerKeystroke)
{
    FakeStore store;
    store.text = QStringLiteral("Old");
    QWidget window;
    auto* field = new CommitLineEdit(store.bind(&FakeStore::text), &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("New"));
    EXPECT_EQ(store.writes, 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(store.text, QStringLiteral("New"));
    EXPECT_EQ(store.writes, 1);
    QTest::keyClick(field, Qt::Key_Return); // nothing changed: no second write
    EXPECT_EQ(store.writes, 1);

    QTest::keyClicks(field, QStringLiteral("er"));
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.text, QStringLiteral("Newer"));
    EXPECT_EQ(store.writes, 2);

    // Escape restores the bound text without writing.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("xyz"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("Newer"));
    EXPECT_EQ(store.writes, 2);
}

} // namespace
} // namespace oryn

#include "BoundControlsTest.moc"
