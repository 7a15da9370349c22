/*
 * Keeps one table of commands and looks them up by id or by key. Accepted descriptors sit in a
 * vector, and the id and key hashes store indexes into it, so the lookups depend on entries never
 * being moved or removed. Declaring checks everything before it writes, and a refusal leaves only
 * a line in the problem list. User overrides live apart from the descriptors but replace the
 * command's entry in the key hash, so conflict checks see the keys in force now.
 */
#include "Actions/Registry/CommandRegistry.h"

#include "Actions/Registry/PanelRegistry.h"

#include <QLoggingCategory>

#include <algorithm>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcCommands, "oryn.commands")

QString text(std::string_view s)
{
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

const CommandRegistry& CommandRegistry::shared()
{
    static const CommandRegistry registry = [] {
        // Built once, on the first call. Folder commands go in before panel slots, so when both
        // use an id the panel slot is the one refused.
        CommandRegistry r;
        declareFolderCommands(r);
        r.declarePanelSlots(PanelRegistry::shared());
        for (const QString& problem : r.problems())
            qCCritical(lcCommands).noquote() << "command declaration refused:" << problem;
        Q_ASSERT_X(r.problems().isEmpty(), "CommandRegistry::shared", "a command id or key is declared twice");
        return r;
    }();
    return registry;
}

bool CommandRegistry::refuse(const QString& problem)
{
    m_problems.append(problem);
    return false;
}

// Compares parsed combos, not text, so two spellings that parse alike count as the same key.
// Commands may share a key as long as their rules never overlap.
QString CommandRegistry::shortcutTaken(const QString& notation, MenuEnabledRule rule, const QString& id) const
{
    const auto combo = KeyCombo::parse(notation);
    if (!combo)
        return {};
    // Entries with equal keys are adjacent in a QMultiHash, so the walk ends at the first
    // different key. The end test has to come before it.key().
    for (auto it = m_byKey.constFind(*combo); it != m_byKey.cend() && it.key() == *combo; ++it) {
        const CommandDescriptor& other = m_descriptors[size_t(*it)];
        if (text(other.id) != id && !rulesNeverOverlap(rule, other.enabled))
            return text(other.id);
    }
    return {};
}

void CommandRegistry::setKey(qsizetype index, const QString& notation)
{
    // The hash is keyed by combo, so the command's old entry is found by walking the values. If it
    // stayed, the old key would still be reported as taken.
    for (auto it = m_byKey.begin(); it != m_byKey.end();) {
        if (*it == index)
            it = m_byKey.erase(it);
        else
            ++it;
    }
    if (const auto combo = KeyCombo::parse(notation))
        m_byKey.insert(*combo, index);
}

bool CommandRegistry::declare(const CommandDescriptor& descriptor)
{
    const QString id = text(descriptor.id);
    if (id.isEmpty())
        return refuse(QStringLiteral("a command without an id (%1)").arg(text(descriptor.title)));
    if (m_byId.contains(id))
        return refuse(QStringLiteral("command %1 declared twice").arg(id));
    if (descriptor.run && !descriptor.typed.empty())
        return refuse(QStringLiteral("command %1: both a run and a typed command").arg(id));
    if ((descriptor.run || !descriptor.typed.empty()) && descriptor.handler.index() != 0)
        return refuse(QStringLiteral("command %1: a handler beside a run or a typed command").arg(id));
    const QString key = text(descriptor.shortcut);
    if (!key.isEmpty()) {
        if (!KeyCombo::parse(key))
            return refuse(QStringLiteral("command %1: the key %2 does not parse").arg(id, key));
        if (const QString other = shortcutTaken(key, descriptor.enabled, id); !other.isEmpty())
            return refuse(QStringLiteral("command %1: the key %2 is taken by %3").arg(id, key, other));
    }
    // The index is the size before the push: with two commands accepted, the next gets 2. All
    // refusals come earlier, so the vector and the hashes stay in step.
    const qsizetype index = qsizetype(m_descriptors.size());
    m_byId.insert(id, index);
    m_descriptors.push_back(descriptor);
    m_ids.push_back(descriptor.id);
    if (const auto combo = KeyCombo::parse(key); combo && !key.isEmpty())
        m_byKey.insert(*combo, index);
    return true;
}

void CommandRegistry::declare(std::span<const CommandDescriptor> commands, std::span<const KeyListing> keys)
{
    for (const CommandDescriptor& command : commands)
        declare(command);
    for (const KeyListing& key : keys) {
        const bool own = std::any_of(commands.begin(), commands.end(),
                                     [&](const CommandDescriptor& command) { return command.id == key.command; });
        if (own)
            m_keys.push_back(key);
        else
            refuse(QStringLiteral("a key row of %1 outside its declaration").arg(text(key.command)));
    }
}

void CommandRegistry::declarePanelSlots(const PanelRegistry& panels)
{
    for (const PanelSlot& slot : panels.panelSlots()) {
        const PanelDescriptor* panel = panels.find(text(slot.flag));
        // Key rows are added only at the panel's own slot, so another slot with the same flag does
        // not add them twice.
        if (panel && panel->slot == slot.slot)
            for (const KeyListing& key : panel->keys) {
                if (key.command == slot.slot)
                    m_keys.push_back(key);
                else
                    refuse(QStringLiteral("a key row of %1 outside its declaration").arg(text(key.command)));
            }
        CommandDescriptor command;
        command.id = slot.slot;
        command.title = !slot.title.empty() ? slot.title : panel ? panel->panel : std::string_view{};
        command.shortcut = slot.shortcut;
        command.enabled = slot.enabled;
        declare(command);
    }
}

// The pointer goes into the vector, and a later declare may reallocate it, so don't keep it across
// declarations.
const CommandDescriptor* CommandRegistry::find(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &m_descriptors[size_t(*it)];
}

std::expected<const CommandDescriptor*, QString> CommandRegistry::resolve(const QString& id) const
{
    if (const CommandDescriptor* descriptor = find(id))
        return descriptor;
    return std::unexpected(QStringLiteral("Unknown command \u201C%1\u201D.").arg(id));
}

QString CommandRegistry::unavailableReason(const QString& id) const
{
    const CommandDescriptor* descriptor = find(id);
    return descriptor ? text(descriptor->unavailableReason) : QString();
}

QString CommandRegistry::shortcut(const QString& id) const
{
    // Tests for presence, not for text: an empty override means the key was taken away and must
    // not fall back to the declared one.
    if (const auto it = m_overrides.constFind(id); it != m_overrides.cend())
        return *it;
    const CommandDescriptor* descriptor = find(id);
    return descriptor ? text(descriptor->shortcut) : QString();
}

QString CommandRegistry::commandWithShortcut(const QString& notation, MenuEnabledRule rule) const
{
    // No declared command has an empty id, so passing one leaves no command out of the search.
    return shortcutTaken(notation, rule, QString());
}

std::expected<void, QString> CommandRegistry::overrideShortcut(const QString& id, const QString& notation)
{
    const auto command = resolve(id);
    if (!command)
        return std::unexpected(command.error());
    if (!notation.isEmpty()) {
        if (!KeyCombo::parse(notation))
            return std::unexpected(
                QStringLiteral("The key \u201C%1\u201D for \u201C%2\u201D cannot be read.").arg(notation, id));
        // Passing the command's own id lets it be given the key it already has.
        if (const QString other = shortcutTaken(notation, (*command)->enabled, id); !other.isEmpty())
            return std::unexpected(
                QStringLiteral("The key \u201C%1\u201D for \u201C%2\u201D is taken by \u201C%3\u201D.")
                    .arg(notation, id, other));
    }
    m_overrides.insert(id, notation);
    // resolve() found the id above, so value() cannot fall back to 0, which is the first command's
    // index.
    setKey(m_byId.value(id), notation);
    return {};
}

} // namespace oryn
