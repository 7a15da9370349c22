#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// An additional charge of a client delivery pack, in paise. JSON: every field by
/// name, all required.
struct DeliveryCharge {
    QString id;
    QString label;
    qint64 amountPaise = 0;
    QString reason;
    bool isApproved = false;

    bool operator==(const DeliveryCharge&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &DeliveryCharge::id), field("label", &DeliveryCharge::label),
                          field("amountPaise", &DeliveryCharge::amountPaise), field("reason", &DeliveryCharge::reason),
                          field("isApproved", &DeliveryCharge::isApproved)};
    }
};

Json toJson(const DeliveryCharge& charge);
JsonStatus fromJson(const Json& j, DeliveryCharge& out);
size_t qHash(const DeliveryCharge& charge, size_t seed = 0);

} // namespace oryn
