#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>

namespace oryn {

/// How a line of the production log reads: a plain note, a success, a warning or an error.
enum class ProductionLogLevel { info, success, warning, error };

template <>
struct EnumTraits<ProductionLogLevel> {
    using L = ProductionLogLevel;
    static constexpr std::array<EnumCase<L>, 4> cases{{
        {L::info, "info"},
        {L::success, "success"},
        {L::warning, "warning"},
        {L::error, "error"},
    }};
};

/// One line of the production log: the stage it is about ("director" for the whole
/// run), when it was written, its text and level. Kept in memory only.
struct ProductionLogEntry {
    QUuid id;
    QDateTime timestamp;
    QString stageId;
    QString message;
    ProductionLogLevel level = ProductionLogLevel::info;

    bool operator==(const ProductionLogEntry&) const = default;
};

} // namespace oryn
