/*
 * Builds a pending stage from its catalogue entry and converts stages to and from JSON through the
 * field list the type declares.
 */
#include "AI/Director/ProductionStage.h"

#include "AI/Director/FiniteNumbers.h"
#include "AI/Director/ProductionStageDefinition.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

ProductionStage ProductionStage::fresh(const ProductionStageDefinition& definition, bool enabled)
{
    ProductionStage stage;
    stage.id = definition.id;
    stage.label = definition.label;
    stage.icon = definition.icon;
    stage.order = definition.order;
    stage.enabled = enabled;
    return stage;
}

Json toJson(const ProductionStage& stage)
{
    return RecordJson::write(stage);
}

JsonStatus fromJson(const Json& j, ProductionStage& out)
{
    // Read into a local first, so a missing key or a non-finite duration returns an error and
    // leaves `out` as it was.
    ProductionStage stage;
    if (auto status = RecordJson::read(j, stage); !status)
        return status;
    if (auto status = FiniteNumbers::check("durationSeconds", stage.durationSeconds); !status)
        return status;
    out = std::move(stage);
    return {};
}

} // namespace oryn
