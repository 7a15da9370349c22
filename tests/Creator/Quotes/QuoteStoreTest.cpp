/*
 * Saves quotes through QuoteStore, opens a second store on the same defaults and expects them back
 * unchanged, then checks how strict the JSON decoding is. Both tests start from one sample quote.
 */
#include "Creator/Quotes/QuoteStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TempDefaults.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The amounts fit together and exceed 32 bits: 2.5 × 3,000,000,000 is 7,500,000,000, and times
// 1.25 that is 9,375,000,000. The generation time ends in 123 ms, so a codec that cut it to whole
// seconds would fail the comparison.
GeneratedQuote quote()
{
    GeneratedQuote q;
    q.id = QStringLiteral("q1");
    q.projectName = QStringLiteral("Launch film");
    q.serviceTier = QuoteServiceTier::premium;
    q.creatorTier = CreatorTier::t3;
    q.lineItems = {{QStringLiteral("l1"), QStringLiteral("Edit"), QStringLiteral("Cut and grade"), 2.5, 3'000'000'000LL,
                    7'500'000'000LL}};
    q.subtotalPaise = 7'500'000'000LL;
    q.tierMultiplier = 1.25;
    q.totalPaise = 9'375'000'000LL;
    q.currencyCode = QStringLiteral("INR");
    q.validUntilDate = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL, Qt::UTC);
    q.generatedAt = QDateTime::fromMSecsSinceEpoch(1'790'000'000'123LL, Qt::UTC);
    q.creatorNotes = QStringLiteral("Two rounds of changes.");
    return q;
}

TEST(QuoteStore, KeepsQuotesWholeInPaiseAcrossARestart)
{
    // Outlives both stores, so the second one finds what the first one wrote.
    test::TempDefaults defaults;
    {
        QuoteStore store(*defaults);
        store.save(quote());
        GeneratedQuote empty = quote();
        empty.id = QStringLiteral("q2");
        empty.lineItems.clear();
        store.save(empty);
    }
    QuoteStore again(*defaults);
    ASSERT_EQ(again.quotes().size(), 2);
    EXPECT_EQ(again.quotes().first(), quote());
    EXPECT_DOUBLE_EQ(again.quotes().first().lineItems.first().quantity, 2.5);
    EXPECT_TRUE(again.quotes().last().lineItems.isEmpty());
    // No line items must be written as an empty array, not as null or a missing key, because the
    // reader is strict about its keys.
    EXPECT_TRUE(toJson(again.quotes().last()).at("lineItems").is_array());
    again.remove(QStringLiteral("q2"));
    EXPECT_EQ(again.quotes().size(), 1);
}

TEST(QuoteStore, ReadsQuotesStrictly)
{
    struct Case {
        // Names the edit made to a valid quote: nothing, a key to drop, or the text after "tier:"
        // as the new service tier. Tier names are case-sensitive, so Basic decodes and basic
        // doesn't.
        const char* change;
        bool decodes;
    };
    const Case cases[] = {
        {"", true}, {"creatorNotes", false}, {"tier:basic", false}, {"tier:Basic", true}, {"description", false}};
    for (const Case& c : cases) {
        Json j = toJson(quote());
        const QString change = QLatin1String(c.change);
        if (change == u"creatorNotes")
            j.erase("creatorNotes");
        else if (change.startsWith(u"tier:"))
            j["serviceTier"] = change.mid(5).toStdString();
        else if (change == u"description")
            j["lineItems"][0].erase("description");
        GeneratedQuote out;
        EXPECT_EQ(bool(fromJson(j, out)), c.decodes) << c.change;
    }
}

} // namespace
} // namespace oryn
