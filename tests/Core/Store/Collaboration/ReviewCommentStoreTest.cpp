/*
 * Exercises a local store of review comments: filtering and ordering, resolving and replying,
 * author naming, strict JSON decoding and persistence. Edits alter the comment list and also queue
 * changes in pending(), so several tests watch the two together. The persistence tests pass a real
 * package path, where a sidecar document written by one store is read by the next; the others pass
 * an empty path.
 */
#include "Core/Store/Collaboration/ReviewCommentStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

QStringList texts(const QList<ReviewComment>& comments)
{
    QStringList out;
    for (const ReviewComment& c : comments)
        out << c.text;
    return out;
}

TEST(ReviewComment, ANewStoreIsEmptyWithTheOpenFilter)
{
    ReviewCommentStore store({}, QStringLiteral("P"));
    EXPECT_TRUE(store.comments().isEmpty());
    EXPECT_EQ(store.filterMode(), ReviewCommentFilterMode::open);
    EXPECT_TRUE(store.filtered().isEmpty());
    EXPECT_EQ(store.openCount(), 0);
}

TEST(ReviewComment, FilteredSortsByFrameStablyWhateverThePriority)
{
    ReviewCommentStore store({}, QStringLiteral("P"));
    store.addComment(90, {}, QStringLiteral("a"), ReviewCommentPriority::low, {});
    // b and c share frame 30, so only a stable sort keeps b first, and b being critical must not
    // matter. Frames 10, 30, 30, 90, 200 give e, b, c, a, d.
    store.addComment(30, {}, QStringLiteral("b"), ReviewCommentPriority::critical, {});
    store.addComment(30, {}, QStringLiteral("c"), ReviewCommentPriority::low, {});
    store.addComment(200, {}, QStringLiteral("d"), ReviewCommentPriority::critical, {});
    store.addComment(10, {}, QStringLiteral("e"), ReviewCommentPriority::low, {});
    EXPECT_EQ(texts(store.filtered()), (QStringList{"e", "b", "c", "a", "d"}));
    // Sorting belongs to the filtered view; comments() keeps the order of insertion.
    EXPECT_EQ(texts(store.comments()), (QStringList{"a", "b", "c", "d", "e"}));
}

TEST(ReviewComment, ResolveReopenAndRepliesFollowTheFilterAndIgnoreUnknownIds)
{
    ReviewCommentStore store({}, QStringLiteral("P"));
    const QString id = store.addComment(5, {}, QStringLiteral("x"), ReviewCommentPriority::normal, {});
    store.resolve(id);
    // Resolving twice must neither flip the comment open again nor push the open count below 0.
    store.resolve(id);
    EXPECT_TRUE(store.filtered().isEmpty());
    EXPECT_EQ(store.openCount(), 0);
    store.setFilterMode(ReviewCommentFilterMode::resolved);
    ASSERT_EQ(store.filtered().size(), 1);
    // An empty reply text is accepted and kept, and a resolved comment still takes replies.
    store.addReply(id, QString(), QStringLiteral("Ana"));
    store.addReply(id, QStringLiteral("second"), QStringLiteral("Ben"));
    ASSERT_EQ(store.comment(id)->replies.size(), 2);
    EXPECT_EQ(store.comment(id)->replies[0].text, QString());
    EXPECT_EQ(store.comment(id)->replies[1].author, QStringLiteral("Ben"));
    // The resolved filter is still on, so reopening takes the comment out of view until the filter
    // goes back to open.
    store.reopen(id);
    EXPECT_TRUE(store.filtered().isEmpty());
    store.setFilterMode(ReviewCommentFilterMode::open);
    EXPECT_EQ(store.filtered().size(), 1);

    const auto before = store.comments();
    // Comparing the queue size as well catches a change recorded for a comment that does not
    // exist.
    const qsizetype queued = store.pending().size();
    store.resolve(QStringLiteral("nope"));
    store.reopen(QStringLiteral("nope"));
    store.addReply(QStringLiteral("nope"), QStringLiteral("t"), QStringLiteral("a"));
    EXPECT_EQ(store.comments(), before);
    EXPECT_EQ(store.pending().size(), queued);
}

TEST(ReviewComment, TheAuthorIsTheSignedInNameOrEditor)
{
    ReviewCommentStore store({}, QStringLiteral("P"));
    EXPECT_EQ(store.authorName(), QStringLiteral("Editor"));
    QString name = QStringLiteral("  ");
    // The source captures name by reference and is asked again later, so assigning name below
    // takes effect without setting the source anew. Blanks alone count as no name.
    store.setAuthorSource([&] { return name; });
    EXPECT_EQ(store.authorName(), QStringLiteral("Editor"));
    name = QStringLiteral("Mara Lind");
    const QString id = store.addComment(1, {}, QStringLiteral("x"), ReviewCommentPriority::normal, {});
    EXPECT_EQ(store.comment(id)->author, QStringLiteral("Mara Lind"));
}

TEST(ReviewComment, DecodingNeedsEveryKeyAndAKnownPriority)
{
    ReviewComment comment;
    comment.id = QStringLiteral("C1");
    comment.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    comment.replies.append({QStringLiteral("R1"), QStringLiteral("t"), QStringLiteral("a"), comment.createdAt});
    const Json good = toJson(comment);
    ReviewComment back;
    ASSERT_TRUE(fromJson(good, back));
    EXPECT_EQ(back, comment);
    // Each key is removed from a fresh copy of the good JSON, so a failure points at that key
    // alone. No key in this list falls back to a default.
    for (const char* key : {"id", "frame", "timecodeString", "text", "author", "createdAt", "isResolved", "priority",
                            "replies", "timelineID", "revision"}) {
        Json missing = good;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    // The enumerator is called low, yet the text "low" is refused: the stored spelling is not the
    // enumerator's and must match exactly.
    for (const char* priority : {"Urgent", "low", ""}) {
        Json bad = good;
        bad["priority"] = priority;
        EXPECT_FALSE(fromJson(bad, back)) << priority;
    }
}

TEST(ReviewComment, CommentsAndQueuedChangesOutliveTheStoreInTheSidecar)
{
    auto dir = test::makeTempDir();
    const QString package = dir->filePath(QStringLiteral("p.oryn"));
    QString id;
    {
        // The inner scope ends this store's life before the next one opens the same package, so
        // whatever the second store finds came from the sidecar.
        ReviewCommentStore store(package, QStringLiteral("P"));
        id = store.addComment(42, QStringLiteral("00:00:01:12"), QStringLiteral("Fix the cut"),
                              ReviewCommentPriority::high, QStringLiteral("T1"));
        store.addReply(id, QStringLiteral("On it"), QStringLiteral("Ben"));
    }
    ReviewCommentStore again(package, QStringLiteral("P"));
    ASSERT_EQ(again.comments().size(), 1);
    const ReviewComment c = again.comments().constFirst();
    EXPECT_EQ(c.frame, 42);
    EXPECT_EQ(c.timelineID, QStringLiteral("T1"));
    EXPECT_EQ(c.priority, ReviewCommentPriority::high);
    ASSERT_EQ(c.replies.size(), 1);
    // Unsent changes come back in the order they were made, the create ahead of the reply that
    // depends on it.
    ASSERT_EQ(again.pending().size(), 2);
    EXPECT_EQ(again.pending()[0].kind, ReviewChangeKind::create);
    EXPECT_EQ(again.pending()[1].kind, ReviewChangeKind::reply);
}

TEST(ReviewComment, AnUnreadableStoredCommentIsKeptWhenTheFileIsWrittenAgain)
{
    auto dir = test::makeTempDir();
    const QString package = dir->filePath(QStringLiteral("p.oryn"));
    {
        ProjectSidecarStore sidecar(package);
        Json doc = Json::object();
        doc["version"] = 3;
        // This entry lacks most of the required keys and has an unknown priority, so it cannot
        // become a ReviewComment.
        doc["comments"] = Json::array({Json::object({{"id", "broken"}, {"priority", "Urgent"}})});
        doc["pending"] = Json::array();
        sidecar.setDocument(QString::fromLatin1(ReviewCommentStore::kDocumentName), doc);
        ASSERT_TRUE(sidecar.save());
    }
    {
        ReviewCommentStore store(package, QStringLiteral("P"));
        // The rest of the document is still used: the version loads as 3 although its one comment
        // does not.
        EXPECT_TRUE(store.comments().isEmpty());
        EXPECT_EQ(store.syncedVersion(), 3);
        // Adding a comment makes the store write its document again, the moment at which the
        // unreadable entry could get lost.
        store.addComment(1, {}, QStringLiteral("new"), ReviewCommentPriority::normal, {});
    }
    ProjectSidecarStore sidecar(package);
    sidecar.load();
    const auto doc = sidecar.document(QString::fromLatin1(ReviewCommentStore::kDocumentName));
    ASSERT_TRUE(doc);
    // A comment not yet confirmed is stored as its queued change and not under comments, so the
    // one entry there is the broken one.
    ASSERT_EQ((*doc)["comments"].size(), 1u);
    EXPECT_EQ((*doc)["comments"][0]["id"], "broken");
    EXPECT_EQ((*doc)["pending"].size(), 1u);
}

} // namespace
} // namespace oryn
