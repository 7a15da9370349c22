/*
 * Collects panel declarations, checks each one, and derives from them the lists that the host and
 * the commands read. Accepted declarations are kept in arrival order, and rebuild() recreates the
 * sorted rows, slots and tool flags from scratch after each one, so the derived lists are never
 * edited on their own. A refused declaration adds to the problem list and leaves the panels as
 * they were. A panel must be declared before an extra slot or a factory can name its flag.
 */
#include "Actions/Registry/PanelRegistry.h"

#include "Actions/Registry/PanelContext.h"

#include <QLoggingCategory>

#include <algorithm>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcPanels, "oryn.panels")

QString text(std::string_view s)
{
    // The length is passed because a view need not end in a null. Latin-1 turns each byte into one
    // character, so non-ASCII UTF-8 text would come out garbled.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

PanelSlotKind slotKind(const PanelDescriptor& d)
{
    // Opening::none does not arrive here: declare() refuses it together with a slot, and rebuild()
    // asks only for descriptors that have one.
    const bool openOnly = d.opening == FloatingPanelRow::Opening::openOnly;
    if (d.prepares)
        return openOnly ? PanelSlotKind::prepareThenOpen : PanelSlotKind::prepareThenToggle;
    return openOnly ? PanelSlotKind::openOnly : PanelSlotKind::toggle;
}

} // namespace

PanelRegistry& PanelRegistry::shared()
{
    // Built once, on first use. The declaration functions must work on the registry they are
    // given, since calling shared() from them would re-enter this initialisation, which is
    // undefined.
    static PanelRegistry registry = [] {
        PanelRegistry r;
        // The planned list goes first, so when a folder declares the same flag it is the folder's
        // entry that is refused.
        declarePlannedPanels(r);
        declareFolderPanels(r);
        for (const QString& problem : r.problems())
            qCCritical(lcPanels).noquote() << "panel declaration refused:" << problem;
        Q_ASSERT_X(r.problems().isEmpty(), "PanelRegistry::shared", "a panel flag or slot is declared twice");
        return r;
    }();
    return registry;
}

bool PanelRegistry::refuse(const QString& problem)
{
    m_problems.append(problem);
    return false;
}

bool PanelRegistry::declareListed(const PanelDescriptor& descriptor)
{
    // declare() stores this place with the descriptor. The count grows only on success, so a
    // refused entry leaves no gap, and the reset to -1 makes later plain declarations count as
    // landed.
    m_nextListed = m_listedCount;
    const bool declared = declare(descriptor);
    m_nextListed = -1;
    if (declared)
        ++m_listedCount;
    return declared;
}

bool PanelRegistry::declare(const PanelDescriptor& descriptor)
{
    const QString flag = text(descriptor.flag);
    if (flag.isEmpty())
        return refuse(QStringLiteral("a panel without a flag (%1)").arg(text(descriptor.panel)));
    if (m_byFlag.contains(flag))
        return refuse(QStringLiteral("flag %1 declared twice").arg(flag));
    if (!descriptor.slot.empty()) {
        // m_slots holds the extra slots too, so a clash with either kind is found.
        const auto taken = [&](const PanelSlot& s) { return s.slot == descriptor.slot; };
        if (std::any_of(m_slots.begin(), m_slots.end(), taken))
            return refuse(QStringLiteral("slot %1 of %2 declared twice").arg(text(descriptor.slot), flag));
    }
    // Refuses when exactly one side is missing: no guard with a text gives true != false, while no
    // guard with no text gives true != true and passes.
    if ((descriptor.guard == FloatingPanelRow::Guard::none) != descriptor.guardText.empty())
        return refuse(QStringLiteral("flag %1: a guard needs its refusal text, and only a guard has one").arg(flag));
    if (descriptor.menu == PanelMenu::none && !descriptor.menuGroup.empty())
        return refuse(QStringLiteral("flag %1: a menu group without its menu").arg(flag));
    if (descriptor.slot.empty() != (descriptor.opening == FloatingPanelRow::Opening::none))
        return refuse(
            QStringLiteral("flag %1: a panel without a slot opens by the window, and only such one").arg(flag));
    // The size before the push is the index the descriptor is about to get; m_listed grows in step
    // with m_descriptors.
    m_byFlag.insert(flag, qsizetype(m_descriptors.size()));
    m_descriptors.push_back(descriptor);
    m_listed.push_back(m_nextListed);
    rebuild();
    return true;
}

bool PanelRegistry::declareSlot(const PanelSlot& slot)
{
    const QString name = text(slot.slot);
    if (!m_byFlag.contains(text(slot.flag)))
        return refuse(QStringLiteral("slot %1 opens the undeclared flag %2").arg(name, text(slot.flag)));
    const auto taken = [&](const PanelSlot& s) { return s.slot == slot.slot; };
    if (name.isEmpty() || std::any_of(m_slots.begin(), m_slots.end(), taken))
        return refuse(QStringLiteral("slot %1 declared twice").arg(name));
    if ((slot.guard == PanelGuard::none) != slot.refusal.empty())
        return refuse(QStringLiteral("slot %1: a guard needs its refusal text").arg(name));
    if (slot.menu == PanelMenu::none && !slot.menuGroup.empty())
        return refuse(QStringLiteral("slot %1: a menu group without its menu").arg(name));
    // Kept apart because rebuild() clears m_slots and appends these again at the end.
    m_extraSlots.push_back(slot);
    rebuild();
    return true;
}

bool PanelRegistry::attachFactory(const QString& flag, Factory factory)
{
    const PanelDescriptor* descriptor = find(flag);
    if (!descriptor)
        return refuse(QStringLiteral("a factory for the undeclared flag %1").arg(flag));
    if (descriptor->kind == PanelDescriptor::Kind::windowSheet)
        return refuse(QStringLiteral("a factory for %1, which the window shows itself").arg(flag));
    if (!factory)
        return refuse(QStringLiteral("an empty factory for %1").arg(flag));
    if (m_factories.contains(flag))
        return refuse(QStringLiteral("a second factory for %1").arg(flag));
    m_factories.insert(flag, std::move(factory));
    return true;
}

const PanelDescriptor* PanelRegistry::find(const QString& flag) const
{
    const auto it = m_byFlag.constFind(flag);
    // Points into m_descriptors, so a later declaration may move the storage and leave the pointer
    // dangling.
    return it == m_byFlag.cend() ? nullptr : &m_descriptors[size_t(*it)];
}

QWidget* PanelRegistry::build(const PanelContext& context) const
{
    const auto it = m_factories.constFind(context.flag);
    return it == m_factories.cend() ? nullptr : (*it)(context);
}

QStringList PanelRegistry::flagsWithFactory() const
{
    QStringList flags;
    // Window sheets have no row, but attachFactory() refuses them, so no factory is missed.
    for (const FloatingPanelRow& row : m_rows) {
        const QString flag = text(row.flag);
        if (hasFactory(flag))
            flags.append(flag);
    }
    return flags;
}

void PanelRegistry::rebuild()
{
    std::vector<const PanelDescriptor*> ordered;
    ordered.reserve(m_descriptors.size());
    for (const PanelDescriptor& d : m_descriptors)
        ordered.push_back(&d);
    // The host order: section by section; within one, the panels still on the list of
    // those waiting for their code keep that list's order, then the landed panels by
    // title (the panel type without one), then flag. Never the order in which files
    // happen to be found, so moving a panel's folder does not move its row.
    const auto listedAt = [this](const PanelDescriptor* d) { return m_listed[size_t(d - m_descriptors.data())]; };
    const auto landedKey = [](const PanelDescriptor* d) {
        return std::pair(d->title.empty() ? d->panel : d->title, d->flag);
    };
    // With listed places 4 and 2 and a landed panel in one section, the order is 2, 4, landed.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const PanelDescriptor* a, const PanelDescriptor* b) {
        if (a->section != b->section)
            return a->section < b->section;
        const qsizetype la = listedAt(a);
        const qsizetype lb = listedAt(b);
        if ((la < 0) != (lb < 0))
            return la >= 0;
        if (la >= 0)
            return la < lb;
        return landedKey(a) < landedKey(b);
    });

    m_rows.clear();
    m_slots.clear();
    m_toolPanelFlags.clear();
    for (const PanelDescriptor* d : ordered) {
        if (d->kind == PanelDescriptor::Kind::toolPanel)
            m_toolPanelFlags.push_back(d->flag);
        // The slot takes the command's part of the descriptor; the host row is the
        // descriptor with its place and z-index.
        if (!d->slot.empty())
            m_slots.push_back({.slot = d->slot,
                               .flag = d->flag,
                               .kind = slotKind(*d),
                               .guard = d->guard,
                               .refusal = d->guardText,
                               .whenOpen = d->shownStatus,
                               .whenClosed = d->hiddenStatus,
                               .tone = d->statusTone,
                               .title = d->title,
                               .shortcut = d->shortcut,
                               .enabled = d->enabled,
                               .withoutPanel = d->withoutPanel,
                               .menu = d->menu,
                               .menuGroup = d->menuGroup,
                               .menuOrder = d->menuOrder});
        // A window sheet has its slot by now but takes no row, so positions stay gapless:
        // toolPanel, windowSheet, editDialog gives rows 1 and 2.
        if (d->kind == PanelDescriptor::Kind::windowSheet)
            continue;
        m_rows.push_back({*d, int(m_rows.size()) + 1, zIndexOf(d->layer)});
    }
    m_slots.insert(m_slots.end(), m_extraSlots.begin(), m_extraSlots.end());
}

} // namespace oryn
