#include "Core/Models/TimecodeReadoutTable.h"

#include <algorithm>
#include <cstring>

namespace oryn {

TimecodeReadoutTable TimecodeReadoutTable::collected(void (*declareAll)(TimecodeReadoutTable&))
{
    TimecodeReadoutTable table;
    declareAll(table);
    return table;
}

void TimecodeReadoutTable::declare(std::span<const TimecodeReadout> readouts)
{
    for (const TimecodeReadout& r : readouts) {
        const QString name = QString::fromUtf8(r.name);
        const bool taken =
            std::ranges::any_of(m_readouts, [&](const TimecodeReadout& o) { return std::strcmp(o.name, r.name) == 0; });
        if (name.isEmpty() || !r.render || taken) {
            m_problems << QStringLiteral("refused readout \"%1\"").arg(name);
            continue;
        }
        m_readouts.append(r);
    }
}

} // namespace oryn
