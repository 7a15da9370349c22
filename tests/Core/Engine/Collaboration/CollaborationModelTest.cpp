/*
 * Checks that collaboration values survive being encoded to JSON and decoded again, and that
 * decoding refuses text that breaks their rules. Small helpers build a comment and a review link
 * with fixed contents. The tests then compare the decoded value with the original, or edit the
 * encoded bytes and look at whether they still decode. Those edits are plain text replacements, so
 * they depend on the exact spelling and spacing the encoder writes.
 */
#include "Core/Engine/Collaboration/CollaborationModel.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The 250 ms are there so that a time written in whole seconds would not compare equal after the
// round trip.
const QDateTime kTime(QDate(2026, 3, 1), QTime(9, 30, 0, 250), Qt::UTC);

CollabReviewComment comment(const char* id)
{
    CollabReviewComment c;
    c.id = QString::fromLatin1(id);
    c.authorID = QStringLiteral("u1");
    c.authorName = QStringLiteral("Ann");
    c.authorColor = QStringLiteral("#ff0000");
    c.text = QStringLiteral("Tighten this cut");
    c.createdAt = kTime;
    return c;
}

ReviewLink link()
{
    ReviewLink l;
    l.id = QStringLiteral("l1");
    l.token = QStringLiteral("tok");
    l.projectID = QStringLiteral("p");
    l.name = QStringLiteral("Client");
    l.createdAt = kTime;
    return l;
}

TEST(CollaborationModel, NestedCommentsRoundTrip)
{
    CollabReviewComment leaf = comment("c3");
    CollabReviewComment middle = comment("c2");
    middle.replies = {leaf};
    CollabReviewComment top = comment("c1");
    top.frame = 48;
    top.replies = {middle};
    const auto text = encodeValue(top);
    ASSERT_TRUE(text);
    // Only the innermost comment has no replies, so this text can come from nowhere else.
    EXPECT_TRUE(text->contains(R"("replies":[])")) << "an empty replies list is still written";
    const auto back = decodeValue<CollabReviewComment>(*text);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(*back, top);
    EXPECT_EQ(qHash(*back), qHash(top));
    CollabReviewComment changed = top;
    // The change sits two levels down, so equality has to follow the replies all the way to notice
    // it.
    changed.replies[0].replies[0].text = QStringLiteral("other");
    EXPECT_NE(changed, top);
}

TEST(CollaborationModel, ReviewLinkRules)
{
    const auto written = encodeValue(link());
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->contains("expiresAt"));
    struct Case {
        const char* replace;
        const char* with;
        bool accepted;
    };
    // Each row changes one piece of the written link. A range of a single frame, 48 to 48, is
    // accepted, while 120 to 48 runs backwards and is refused. "Pending" is refused although it is
    // the beginning of a valid text, so the status has to match in full.
    const Case cases[] = {
        {R"("createdAt")", R"("expiresAt":null,"createdAt")", true},
        {R"("createdAt")", R"("frameRange":[48,48],"createdAt")", true},
        {R"("createdAt")", R"("frameRange":[120,48],"createdAt")", false},
        {R"("Pending Review")", R"("Pending")", false},
        {R"("Pending Review")", R"("Approved")", true},
    };
    for (const auto& c : cases) {
        QByteArray text = *written;
        text.replace(c.replace, c.with);
        EXPECT_EQ(decodeValue<ReviewLink>(text).has_value(), c.accepted) << text.constData();
    }
}

TEST(CollaborationModel, EnumerationTextsAndStrictSessions)
{
    EXPECT_EQ(rawValue(ConflictResolutionStrategy::authoritative), QStringLiteral("Owner Authoritative"));
    EXPECT_EQ(rawValue(ConflictResolutionStrategy::merge), QStringLiteral("Semantic Merge"));
    // The texts are matched with their case: "owner" is no role, "Owner" is.
    EXPECT_FALSE(enumFromRaw<CollaboratorRole>(std::string_view("owner")));
    EXPECT_EQ(enumFromRaw<CollaboratorRole>(std::string_view("Owner")), CollaboratorRole::owner);

    CollaboratorIdentity person{QStringLiteral("u1"),
                                QStringLiteral("Ann"),
                                QStringLiteral("a@x.org"),
                                QStringLiteral("#fff"),
                                CollaboratorRole::owner,
                                true,
                                std::nullopt};
    CollaborationSession session;
    session.id = QStringLiteral("s");
    session.participants = {person};
    session.comments = {comment("c1")};
    session.reviewLinks = {link()};
    session.lastModifiedAt = kTime;
    const auto text = encodeValue(session);
    ASSERT_TRUE(text);
    const auto back = decodeValue<CollaborationSession>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->participants, session.participants);
    EXPECT_EQ(back->lastModifiedAt, kTime);

    QByteArray noPending = *text;
    noPending.replace(R"(,"pendingChanges":0)", "");
    // Shows that the replacement found its text. Without this, a change in how the encoder writes
    // the field would look like a decoder that accepts too much.
    ASSERT_NE(noPending, *text);
    EXPECT_FALSE(decodeValue<CollaborationSession>(noPending));
    QByteArray noOnline = *text;
    // The flag belongs to a participant inside the session, so one incomplete participant is
    // enough to refuse the whole session.
    noOnline.replace(R"(,"isOnline":true)", "");
    ASSERT_NE(noOnline, *text);
    EXPECT_FALSE(decodeValue<CollaborationSession>(noOnline));
}

TEST(CollaborationModel, CursorOrderMatters)
{
    CollabCursor a{QStringLiteral("u"),
                   QStringLiteral("U"),
                   QStringLiteral("#000"),
                   10,
                   {QStringLiteral("c1"), QStringLiteral("c2")},
                   QStringLiteral("t")};
    CollabCursor b = a;
    // The same two clips in the other order make a different cursor: the selection compares as a
    // list, not as a set.
    b.selectedClipIDs = {QStringLiteral("c2"), QStringLiteral("c1")};
    EXPECT_NE(a, b);
    EXPECT_EQ(decodeValue<CollabCursor>(*encodeValue(a)), a);
}

} // namespace
} // namespace oryn
