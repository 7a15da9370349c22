#include "Actions/EffectWriter/EffectWriterRowTable.h"

#include <QLoggingCategory>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcEffectWriterRows, "oryn.effectwriter")

} // namespace

const EffectWriterRowTable& EffectWriterRowTable::shared()
{
    static const EffectWriterRowTable table = collected(&declareFolderEffectWriterRows);
    return table;
}

EffectWriterRowTable EffectWriterRowTable::collected(void (*declareAll)(EffectWriterRowTable&))
{
    EffectWriterRowTable table;
    declareAll(table);
    for (const QString& problem : table.problems())
        qCCritical(lcEffectWriterRows).noquote() << "effect writer row refused:" << problem;
    Q_ASSERT_X(table.problems().isEmpty(), "EffectWriterRowTable::shared", "an effect writer row is refused");
    return table;
}

bool EffectWriterRowTable::declare(const EffectWriterRow& row)
{
    if (row.name.isEmpty() || row.showFlag.isEmpty() || row.effectType.isEmpty()) {
        m_problems.append(QStringLiteral("row \"%1\": empty name, owner flag or effect type").arg(row.name));
        return false;
    }
    if (const EffectWriterRow* other = find(row.name)) {
        m_problems.append(
            QStringLiteral("row \"%1\": declared for %2 and for %3").arg(row.name, other->showFlag, row.showFlag));
        return false;
    }
    m_rows.append(row);
    return true;
}

const EffectWriterRow* EffectWriterRowTable::find(const QString& name) const
{
    for (const EffectWriterRow& row : m_rows) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

} // namespace oryn
