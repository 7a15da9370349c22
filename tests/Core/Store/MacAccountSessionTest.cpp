/*
 * Checks the JSON form of an account session in both directions: absent fields are left out when
 * writing, and reading demands a known state and correctly typed members.
 */
#include "Core/Store/MacAccountSession.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(MacAccountSession, AnonymousWritesOnlyItsState)
{
    EXPECT_EQ(encodeValue(MacAccountSession::anonymous()).value(), QByteArrayLiteral(R"({"syncState":"anonymous"})"));
}

TEST(MacAccountSession, ReadTable)
{
    struct Case {
        const char* text;
        std::optional<AccountSyncState> state; // none: the read fails
    };
    // The state must be the exact raw text, so "pendingVerify" and "Active" fail. A null email
    // counts as absent and an unknown member is ignored, but a missing state, a number as userId
    // or an array fails the read.
    const Case cases[] = {
        {R"({"syncState":"active"})", AccountSyncState::active},
        {R"({"syncState":"pending_verify","email":null})", AccountSyncState::pendingVerify},
        {R"({"syncState":"suspended","extra":1})", AccountSyncState::suspended},
        {R"({"syncState":"pendingVerify"})", std::nullopt},
        {R"({"syncState":"Active"})", std::nullopt},
        {R"({"email":"a@b.c"})", std::nullopt},
        {R"({"syncState":"active","userId":7})", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto session = decodeValue<MacAccountSession>(QByteArray(c.text));
        // Fatal, because the state is dereferenced below and would be empty if a bad text were
        // read.
        ASSERT_EQ(session.has_value(), c.state.has_value()) << c.text;
        if (session) {
            EXPECT_EQ(session->syncState, *c.state) << c.text;
            EXPECT_FALSE(session->email) << c.text;
        }
    }
}

TEST(MacAccountSession, RoundTripKeepsPresentAndAbsentFields)
{
    MacAccountSession session;
    session.userId = "u-1";
    session.displayName = "Ada";
    session.syncState = AccountSyncState::active;
    session.accessToken = "at";
    const auto text = encodeValue(session);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->contains("email"));
    EXPECT_FALSE(text->contains("null"));
    EXPECT_EQ(decodeValue<MacAccountSession>(*text).value(), session);
}

TEST(MacAccountSession, StateHashesLikeItsRawValue)
{
    // Both calls use the same seed; with different seeds equal hashes could not be expected.
    EXPECT_EQ(qHash(AccountSyncState::pendingVerify, 3), qHash(QStringLiteral("pending_verify"), 3));
}
