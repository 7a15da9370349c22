#pragma once

#include "Creator/CreatorTier.h"
#include "Creator/Quotes/QuoteLineItem.h"
#include "Creator/Quotes/QuoteServiceTier.h"

#include <QDateTime>
#include <QList>

namespace oryn {

/// One price quote for a creator's project. Every key is required when read;
/// the two dates are ISO-8601 texts.
struct GeneratedQuote {
    QString id;
    QString projectName;
    QuoteServiceTier serviceTier = QuoteServiceTier::basic;
    CreatorTier creatorTier = CreatorTier::t1;
    QList<QuoteLineItem> lineItems;
    qint64 subtotalPaise = 0;
    double tierMultiplier = 1;
    qint64 totalPaise = 0;
    QString currencyCode;
    QDateTime validUntilDate;
    QDateTime generatedAt;
    QString creatorNotes;

    /// Same content; quotes are otherwise told apart by id.
    bool operator==(const GeneratedQuote&) const = default;
};

Json toJson(const GeneratedQuote& quote);
JsonStatus fromJson(const Json& j, GeneratedQuote& out);

} // namespace oryn
