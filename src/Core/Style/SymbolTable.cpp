#include "Core/Style/SymbolTable.h"

#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSymbols, "oryn.symbols")

QString text(std::u16string_view view)
{
    return QString(reinterpret_cast<const QChar*>(view.data()), qsizetype(view.size()));
}

} // namespace

SymbolTable SymbolTable::collected(void (*declareAll)(SymbolTable&))
{
    SymbolTable table;
    declareAll(table);
    for (const QString& problem : table.problems())
        qCWarning(lcSymbols) << problem;
    Q_ASSERT_X(table.problems().isEmpty(), "SymbolTable::shared", "a symbol is declared with two icons");
    return table;
}

bool SymbolTable::declare(std::span<const SymbolEntry> entries)
{
    bool all = true;
    for (const SymbolEntry& entry : entries) {
        const QString symbol = text(entry.symbol);
        const QString theme = text(entry.theme);
        if (symbol.isEmpty() || theme.isEmpty()) {
            m_problems.append(QStringLiteral("symbol \"%1\": empty name or icon").arg(symbol));
            all = false;
            continue;
        }
        const auto it = m_themes.constFind(symbol);
        if (it == m_themes.cend()) {
            m_themes.insert(symbol, theme);
        } else if (*it != theme) {
            m_problems.append(
                QStringLiteral("symbol \"%1\": declared as \"%2\" and as \"%3\"").arg(symbol, *it, theme));
            all = false;
        }
    }
    return all;
}

QStringList SymbolTable::themeNames() const
{
    QStringList names = m_themes.values();
    names.removeDuplicates();
    return names;
}

} // namespace oryn
