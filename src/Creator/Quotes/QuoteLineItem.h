#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// One priced line of a quote. Amounts are whole paise (64-bit), so no amount is
/// ever a fraction of a paisa; the quantity may be fractional.
struct QuoteLineItem {
    QString id;
    QString label;
    QString description;
    double quantity = 0;
    qint64 unitPricePaise = 0;
    qint64 totalPaise = 0;

    bool operator==(const QuoteLineItem&) const = default;

    static constexpr auto fields()
    {
        using R = QuoteLineItem;
        return std::tuple{field("id", &R::id),
                          field("label", &R::label),
                          field("description", &R::description),
                          field("quantity", &R::quantity),
                          field("unitPricePaise", &R::unitPricePaise),
                          field("totalPaise", &R::totalPaise)};
    }
};

size_t qHash(const QuoteLineItem& item, size_t seed = 0);
Json toJson(const QuoteLineItem& item);
JsonStatus fromJson(const Json& j, QuoteLineItem& out);

} // namespace oryn
