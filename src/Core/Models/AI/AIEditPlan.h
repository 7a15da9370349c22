#pragma once

#include "Core/Models/AI/AIEditOperation.h"
#include "Core/Models/AI/ORYNAIProviderKind.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// A planner's answer to one request: reviewable operations in the order the
/// planner produced them, with notes on what was or was not planned. Nothing
/// changes the timeline until the editor applies the accepted operations.
struct AIEditPlan {
    QString id;
    QString title;
    QString summary;
    QList<AIEditOperation> operations;
    QList<QString> warnings;
    ORYNAIProviderKind provider = ORYNAIProviderKind::inHouseLocal;

    bool operator==(const AIEditPlan&) const = default;
};

size_t qHash(const AIEditPlan& plan, size_t seed = 0);

Json toJson(const AIEditPlan& plan);
/// All six members are required.
JsonStatus fromJson(const Json& j, AIEditPlan& out);

} // namespace oryn
