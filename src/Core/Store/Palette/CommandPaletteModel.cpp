/*
 * Derives what the palette shows from the query, the selected index, the recent ids and the
 * typed-command flag. Rows are not cached: each request rebuilds the catalogue from the learning
 * store. The setters emit changed() only on a real difference. Activation maps the index to a row
 * through rowAt(), then updates the recent list and, for a module row, the learning store.
 */
#include "Core/Store/Palette/CommandPaletteModel.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Palette/CommandPaletteCatalogue.h"
#include "Core/Store/Palette/CommandPaletteSearch.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcPalette, "oryn.palette")

CommandPaletteModel::CommandPaletteModel(LearningModuleStore& learning, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_learning(learning)
    , m_storedRecent(defaults, PersistedKeys::commandPaletteRecent(), lcPalette())
{
    // Only the newest five ever show; a longer hand-edited list is cut here.
    const QStringList& stored = m_storedRecent.items();
    // Cuts the copy in memory only; the stored list keeps its length until an activation changes
    // the recent ids.
    m_recent = stored.mid(0, kMaxRecent);
    if (stored.size() > kMaxRecent)
        qCWarning(lcPalette) << "the stored recent rows hold" << stored.size() << "ids; the newest" << kMaxRecent
                             << "are kept";
    connect(&m_learning, &LearningModuleStore::changed, this, &CommandPaletteModel::changed);
}

void CommandPaletteModel::setQuery(const QString& query)
{
    // The same text with a moved selection still goes on, to bring the selection back to 0.
    if (query == m_query && m_selected == 0)
        return;
    m_query = query;
    m_selected = 0;
    Q_EMIT changed();
}

void CommandPaletteModel::setSelectedIndex(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    Q_EMIT changed();
}

QList<CommandPaletteItem> CommandPaletteModel::allItems() const
{
    return CommandPaletteCatalogue::allItems(m_learning.allModules());
}

QList<CommandPaletteItem> CommandPaletteModel::recentRows() const
{
    // Tested untrimmed, unlike the search: a single space hides this block while the main rows
    // still show the whole catalogue.
    if (!m_query.isEmpty())
        return {};
    QList<CommandPaletteItem> rows;
    // Walking the catalogue also passes over recent ids that no longer have a row.
    for (const CommandPaletteItem& item : allItems())
        if (m_recent.contains(item.id))
            rows.append(item);
    return rows;
}

void CommandPaletteModel::setOffersTypedCommand(bool offers)
{
    if (offers == m_offersTypedCommand)
        return;
    m_offersTypedCommand = offers;
    Q_EMIT changed();
}

CommandPaletteItem CommandPaletteModel::typedCommandRow(const QString& query)
{
    const QString text = query.trimmed();
    CommandPaletteItem row;
    row.id = QLatin1String(kTypedCommandID);
    // The title shows the start of a long text; the payload keeps all of it.
    constexpr qsizetype kShown = 80;
    QString shown = text.left(kShown);
    if (shown.size() < text.size()) {
        // Some characters take two UTF-16 units. If the 80th unit is the first half of one, it is
        // dropped, leaving 79 and the ellipsis.
        if (shown.back().isHighSurrogate())
            shown.chop(1);
        shown += QChar(0x2026);
    }
    row.title = QStringLiteral("Run \u201C%1\u201D as an AI command").arg(shown);
    row.subtitle = QStringLiteral("No action has this name: the AI command bar runs the text as typed");
    row.category = CommandPaletteCategory::phase4;
    row.payload = CommandPalettePayload::aiCommand(text);
    return row;
}

QList<CommandPaletteItem> CommandPaletteModel::mainRows() const
{
    QList<CommandPaletteItem> rows = CommandPaletteSearch::filtered(allItems(), m_query);
    if (rows.isEmpty() && m_offersTypedCommand && !m_query.trimmed().isEmpty())
        rows.append(typedCommandRow(m_query));
    return rows;
}

int CommandPaletteModel::mainOffset() const
{
    const qsizetype recent = recentRows().size();
    // With 3 recent rows the divider is index 3 and main row 0 is index 4.
    return recent > 0 ? int(recent) + 1 : 0;
}

std::optional<CommandPaletteItem> CommandPaletteModel::rowAt(int index) const
{
    const QList<CommandPaletteItem> recent = recentRows();
    if (index >= 0 && index < recent.size())
        return recent[index];
    const int offset = recent.isEmpty() ? 0 : int(recent.size()) + 1;
    const QList<CommandPaletteItem> main = mainRows();
    const int j = index - offset;
    if (index < offset || j < 0 || j >= main.size())
        return std::nullopt;
    return main[j];
}

void CommandPaletteModel::selectNext()
{
    const int recent = int(recentRows().size());
    const int main = int(mainRows().size());
    // With 3 recent and 71 main rows, the main block spans 4 to 74, so last is 3 + 71. With no
    // rows it is -1, which max() raises to 0.
    const int last = recent > 0 ? recent + main : main - 1;
    setSelectedIndex(std::min(m_selected + 1, std::max(0, last)));
}

void CommandPaletteModel::selectPrevious()
{
    setSelectedIndex(std::max(m_selected - 1, 0));
}

std::optional<CommandPaletteItem> CommandPaletteModel::activateSelected()
{
    // Fetched as a copy before recording, which can change the recent block so that the same index
    // names another row.
    const auto row = rowAt(m_selected);
    if (!row)
        return std::nullopt;
    // Typed text is not a row the palette can show again: it is not kept as recent.
    if (row->id != QLatin1String(kTypedCommandID))
        recordActivation(row->id);
    if (row->payload.kind == CommandPalettePayload::Kind::selectLearningModule)
        m_learning.setActive(row->payload.text);
    return row;
}

void CommandPaletteModel::recordActivation(const QString& id)
{
    // From [a, b, c, d, e], activating c gives [c, a, b, d, e] and activating f gives [f, a, b, c,
    // d].
    QStringList next{id};
    for (const QString& old : std::as_const(m_recent))
        if (old != id)
            next.append(old);
    next = next.mid(0, kMaxRecent);
    if (next == m_recent)
        return;
    m_recent = next;
    // A failed save is only logged; the new order still holds in memory.
    if (!m_storedRecent.set(m_recent))
        qCWarning(lcPalette) << "the recent rows could not be saved";
    Q_EMIT changed();
}

} // namespace oryn
