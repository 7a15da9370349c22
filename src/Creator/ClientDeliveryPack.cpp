/*
 * Converts a client delivery pack and its parts to and from JSON through RecordJson, and hashes
 * the parts. The pack's field table pairs each JSON key with a member, and the toJson and fromJson
 * overloads hand whole records over to the shared code. Read errors come back as the returned
 * status.
 */
#include "Creator/ClientDeliveryPack.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

Json toJson(const Deliverable& d)
{
    return RecordJson::write(d);
}

JsonStatus fromJson(const Json& j, Deliverable& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const Deliverable& d, size_t seed)
{
    // Hashing the presence flag beside the duration keeps a missing duration apart from a present
    // 0.0, since value_or turns both into the same number.
    return qHashMulti(seed, d.id, rawValue(d.type), d.label, d.format, d.resolutionOrSpec,
                      d.durationSeconds.has_value(), d.durationSeconds.value_or(0.0), d.isIncluded, d.notes);
}

Json toJson(const RevisionPolicy& p)
{
    return RecordJson::write(p);
}

JsonStatus fromJson(const Json& j, RevisionPolicy& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const RevisionPolicy& p, size_t seed)
{
    return RecordJson::hash(p, seed);
}

Json toJson(const DeliveryCharge& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, DeliveryCharge& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const DeliveryCharge& c, size_t seed)
{
    return RecordJson::hash(c, seed);
}

// The unnamed type_identity parameter is a tag that selects this table for ClientDeliveryPack by
// overload. The return type is deduced, so the definition has to come before the code that uses
// it.
constexpr auto recordFields(std::type_identity<ClientDeliveryPack>)
{
    using C = ClientDeliveryPack;
    // The strings are the keys of the saved JSON: renaming one changes the format of stored packs,
    // while renaming a member does not.
    return std::tuple{field("id", &C::id),
                      field("projectName", &C::projectName),
                      field("clientName", &C::clientName),
                      field("creatorName", &C::creatorName),
                      field("deliverables", &C::deliverables),
                      field("revisionPolicy", &C::revisionPolicy),
                      field("clientMessage", &C::clientMessage),
                      field("reviewChecklist", &C::reviewChecklist),
                      field("deliveryNotes", &C::deliveryNotes),
                      field("outOfScopeItems", &C::outOfScopeItems),
                      field("additionalCharges", &C::additionalCharges),
                      fieldAs<ReferenceDateSeconds>("generatedAt", &C::generatedAt),
                      fieldAs<ReferenceDateSeconds>("deliveryDeadline", &C::deliveryDeadline),
                      field("quoteID", &C::quoteID)};
}

Json toJson(const ClientDeliveryPack& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ClientDeliveryPack& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
