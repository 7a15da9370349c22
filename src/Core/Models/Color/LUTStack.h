#pragma once

#include "Platform/Foundation/RecordField.h"

#include "Core/Models/Color/LUTStackEntry.h"

#include <QList>

namespace oryn {

/// LUT slots in stack order; new slots go at the end.
struct LUTStack {
    QString id;
    QList<LUTStackEntry> entries;

    /// The shared empty stack: no entries, an id made once per run.
    static const LUTStack& empty();

    bool operator==(const LUTStack&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &LUTStack::id), field("entries", &LUTStack::entries)};
    }
};

} // namespace oryn
