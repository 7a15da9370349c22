/*
 * Keeps descriptors in a vector in declaration order and finds them through a hash from id to
 * index. declare() is the single way in, and declarePanelSlots() goes through it too, so a refused
 * id changes nothing but the problem list. Lookups build on find().
 */
#include "Panels/CommandRegistry.h"

#include "Panels/PanelRegistry.h"

namespace oryn {
namespace {

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

bool CommandRegistry::declare(const CommandDescriptor& descriptor)
{
    const QString id = text(descriptor.id);
    if (id.isEmpty()) {
        m_problems.append(QStringLiteral("a command without an id (%1)").arg(text(descriptor.title)));
        return false;
    }
    if (m_byId.contains(id)) {
        m_problems.append(QStringLiteral("command %1 declared twice").arg(id));
        return false;
    }
    // The index is taken before the push, so it equals the new descriptor's position; m_ids grows
    // in step.
    m_byId.insert(id, qsizetype(m_descriptors.size()));
    m_descriptors.push_back(descriptor);
    m_ids.push_back(descriptor.id);
    return true;
}

void CommandRegistry::declarePanelSlots(const PanelRegistry& panels)
{
    for (const PanelSlot& slot : panels.panelSlots()) {
        // A slot whose flag matches no panel is still declared, just with an empty text.
        const PanelDescriptor* panel = panels.find(text(slot.flag));
        declare(CommandDescriptor{slot.slot, panel ? panel->panel : std::string_view{}, {}});
    }
}

const CommandDescriptor* CommandRegistry::find(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    // The pointer leads into the vector, so a later declare() may invalidate it.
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

} // namespace oryn
