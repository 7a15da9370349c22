#include "App/Editor/FloatingPanels/FloatingPanelTable.h"

#include "Actions/Registry/PanelRegistry.h"

#include <QHash>

namespace oryn::FloatingPanelTable {

std::span<const FloatingPanelRow> rows()
{
    return PanelRegistry::shared().hostRows();
}

const FloatingPanelRow* find(const QString& flag)
{
    static const QHash<QString, const FloatingPanelRow*> byFlag = [] {
        QHash<QString, const FloatingPanelRow*> map;
        for (const FloatingPanelRow& r : FloatingPanelTable::rows())
            map.insert(FloatingPanelTable::flagName(r), &r);
        return map;
    }();
    return byFlag.value(flag, nullptr);
}

QString flagName(const FloatingPanelRow& row)
{
    return QString::fromLatin1(row.flag.data(), qsizetype(row.flag.size()));
}

QString slotName(const FloatingPanelRow& row)
{
    return QString::fromLatin1(row.slot.data(), qsizetype(row.slot.size()));
}

} // namespace oryn::FloatingPanelTable
