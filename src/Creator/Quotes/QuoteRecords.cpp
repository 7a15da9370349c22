/*
 * Converts quotes and their lines to and from JSON and keeps the creator's quotes in a persisted
 * list. The conversions all go through RecordJson, which is driven by a field table for each
 * record. QuoteStore holds no second copy: reads, saves and removals go straight to the list, and
 * its change signal is passed on as the store's own.
 */
#include "Core/Models/PersistedKeys.h"
#include "Creator/Quotes/GeneratedQuote.h"
#include "Creator/Quotes/QuoteStore.h"

#include "Platform/Foundation/IsoDateMilliseconds.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcQuotes, "oryn.creator.quotes")

} // namespace

size_t qHash(const QuoteLineItem& item, size_t seed)
{
    return RecordJson::hash(item, seed);
}

Json toJson(const QuoteLineItem& item)
{
    return RecordJson::write(item);
}

JsonStatus fromJson(const Json& j, QuoteLineItem& out)
{
    return RecordJson::read(j, out);
}

// The key table for GeneratedQuote. Both dates go through IsoDateMilliseconds, while the other
// members use the plain field form. A key changed here no longer matches quotes already stored
// under the old one.
constexpr auto recordFields(std::type_identity<GeneratedQuote>)
{
    using G = GeneratedQuote;
    return std::tuple{field("id", &G::id),
                      field("projectName", &G::projectName),
                      field("serviceTier", &G::serviceTier),
                      field("creatorTier", &G::creatorTier),
                      field("lineItems", &G::lineItems),
                      field("subtotalPaise", &G::subtotalPaise),
                      field("tierMultiplier", &G::tierMultiplier),
                      field("totalPaise", &G::totalPaise),
                      field("currencyCode", &G::currencyCode),
                      fieldAs<IsoDateMilliseconds>("validUntilDate", &G::validUntilDate),
                      fieldAs<IsoDateMilliseconds>("generatedAt", &G::generatedAt),
                      field("creatorNotes", &G::creatorNotes)};
}

Json toJson(const GeneratedQuote& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, GeneratedQuote& out)
{
    return RecordJson::read(j, out);
}

QuoteStore::QuoteStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
{
    m_quotes = std::make_unique<PersistedList<GeneratedQuote>>(defaults, PersistedKeys::creatorQuotes(), lcQuotes());
    // Callers of save() and remove() get no result, so this relayed signal is how they hear of a
    // change.
    connect(m_quotes.get(), &PersistedStore::changed, this, &QuoteStore::changed);
}

QuoteStore::~QuoteStore() = default;

const QList<GeneratedQuote>& QuoteStore::quotes() const
{
    return m_quotes->items();
}

void QuoteStore::save(const GeneratedQuote& quote)
{
    // Only the id is compared, so a quote with new totals but the same id takes the old one's
    // place.
    m_quotes->replaceOrAppend(quote, [&](const GeneratedQuote& q) { return q.id == quote.id; });
}

void QuoteStore::remove(const QString& id)
{
    // An id that no quote carries matches nothing.
    m_quotes->removeIf([&](const GeneratedQuote& q) { return q.id == id; });
}

} // namespace oryn
