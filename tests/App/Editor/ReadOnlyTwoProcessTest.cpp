// Two editors on one project, in two processes of their own: the one that opened
// second is read-only and leaves nothing behind, not even a recovery offer; and a
// writer killed at any moment leaves an offer that says what Restore gives.

#include "App/Editor/ReadOnlyFixture.h"

#include <QCoreApplication>

#include <cstdio>

using namespace oryn;
using namespace oryn::test;

namespace {

/// Helper modes: each runs only in a child started with its role in the environment.
class TwoProcessChild : public ReadOnlyTest { };

TEST_F(TwoProcessChild, Writer)
{
    if (!isRole("writer"))
        GTEST_SKIP() << "helper mode of the two-process tests";
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    sayToParent("open");
    heardFromParent();
    m_session.reset();
    settle();
    sayToParent("closed");
}

TEST_F(TwoProcessChild, Reader)
{
    if (!isRole("reader"))
        GTEST_SKIP() << "helper mode of the two-process tests";
    EditorSession& session = openSession();
    ASSERT_TRUE(session.readOnlyReason());
    deleteFirstClip(session);
    EXPECT_FALSE(session.saveProject());
    m_clock.advance(EditorSession::kAutoSaveDelayMs + EditorSession::kMixerRecoveryDelayMs);
    settle();
    ASSERT_TRUE(session.changesLostByClosing()) << "quitting this window asks";
    m_session.reset();
    settle();
    sayToParent("closed");
}

/// Edits, saving now and then, and waits for a word from the parent after each
/// step: the parent kills it there, or while it works on the next step.
TEST_F(TwoProcessChild, EditsUntilKilled)
{
    if (!isRole("editor"))
        GTEST_SKIP() << "helper mode of the two-process tests";
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    EditorStore& store = session.store();
    for (int step = 1;; ++step) {
        // Both timelines change, the second one last on odd steps.
        const QStringList order = step % 2 ? QStringList{QStringLiteral("T1"), QStringLiteral("T2")}
                                           : QStringList{QStringLiteral("T2"), QStringLiteral("T1")};
        for (const QString& id : order) {
            store.setSelectedTimelineID(id);
            const Timeline before = *store.currentTimeline();
            Timeline after = before;
            after.primaryStoryline.append(clip(QStringLiteral("%1-%2").arg(id).arg(step), after.durationFrames, 30));
            after.durationFrames += 30;
            store.execute(snapshot(QStringLiteral("Add"), before, after));
        }
        if (step == 2)
            session.saveProject();
        settle();
        sayToParent(QByteArray("step ") + QByteArray::number(step));
        if (heardFromParent().isEmpty())
            return;
    }
}

class RecoveryOfferTrue : public ReadOnlyTest { };

} // namespace

TEST_F(RecoveryOfferTrue, AWriterKilledAtAnyMomentIsOfferedExactlyWhatRestoreGives)
{
    // Killed after its last step was written, or while it was making the next:
    // whatever the moment, the offer describes what Restore gives, exactly.
    struct Moment {
        int steps;
        bool whileWorking;
    };
    for (const Moment moment : {Moment{1, false}, Moment{3, false}, Moment{4, true}, Moment{6, false}}) {
        SCOPED_TRACE(moment.steps);
        m_session.reset();
        settle();
        for (const QString& folder : {QStringLiteral("data"), QStringLiteral("undo")})
            QDir(m_dir->path() + u'/' + folder).removeRecursively();
        writePackage(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30)}),
                              timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})}));
        ASSERT_NO_FATAL_FAILURE(killEditorAfter(moment.steps, moment.whileWorking));

        EditorSession& session = reopen(false);
        session.waitForBackgroundWork();
        const auto offer = session.pendingRecovery();
        if (moment.steps != 2) {
            ASSERT_TRUE(offer) << "steps after the last save are offered";
        }
        if (!offer)
            continue;
        const Timeline offered = offer->timeline;
        session.restoreRecoverySnapshot(*offer);
        const auto restored = session.store().currentTimeline();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->primaryStoryline.size(), offered.primaryStoryline.size())
            << "the offer's clip count is what Restore shows";
        EXPECT_EQ(*restored, offered);
        if (!moment.whileWorking) {
            // Each step added a clip to both timelines: one clip each to begin with.
            EXPECT_EQ(restored->primaryStoryline.size(), 1 + moment.steps);
        }
    }
}

TEST_F(RecoveryOfferTrue, AnOfferWhoseLastStepIsInsideACompoundClipDescribesTheTimelineRestoreShows)
{
    // The journal holds the main timeline at 6 clips, then a compound clip's
    // timeline at 5: Restore puts back both and shows the main timeline.
    const auto clips = [](const QString& prefix, int count) {
        QList<Clip> list;
        for (int i = 0; i < count; ++i)
            list.append(clip(prefix + QString::number(i), qint64(i) * 30, 30));
        return list;
    };
    Project saved = project({timeline(QStringLiteral("T1"), clips(QStringLiteral("a"), 5))});
    saved.compoundTimelines =
        QMap<QString, Timeline>{{QStringLiteral("cmp"), timeline(QStringLiteral("C"), clips(QStringLiteral("c"), 4))}};
    writePackage(saved);
    CrashSafeUndoLog::appendStep(saved.id, QStringLiteral("T1"),
                                 timeline(QStringLiteral("T1"), clips(QStringLiteral("a"), 6)));
    CrashSafeUndoLog::appendStep(saved.id, QStringLiteral("cmp"),
                                 timeline(QStringLiteral("C"), clips(QStringLiteral("c"), 5)));
    CrashSafeUndoLog::flush();

    EditorSession& session = openSession();
    const auto offer = session.pendingRecovery();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->timeline.primaryStoryline.size(), 6) << "the banner counts the timeline Restore shows";
    session.restoreRecoverySnapshot(*offer);
    ASSERT_EQ(session.store().currentTimeline()->id, QStringLiteral("T1"));
    EXPECT_EQ(*session.store().currentTimeline(), offer->timeline);
    EXPECT_EQ(session.store().project()->compoundTimelines->value(QStringLiteral("cmp")).primaryStoryline.size(), 5);
}

TEST_F(RecoveryOfferTrue, ACopyOfThePackageIsNotOfferedTheOriginalsRecovery)
{
    // A copied package keeps the project's id, and so its recovery folder and journal.
    writePackage(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30)}),
                          timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})}));
    ASSERT_NO_FATAL_FAILURE(killEditorAfter(3));

    const QString copy = m_dir->path() + QStringLiteral("/Film copy.orynproj");
    ASSERT_TRUE(QDir().mkpath(copy));
    ASSERT_TRUE(QFile::copy(documentPath(), copy + QStringLiteral("/nle_project.json")));
    m_session.reset();
    useFolder(m_dir->path());
    EXPECT_FALSE(openSession(copy).pendingRecovery()) << "the original's edits are not the copy's";
    m_session.reset();
    settle();

    EditorSession& original = reopen(false);
    ASSERT_TRUE(original.pendingRecovery()) << "they stay the original's to offer";
    EXPECT_EQ(original.pendingRecovery()->timeline.primaryStoryline.size(), 4);
}
