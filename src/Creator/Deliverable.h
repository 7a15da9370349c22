/*
 * Describes one delivery item as plain data, with a single table that ties each JSON key to its
 * member.
 */
#pragma once

#include "Creator/DeliverableType.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// One item of a client delivery pack. JSON: the fields by name; only
/// `durationSeconds` may be missing.
struct Deliverable {
    QString id;
    DeliverableType type = DeliverableType::finalVideo;
    QString label;
    QString format;
    QString resolutionOrSpec;
    std::optional<double> durationSeconds;
    bool isIncluded = true;
    QString notes;

    // Compares every member, doubles exactly, so a NaN duration makes an item unequal even to
    // itself.
    bool operator==(const Deliverable&) const = default;

    // The strings are the JSON keys, so changing one changes the format, while a member can be
    // renamed freely. A new member needs a row here, or equality sees it and JSON does not.
    static constexpr auto fields()
    {
        return std::tuple{field("id", &Deliverable::id),
                          field("type", &Deliverable::type),
                          field("label", &Deliverable::label),
                          field("format", &Deliverable::format),
                          field("resolutionOrSpec", &Deliverable::resolutionOrSpec),
                          field("durationSeconds", &Deliverable::durationSeconds),
                          field("isIncluded", &Deliverable::isIncluded),
                          field("notes", &Deliverable::notes)};
    }
};

Json toJson(const Deliverable& deliverable);
JsonStatus fromJson(const Json& j, Deliverable& out);
size_t qHash(const Deliverable& deliverable, size_t seed = 0);

} // namespace oryn
