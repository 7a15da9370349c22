#include "Creator/Quotes/GeneratedQuote.h"
#include "Creator/Quotes/QuoteStore.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcQuotes, "oryn.creator.quotes")

JsonStatus readDate(JsonObjectReader& reader, const char* key, QDateTime& out)
{
    QString text;
    reader.required(key, text);
    if (!reader.ok())
        return reader.status();
    const auto parsed = IsoDate::parse(text);
    if (!parsed)
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date")).within(QString::fromLatin1(key)));
    out = *parsed;
    return {};
}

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

Json toJson(const GeneratedQuote& q)
{
    JsonObjectWriter writer;
    writer.put("id", q.id)
        .put("projectName", q.projectName)
        .put("serviceTier", q.serviceTier)
        .put("creatorTier", q.creatorTier)
        .put("lineItems", q.lineItems)
        .put("subtotalPaise", q.subtotalPaise)
        .put("tierMultiplier", q.tierMultiplier)
        .put("totalPaise", q.totalPaise)
        .put("currencyCode", q.currencyCode)
        .put("validUntilDate", IsoDate::toString(q.validUntilDate, IsoDate::Form::milliseconds))
        .put("generatedAt", IsoDate::toString(q.generatedAt, IsoDate::Form::milliseconds))
        .put("creatorNotes", q.creatorNotes);
    return writer.take();
}

JsonStatus fromJson(const Json& j, GeneratedQuote& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    GeneratedQuote q;
    JsonObjectReader reader(j);
    reader.required("id", q.id)
        .required("projectName", q.projectName)
        .required("serviceTier", q.serviceTier)
        .required("creatorTier", q.creatorTier)
        .required("lineItems", q.lineItems)
        .required("subtotalPaise", q.subtotalPaise)
        .required("tierMultiplier", q.tierMultiplier)
        .required("totalPaise", q.totalPaise)
        .required("currencyCode", q.currencyCode);
    if (!reader.ok())
        return reader.status();
    if (auto s = readDate(reader, "validUntilDate", q.validUntilDate); !s)
        return s;
    if (auto s = readDate(reader, "generatedAt", q.generatedAt); !s)
        return s;
    reader.required("creatorNotes", q.creatorNotes);
    if (!reader.ok())
        return reader.status();
    out = std::move(q);
    return {};
}

QuoteStore::QuoteStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
{
    PersistedKey key;
    key.name = QString::fromLatin1(defaultsKey);
    key.component = QStringLiteral("QuoteStore");
    key.what = QStringLiteral("quotes");
    m_quotes = std::make_unique<PersistedList<GeneratedQuote>>(defaults, key, lcQuotes());
    connect(m_quotes.get(), &PersistedStore::changed, this, &QuoteStore::changed);
}

QuoteStore::~QuoteStore() = default;

const QList<GeneratedQuote>& QuoteStore::quotes() const
{
    return m_quotes->items();
}

void QuoteStore::save(const GeneratedQuote& quote)
{
    m_quotes->replaceOrAppend(quote, [&](const GeneratedQuote& q) { return q.id == quote.id; });
}

void QuoteStore::remove(const QString& id)
{
    m_quotes->removeIf([&](const GeneratedQuote& q) { return q.id == id; });
}

} // namespace oryn
