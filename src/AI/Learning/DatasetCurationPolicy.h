#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

namespace oryn {

/// The rules of curation. The operations apply `standard` as fixed behaviour: an
/// entry starts unapproved, every entry added is redacted, an export needs an
/// approval and 1000 ready entries.
struct DatasetCurationPolicy {
    qint64 maxEntriesPerKind = 10000;
    bool requiresExplicitApproval = true;
    bool redactPersonalInfo = true;
    bool exportRequiresApproval = true;
    qint64 minEntriesForTraining = 1000;

    static DatasetCurationPolicy standard() { return {}; }
    bool operator==(const DatasetCurationPolicy&) const = default;

    static constexpr auto fields()
    {
        using R = DatasetCurationPolicy;
        return std::tuple{field("maxEntriesPerKind", &R::maxEntriesPerKind),
                          field("requiresExplicitApproval", &R::requiresExplicitApproval),
                          field("redactPersonalInfo", &R::redactPersonalInfo),
                          field("exportRequiresApproval", &R::exportRequiresApproval),
                          field("minEntriesForTraining", &R::minEntriesForTraining)};
    }
};

Json toJson(const DatasetCurationPolicy& policy);
JsonStatus fromJson(const Json& j, DatasetCurationPolicy& out);

} // namespace oryn
