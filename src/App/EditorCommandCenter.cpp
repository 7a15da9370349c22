#include "App/EditorCommandCenter.h"

#include "Actions/Registry/CommandRegistry.h"
#include "App/EditorCommands.h"

#include <QSet>

#include <vector>

namespace oryn {

namespace {

// Every command id: the commands' declarations (`*.commands.cpp`), then the panels'
// slots (see CommandRegistry.h).
const CommandRegistry& programCommands()
{
    return CommandRegistry::shared();
}

const std::vector<std::string_view>& allSlotNames()
{
    return programCommands().ids();
}

const QSet<QString>& slotNameSet()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const std::string_view name : allSlotNames())
            set.insert(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        return set;
    }();
    return names;
}

bool isArgumentSlot(const QString& name)
{
    return name == QLatin1StringView(EditorCommandCenter::kHandleAIQuery)
        || name == QLatin1StringView(EditorCommandCenter::kSetClipAppearance);
}

} // namespace

const CommandRegistry& EditorCommands::registry()
{
    return programCommands();
}

std::expected<void, QString> EditorCommands::runIntent(EditorCommandCenter& commands, const QString& id)
{
    const auto command = EditorCommands::registry().resolve(id);
    if (!command)
        return std::unexpected(command.error());
    if (const QString reason = EditorCommands::registry().unavailableReason(id); !reason.isEmpty())
        return std::unexpected(reason);
    if (isArgumentSlot(id) || !commands.call(id))
        return std::unexpected(QStringLiteral("\u201C%1\u201D cannot run now.").arg(id));
    return {};
}

std::span<const std::string_view> EditorCommandCenter::slotNames()
{
    return allSlotNames();
}

bool EditorCommandCenter::isSlotName(const QString& name)
{
    return slotNameSet().contains(name);
}

bool EditorCommandCenter::setAction(const QString& name, Action action)
{
    if (!isSlotName(name) || isArgumentSlot(name))
        return false;
    if (action)
        m_actions.insert(name, std::move(action));
    else
        m_actions.remove(name);
    return true;
}

bool EditorCommandCenter::hasAction(const QString& name) const
{
    if (name == QLatin1StringView(kHandleAIQuery))
        return bool(m_handleAIQuery);
    if (name == QLatin1StringView(kSetClipAppearance))
        return bool(m_setClipAppearance);
    return m_actions.contains(name);
}

bool EditorCommandCenter::call(const QString& name)
{
    const auto it = m_actions.constFind(name);
    if (it == m_actions.constEnd())
        return false;
    // Copies: the handler may clear the slots while it runs.
    const Action action = *it;
    const CallObserver observer = m_observer;
    action();
    if (observer)
        observer(name, name);
    return true;
}

bool EditorCommandCenter::callHandleAIQuery(const QString& query)
{
    if (!m_handleAIQuery)
        return false;
    const QueryAction action = m_handleAIQuery;
    const CallObserver observer = m_observer;
    action(query);
    if (observer)
        observer(QStringLiteral("aiCommand"), query);
    return true;
}

bool EditorCommandCenter::callSetClipAppearance(ORYNClipAppearancePreset preset)
{
    if (!m_setClipAppearance)
        return false;
    const AppearanceAction action = m_setClipAppearance;
    action(preset);
    return true;
}

void EditorCommandCenter::clearEditorActions()
{
    m_actions.clear();
    m_handleAIQuery = {};
    m_observer = {};
    m_setClipAppearance = {};
}

} // namespace oryn
