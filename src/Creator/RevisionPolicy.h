/*
 * A plain value type for revision terms, with a table that ties each JSON key to its member.
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// The revision terms of a client delivery pack; money in paise. JSON: every field
/// by name, all required.
struct RevisionPolicy {
    qint64 includedRounds = 0;
    // Whole paise, so 150000 stands for 1,500 rupees.
    qint64 extraRoundPricePaise = 0;
    qint64 turnaroundDays = 0;
    QString scopeNote;
    qint64 maxRevisionRequests = 0;

    bool operator==(const RevisionPolicy&) const = default;

    // A member added to the struct needs its own row here: the defaulted equality picks it up
    // without help, but this table does not.
    static constexpr auto fields()
    {
        return std::tuple{field("includedRounds", &RevisionPolicy::includedRounds),
                          field("extraRoundPricePaise", &RevisionPolicy::extraRoundPricePaise),
                          field("turnaroundDays", &RevisionPolicy::turnaroundDays),
                          field("scopeNote", &RevisionPolicy::scopeNote),
                          field("maxRevisionRequests", &RevisionPolicy::maxRevisionRequests)};
    }
};

Json toJson(const RevisionPolicy& policy);
JsonStatus fromJson(const Json& j, RevisionPolicy& out);
size_t qHash(const RevisionPolicy& policy, size_t seed = 0);

} // namespace oryn
