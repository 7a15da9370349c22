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

Json toJson(const ClientDeliveryPack& p)
{
    JsonObjectWriter writer;
    writer.put("id", p.id)
        .put("projectName", p.projectName)
        .put("clientName", p.clientName)
        .put("creatorName", p.creatorName)
        .put("deliverables", p.deliverables)
        .put("revisionPolicy", p.revisionPolicy)
        .put("clientMessage", p.clientMessage)
        .put("reviewChecklist", p.reviewChecklist)
        .put("deliveryNotes", p.deliveryNotes)
        .put("outOfScopeItems", p.outOfScopeItems)
        .put("additionalCharges", p.additionalCharges)
        .put("generatedAt", ReferenceDateSeconds::write(p.generatedAt));
    if (p.deliveryDeadline)
        writer.put("deliveryDeadline", ReferenceDateSeconds::write(*p.deliveryDeadline));
    writer.put("quoteID", p.quoteID);
    return writer.take();
}

JsonStatus fromJson(const Json& j, ClientDeliveryPack& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    ClientDeliveryPack p;
    JsonObjectReader reader(j);
    reader.required("id", p.id)
        .required("projectName", p.projectName)
        .required("clientName", p.clientName)
        .required("creatorName", p.creatorName)
        .required("deliverables", p.deliverables)
        .required("revisionPolicy", p.revisionPolicy)
        .required("clientMessage", p.clientMessage)
        .required("reviewChecklist", p.reviewChecklist)
        .required("deliveryNotes", p.deliveryNotes)
        .required("outOfScopeItems", p.outOfScopeItems)
        .required("additionalCharges", p.additionalCharges);
    if (!reader.ok())
        return reader.status();
    const Json* generated = reader.find("generatedAt");
    if (!generated || generated->is_null())
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QStringLiteral("generatedAt")));
    if (auto status = ReferenceDateSeconds::read(*generated, p.generatedAt); !status)
        return std::unexpected(status.error().within(QStringLiteral("generatedAt")));
    if (const Json* deadline = reader.find("deliveryDeadline"); deadline && !deadline->is_null()) {
        QDateTime at;
        if (auto status = ReferenceDateSeconds::read(*deadline, at); !status)
            return std::unexpected(status.error().within(QStringLiteral("deliveryDeadline")));
        p.deliveryDeadline = at;
    }
    reader.optional("quoteID", p.quoteID);
    if (!reader.ok())
        return reader.status();
    out = std::move(p);
    return {};
}

} // namespace oryn
