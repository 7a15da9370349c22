#include "Core/Store/Collaboration/ReviewCommentStore.h"
#include "Core/Store/Collaboration/ReviewCommentSync.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/ReviewServiceStandin.h"

#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

const QString kProject = QStringLiteral("project-1");

class ReviewSync : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // listening server.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // One reviewer: a store and the sync working on it. The sync is given a reference to the
    // store, so it is declared second and therefore destroyed first.
    struct Peer {
        std::unique_ptr<ReviewCommentStore> store;
        std::unique_ptr<ReviewCommentSync> sync;
    };

    // Builds a reviewer with its own store on the common project. Two calls give two separate
    // editors whose comments meet only at the service. Without a token source the sync gets an
    // empty one.
    Peer peer(AccessTokenSource tokens = {})
    {
        Peer p;
        p.store = std::make_unique<ReviewCommentStore>(QString(), kProject);
        // The address comes from a callback that captures the fixture, so a peer must not outlive
        // the test.
        p.sync = std::make_unique<ReviewCommentSync>(*p.store, http, clock, std::move(tokens),
                                                     [this] { return server.url(QStringLiteral("/")); });
        // Lets a send be repeated after a server error: two 503 answers and then a success fit
        // inside one round.
        p.sync->caller().setServerErrorRetries(2, 0);
        return p;
    }

    /// One round of `p`'s sync, waited for on its own signal (bounded, never slept).
    static void round(Peer& p)
    {
        QEventLoop loop;
        // Remembers a finish that arrives before the loop runs. quit() on a loop that is not yet
        // running has no effect, so exec() would then wait for the timer.
        bool finished = false;
        const auto connection = QObject::connect(p.sync.get(), &ReviewCommentSync::roundFinished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        p.sync->syncNow();
        // Bounds the wait at 30 s. The loop is the timer's context, so the timer cannot fire on a
        // loop that is already gone.
        QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
        if (!finished)
            loop.exec();
        QObject::disconnect(connection);
        // This leaves round() only; the calling test goes on, and its own checks still run.
        ASSERT_TRUE(finished) << "the round never finished";
    }

    LoopbackHttpServer server;
    ReviewServiceStandin standin{server, {}};
    HttpClient http;
    FakeScheduler clock;
};

TEST_F(ReviewSync, ChangesReachTheServiceInOrderAndComeBackConfirmed)
{
    Peer a = peer();
    const QString id = a.store->addComment(12, QStringLiteral("00:00:00:12"), QStringLiteral("Too dark"),
                                           ReviewCommentPriority::high, QStringLiteral("T1"));
    a.store->addReply(id, QStringLiteral("Lifted"), QStringLiteral("Ben"));
    a.store->resolve(id);
    // All three changes go out in one round. Each applied change raises the revision by one:
    // create 1, reply 2, resolve 3.
    round(a);
    EXPECT_TRUE(a.store->pending().isEmpty());
    EXPECT_EQ(a.store->syncStatus(), QString());
    const auto served = standin.comments(kProject);
    ASSERT_EQ(served.size(), 1);
    EXPECT_TRUE(served[0].isResolved);
    ASSERT_EQ(served[0].replies.size(), 1);
    EXPECT_EQ(served[0].revision, 3);
    EXPECT_EQ(a.store->comment(id)->revision, 3);

    // A second reviewer with an empty store gets the same comment by fetching alone.
    Peer b = peer();
    round(b);
    ASSERT_EQ(b.store->comments().size(), 1);
    EXPECT_EQ(b.store->comments()[0], served[0]);
}

TEST_F(ReviewSync, AnExpiredTokenIsRefreshedOnceAndTheChangeSent)
{
    int forced = 0;
    standin.setIntercept([](const LoopbackRequest& r) -> std::optional<LoopbackResponse> {
        if (r.header("Authorization") != "Bearer fresh")
            return LoopbackResponse::json(401, R"({"ok":false})");
        return std::nullopt;
    });
    // The fresh token is given only when asked for with force, so the change can arrive only
    // through a forced refresh.
    Peer a = peer([&](bool force, std::function<void(std::optional<QString>)> done) {
        forced += force ? 1 : 0;
        done(force ? QStringLiteral("fresh") : QStringLiteral("stale"));
    });
    a.store->addComment(1, {}, QStringLiteral("x"), ReviewCommentPriority::normal, {});
    round(a);
    EXPECT_TRUE(a.store->pending().isEmpty());
    EXPECT_EQ(standin.comments(kProject).size(), 1);
    EXPECT_GE(forced, 1);

    // A refused refresh is said plainly and keeps the change queued.
    Peer b = peer([](bool, std::function<void(std::optional<QString>)> done) { done(QStringLiteral("stale")); });
    b.store->addComment(2, {}, QStringLiteral("y"), ReviewCommentPriority::normal, {});
    round(b);
    EXPECT_EQ(b.store->pending().size(), 1);
    EXPECT_TRUE(b.store->syncStatus().startsWith(QStringLiteral("The review service did not accept your sign-in.")));
}

TEST_F(ReviewSync, AStaleEditBecomesAConflictAndNeverOverwritesTheirs)
{
    Peer a = peer();
    Peer b = peer();
    const QString id = a.store->addComment(5, {}, QStringLiteral("original"), ReviewCommentPriority::normal, {});
    round(a);
    round(b);
    // Both sides hold revision 1 here. This edit moves the service to 2, so b's edit, still based
    // on 1, is refused, which gives the local and remote versions checked below.
    a.store->editText(id, QStringLiteral("theirs"));
    round(a);
    b.store->editText(id, QStringLiteral("mine"));
    round(b);
    EXPECT_EQ(standin.comments(kProject)[0].text, QStringLiteral("theirs"));
    // b's store takes over the service's text, and the losing edit lives on in the conflict entry.
    EXPECT_EQ(b.store->comment(id)->text, QStringLiteral("theirs"));
    ASSERT_EQ(b.store->conflicts().size(), 1);
    // A copy, because applying the change again empties the list it came from.
    const ReviewCommentConflict conflict = b.store->conflicts()[0];
    EXPECT_EQ(conflict.mine.text, QStringLiteral("mine"));
    EXPECT_EQ(conflict.event.conflictType, QStringLiteral("edit"));
    EXPECT_EQ(conflict.event.localVersion, QStringLiteral("1"));
    EXPECT_EQ(conflict.event.remoteVersion, QStringLiteral("2"));

    // "Apply mine again" sends it on their revision; "Keep theirs" only dismisses.
    ASSERT_TRUE(b.store->applyMineAgain(conflict.event.id));
    round(b);
    EXPECT_TRUE(b.store->conflicts().isEmpty());
    EXPECT_EQ(standin.comments(kProject)[0].text, QStringLiteral("mine"));

    // a last synced before b's edit was applied again, so this resolve rests on an old revision
    // and conflicts in turn.
    a.store->resolve(id);
    round(a);
    EXPECT_EQ(a.store->conflicts().size(), 1);
    a.store->keepTheirs(a.store->conflicts()[0].event.id);
    EXPECT_TRUE(a.store->conflicts().isEmpty());
    // Keeping theirs drops the resolve: the comment stays open at the service, and a shows the
    // text it fetched.
    EXPECT_FALSE(standin.comments(kProject)[0].isResolved);
    EXPECT_EQ(a.store->comment(id)->text, QStringLiteral("mine"));
}

TEST_F(ReviewSync, AReplyToACommentDeletedElsewhereIsShownAsLost)
{
    Peer a = peer();
    Peer b = peer();
    const QString id = a.store->addComment(5, {}, QStringLiteral("x"), ReviewCommentPriority::normal, {});
    round(a);
    round(b);
    a.store->remove(id);
    round(a);
    EXPECT_TRUE(standin.comments(kProject).isEmpty());
    // b has not synced since the removal and still shows the comment, so the reply is taken
    // locally and refused by the service.
    b.store->addReply(id, QStringLiteral("late"), QStringLiteral("Ben"));
    round(b);
    ASSERT_EQ(b.store->conflicts().size(), 1);
    // With the comment gone there is no version of theirs to show and nothing to put the reply on,
    // so applying it again returns false.
    EXPECT_FALSE(b.store->conflicts()[0].theirs);
    EXPECT_EQ(b.store->conflicts()[0].event.remoteVersion, QStringLiteral("deleted"));
    EXPECT_FALSE(b.store->applyMineAgain(b.store->conflicts()[0].event.id));
    EXPECT_TRUE(b.store->comments().isEmpty());
}

TEST_F(ReviewSync, AServerErrorIsSentAgainAndSucceeds)
{
    int failures = 0;
    standin.setIntercept([&](const LoopbackRequest& r) -> std::optional<LoopbackResponse> {
        // Only the first two posts fail; other requests are answered normally, and the third
        // attempt goes through.
        if (r.method == "POST" && failures < 2) {
            ++failures;
            return LoopbackResponse::json(503, R"({"ok":false})");
        }
        return std::nullopt;
    });
    Peer a = peer();
    a.store->addComment(1, {}, QStringLiteral("x"), ReviewCommentPriority::normal, {});
    round(a);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(a.store->pending().isEmpty());
    // One comment, not three: the intercept answered the failed attempts itself, so they never
    // became comments.
    EXPECT_EQ(standin.comments(kProject).size(), 1);
}

TEST_F(ReviewSync, OfflineChangesWaitAndReplayInOrder)
{
    // Captured by reference, so clearing it later brings the service back without a new intercept.
    bool offline = true;
    standin.setIntercept([&](const LoopbackRequest&) -> std::optional<LoopbackResponse> {
        if (!offline)
            return std::nullopt;
        // The connection is dropped without an answer, unlike the server error case, where a
        // status comes back.
        LoopbackResponse drop;
        drop.behaviour = LoopbackResponse::Behaviour::drop;
        return drop;
    });
    Peer a = peer();
    const QString id = a.store->addComment(3, {}, QStringLiteral("one"), ReviewCommentPriority::normal, {});
    a.store->addReply(id, QStringLiteral("r1"), QStringLiteral("Ana"));
    a.store->editText(id, QStringLiteral("two"));
    a.store->resolve(id);
    round(a);
    // Create, reply, edit and resolve stay queued as four separate entries, and the status text
    // counts them. The local store shows the edit although nothing was sent.
    EXPECT_EQ(a.store->pending().size(), 4);
    EXPECT_TRUE(a.store->syncStatus().endsWith(QStringLiteral("4 changes are waiting to be sent.")));
    EXPECT_EQ(a.store->comment(id)->text, QStringLiteral("two"));
    offline = false;
    round(a);
    EXPECT_TRUE(a.store->pending().isEmpty());
    // Sent in order, a reviewer's own queued changes must not conflict with each other, though all
    // four were made before the service knew the comment.
    EXPECT_TRUE(a.store->conflicts().isEmpty());
    const auto served = standin.comments(kProject);
    ASSERT_EQ(served.size(), 1);
    EXPECT_EQ(served[0].text, QStringLiteral("two"));
    EXPECT_TRUE(served[0].isResolved);
    EXPECT_EQ(served[0].replies.size(), 1);
}

TEST_F(ReviewSync, ASilentServiceTimesOutAndKeepsTheChange)
{
    standin.setIntercept([](const LoopbackRequest&) -> std::optional<LoopbackResponse> {
        LoopbackResponse stall;
        stall.behaviour = LoopbackResponse::Behaviour::stall;
        return stall;
    });
    Peer a = peer();
    // Ends the wait long before the 30 s bound in round(), so it is the sync's timeout that
    // finishes the round.
    a.sync->setTimeoutMs(300);
    a.store->addComment(1, {}, QStringLiteral("x"), ReviewCommentPriority::normal, {});
    round(a);
    EXPECT_EQ(a.store->pending().size(), 1);
    EXPECT_TRUE(a.store->syncStatus().startsWith(QStringLiteral("The review service did not answer in time.")));
}

TEST_F(ReviewSync, HostileRepliesAreRefusedWithAPlainMessage)
{
    struct Case {
        const char* name;
        LoopbackResponse reply;
        const char* message;
    };
    // Well-formed JSON of just over 5 MiB, so size alone is the reason to refuse it.
    const QByteArray huge = "{\"version\":1,\"comments\":[],\"pad\":\"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}";
    const QByteArray markup = R"({"version":1,"comments":[{"id":"C","frame":"<b>1</b>"}]})";
    // The bytes 0xFF and 0xFE never occur in UTF-8. They stand beside an acceptable version and
    // comment list, and the reply is still refused as a whole.
    const QByteArray invalidUtf8 = "{\"version\":1,\"comments\":[],\"x\":\"\xff\xfe\"}";
    const Case cases[] = {
        {"huge", LoopbackResponse::json(200, huge), "The review service sent a reply that is too large."},
        {"wrong types", LoopbackResponse::json(200, R"({"version":"7","comments":{}})"),
         "The review service sent a reply this editor cannot read."},
        {"markup where a number belongs", LoopbackResponse::json(200, markup),
         "The review service sent a reply this editor cannot read."},
        {"invalid UTF-8", LoopbackResponse::json(200, invalidUtf8),
         "The review service sent a reply this editor cannot read."},
        {"html page", LoopbackResponse::json(200, "<html><body>oops</body></html>"),
         "The review service sent a reply this editor cannot read."},
        {"negative version", LoopbackResponse::json(200, R"({"version":-4,"comments":[]})"),
         "The review service sent a reply this editor cannot read."},
    };
    for (const Case& c : cases) {
        standin.setIntercept([&](const LoopbackRequest&) -> std::optional<LoopbackResponse> { return c.reply; });
        // A fresh peer for each case, so an empty list and version 0 show that nothing of the
        // reply was taken in.
        Peer a = peer();
        round(a);
        EXPECT_EQ(a.store->syncStatus(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_TRUE(a.store->comments().isEmpty()) << c.name;
        EXPECT_EQ(a.store->syncedVersion(), 0) << c.name;
    }
}

TEST_F(ReviewSync, MarkupInACommentIsKeptAsText)
{
    Peer a = peer();
    a.store->addComment(1, {}, QStringLiteral("<img src=x onerror=alert(1)>"), ReviewCommentPriority::normal, {});
    round(a);
    Peer b = peer();
    round(b);
    ASSERT_EQ(b.store->comments().size(), 1);
    // The text comes back character for character, neither escaped nor stripped.
    EXPECT_EQ(b.store->comments()[0].text, QStringLiteral("<img src=x onerror=alert(1)>"));
}

TEST_F(ReviewSync, ItPollsEveryTenSecondsOnceStarted)
{
    Peer a = peer();
    Peer b = peer();
    b.store->addComment(1, {}, QStringLiteral("from b"), ReviewCommentPriority::normal, {});
    round(b);
    a.sync->start();
    round(a); // the start's round, or the one after it
    ASSERT_EQ(a.store->comments().size(), 1);
    b.store->addComment(2, {}, QStringLiteral("later"), ReviewCommentPriority::normal, {});
    round(b);
    // The fake clock has not moved, so a has not polled and does not know the later comment.
    EXPECT_EQ(a.store->comments().size(), 1);
    // round() would call syncNow() itself and prove nothing about polling, so the wait is set up
    // by hand and only the clock is advanced.
    QEventLoop loop;
    QObject::connect(a.sync.get(), &ReviewCommentSync::roundFinished, &loop, &QEventLoop::quit);
    clock.advance(ReviewCommentSync::kPollIntervalMs);
    // If no poll comes, this ends the loop after 30 s and the count below stays at 1.
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(a.store->comments().size(), 2);
}

// Two reviewers make 200 random changes to shared comments, syncing at random
// moments. At the end every reply the service acknowledged is on it, and every
// edit that did not win was shown to its author as a conflict.
TEST_F(ReviewSync, RandomInterleavingsLoseNoAcknowledgedReplyAndHideNoLosingEdit)
{
    // Both totals run over the two seeds together, so the closing checks do not demand a conflict
    // from each seed.
    qsizetype acknowledged = 0;
    qsizetype conflicts = 0;
    for (quint32 seed : {7u, 1234u}) {
        standin.setIntercept({});
        const QString project = QStringLiteral("prop-%1").arg(seed);
        QRandomGenerator random(seed);
        struct Side {
            std::unique_ptr<ReviewCommentStore> store;
            std::unique_ptr<ReviewCommentSync> sync;
            QSet<QString> acknowledgedReplies;
            QHash<QString, QString> editTexts; // change id -> text
        };
        Side sides[2];
        for (Side& s : sides) {
            s.store = std::make_unique<ReviewCommentStore>(QString(), project);
            s.sync = std::make_unique<ReviewCommentSync>(*s.store, http, clock, AccessTokenSource{},
                                                         [this] { return server.url(QStringLiteral("/")); });
        }
        // Replies acknowledged: a reply change that left `pending` without a conflict.
        const auto sync = [&](Side& s) {
            // The state before the round, needed afterwards to tell what became of each queued
            // change.
            const QList<ReviewCommentChange> before = s.store->pending();
            const qsizetype conflictsBefore = s.store->conflicts().size();
            // Only the pointers move into the Peer and back. The store and sync objects stay where
            // they are, so the sync's reference to its store holds.
            Peer view{std::move(s.store), std::move(s.sync)};
            round(view);
            s.store = std::move(view.store);
            s.sync = std::move(view.sync);
            QSet<QString> stillPending;
            for (const auto& c : s.store->pending())
                stillPending.insert(c.id);
            QSet<QString> refused;
            // The test dismisses no conflict, so entries from conflictsBefore on came from this
            // round.
            for (qsizetype i = conflictsBefore; i < s.store->conflicts().size(); ++i)
                refused.insert(s.store->conflicts()[i].mine.id);
            // Of queued replies r1, r2 and r3, with r2 still pending and r3 refused, just r1
            // counts as acknowledged.
            for (const auto& c : before)
                if (c.kind == ReviewChangeKind::reply && !stillPending.contains(c.id) && !refused.contains(c.id))
                    s.acknowledgedReplies.insert(c.reply->id);
        };
        for (int step = 0; step < 200; ++step) {
            Side& s = sides[random.bounded(2)];
            const auto shown = s.store->comments();
            // With nothing shown there is no target, so the step adds a comment. Otherwise 0 to 5
            // are drawn evenly, and 5 falls to the default, a sync.
            const int action = shown.isEmpty() ? 0 : int(random.bounded(6));
            const QString target = shown.isEmpty() ? QString() : shown[random.bounded(int(shown.size()))].id;
            switch (action) {
            case 0:
                s.store->addComment(random.bounded(1000), {}, QStringLiteral("c%1").arg(step),
                                    ReviewCommentPriority::normal, {});
                break;
            case 1: s.store->addReply(target, QStringLiteral("r%1").arg(step), QStringLiteral("x")); break;
            case 2: {
                // An edit may queue nothing, and then the last entry would belong to another
                // change. The id is recorded only when the queue has grown.
                const qsizetype queued = s.store->pending().size();
                s.store->editText(target, QStringLiteral("e%1").arg(step));
                if (s.store->pending().size() > queued)
                    s.editTexts.insert(s.store->pending().constLast().id, QStringLiteral("e%1").arg(step));
                break;
            }
            case 3: s.store->resolve(target); break;
            case 4: s.store->reopen(target); break;
            default: sync(s); break;
            }
        }
        // In the first pass side 0 syncs before side 1 has sent its last changes, so it needs a
        // second pass to fetch them.
        for (int pass = 0; pass < 2; ++pass)
            for (Side& s : sides)
                sync(s);

        const QList<ReviewComment> served = standin.comments(project);
        QSet<QString> servedReplies;
        QSet<QString> servedTexts;
        for (const ReviewComment& c : served) {
            servedTexts.insert(c.text);
            for (const auto& r : c.replies)
                servedReplies.insert(r.id);
        }
        for (const Side& s : sides) {
            EXPECT_TRUE(s.store->pending().isEmpty()) << seed;
            for (const QString& reply : s.acknowledgedReplies)
                EXPECT_TRUE(servedReplies.contains(reply)) << "seed " << seed << " lost reply " << reply.toStdString();
            // An edit either reached the service or was shown as a conflict.
            QSet<QString> conflicted;
            for (const auto& c : s.store->conflicts())
                conflicted.insert(c.mine.id);
            for (auto it = s.editTexts.cbegin(); it != s.editTexts.cend(); ++it) {
                const bool shownAsConflict = conflicted.contains(it.key());
                const bool applied = standin.appliedChange(project, it.key());
                // Exactly one must hold. Neither would mean an edit vanished without notice; both
                // would mean an edit that won was reported as lost.
                EXPECT_TRUE(applied != shownAsConflict) << "seed " << seed << " edit " << it.value().toStdString();
            }
            acknowledged += s.acknowledgedReplies.size();
            conflicts += s.store->conflicts().size();
            // Both sides end up showing what the service has.
            auto shownNow = s.store->comments();
            auto expected = served;
            // The order of the two lists is not under test, so both are sorted by id before they
            // are compared.
            const auto byId = [](const ReviewComment& x, const ReviewComment& y) { return x.id < y.id; };
            std::sort(shownNow.begin(), shownNow.end(), byId);
            std::sort(expected.begin(), expected.end(), byId);
            EXPECT_EQ(shownNow, expected) << seed;
        }
    }
    // The runs did exercise both outcomes.
    EXPECT_GT(acknowledged, 10);
    // With no conflict at all, the loops above would pass without ever meeting a losing edit.
    EXPECT_GT(conflicts, 0);
}

} // namespace
} // namespace oryn
