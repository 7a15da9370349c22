#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One entry of the fixed catalogue of production stages.
struct ProductionStageDefinition {
    QString id;
    QString label;
    /// Symbol name of the stage's icon.
    QString icon;
    /// Position in the catalogue, 0-17.
    int order = 0;

    /// The eighteen stages, in the order a production runs them: ingest and
    /// analysis first, export readiness last.
    static const QList<ProductionStageDefinition>& all();
    /// The catalogue entry with this id, or null.
    static const ProductionStageDefinition* find(const QString& id);

    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &ProductionStageDefinition::id), field("label", &ProductionStageDefinition::label),
            field("icon", &ProductionStageDefinition::icon), field("order", &ProductionStageDefinition::order)};
    }
    bool operator==(const ProductionStageDefinition&) const = default;
};

Json toJson(const ProductionStageDefinition& definition);
/// Every key is required.
JsonStatus fromJson(const Json& j, ProductionStageDefinition& out);

} // namespace oryn
