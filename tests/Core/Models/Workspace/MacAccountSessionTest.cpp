/*
 * Checks the JSON form of an account session in both directions. Empty members are left out when
 * writing, while null members and unknown keys are accepted when reading.
 */
#include "Core/Models/Workspace/MacAccountSession.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(MacAccountSession, JsonForm)
{
    EXPECT_EQ(*encodeValue(MacAccountSession::empty()), QByteArray(R"({"syncState":"anonymous"})"));
    const auto active = decodeValue<MacAccountSession>(R"({"syncState":"active","email":null,"extra":1})");
    ASSERT_TRUE(active);
    EXPECT_EQ(active->syncState, AccountSyncState::active);
    EXPECT_FALSE(active->email.has_value());
    // The first text uses the C++ name of the state where "pending_verify" is expected. The others
    // have wrong case, no syncState and a numeric userId.
    for (const char* bad : {R"({"syncState":"pendingVerify"})", R"({"syncState":"Active"})", R"({"email":"a@b.c"})",
                            R"({"syncState":"active","userId":7})"})
        EXPECT_FALSE(decodeValue<MacAccountSession>(QByteArray(bad))) << bad;
    MacAccountSession full{QStringLiteral("u"),
                           QStringLiteral("e"),
                           QStringLiteral("d"),
                           AccountSyncState::pendingVerify,
                           QStringLiteral("2026-03-01T09:30:00Z"),
                           QStringLiteral("a"),
                           QStringLiteral("r")};
    // Encoding must give the raw value, not the enumerator's name.
    EXPECT_TRUE(encodeValue(full)->contains(R"("pending_verify")"));
    EXPECT_EQ(decodeValue<MacAccountSession>(*encodeValue(full)), full);
}

} // namespace
} // namespace oryn
