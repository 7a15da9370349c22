#include "Core/Input/ShortcutBinder.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Input/ShortcutStore.h"

#include <QLoggingCategory>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcBinder, "oryn.shortcuts.binder")

namespace {
// Below every menu item and hidden button: a slot binding only stands in where
// the command has none of its own.
constexpr int kSlotBindingPrecedence = -1000;
const QString kSlotBindingPrefix = QStringLiteral("Shortcut/");
} // namespace

ShortcutBinder::ShortcutBinder(ShortcutStore& store, ShortcutRouter& router, SlotAccess access, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_router(&router)
    , m_slots(std::move(access))
{
    connect(&m_store, &ShortcutStore::changed, this, &ShortcutBinder::apply);
    // Hidden buttons come and go with the editor: which ids can bind changes then.
    // Once per turn of the event loop, and never from inside an apply.
    connect(&router, &ShortcutRouter::bindingsChanged, this, [this] {
        if (m_applying || m_reapplyPending)
            return;
        m_reapplyPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_reapplyPending = false;
                apply();
            },
            Qt::QueuedConnection);
    });
    apply();
}

ShortcutBinder::~ShortcutBinder()
{
    removeSlotBindings();
    if (m_router)
        m_router->clearCommandKeys();
}

bool ShortcutBinder::isBindable(const QString& id) const
{
    if (id.isEmpty())
        return false;
    return (m_router && m_router->hasBindingFor(id)) || (m_slots.isSlot && m_slots.isSlot(id));
}

std::optional<KeyCombo> ShortcutBinder::liveKey(const QString& id) const
{
    if (!m_router)
        return std::nullopt;
    if (const auto moved = m_router->commandKey(id))
        return moved->key == Qt::Key_unknown ? std::nullopt : moved;
    return m_router->installedKey(id);
}

QString ShortcutBinder::shadowedBy(const QString& id) const
{
    if (!m_router)
        return {};
    const auto key = liveKey(id);
    if (!key)
        return {};
    const auto* winner = m_router->resolve(*key);
    // Only a user's own key shadows: the table's shared defaults are settled by the menus.
    if (!winner || winner->command == id || winner->command.isEmpty() || !m_store.hasOverride(winner->command))
        return {};
    return winner->command;
}

void ShortcutBinder::removeSlotBindings()
{
    if (m_router)
        for (const QString& binding : std::as_const(m_slotBindings))
            m_router->remove(binding);
    m_slotBindings.clear();
}

void ShortcutBinder::apply()
{
    if (!m_router)
        return;
    const auto& overrides = m_store.overrides();
    m_applying = true;
    removeSlotBindings();
    m_router->clearCommandKeys();
    m_unbound.clear();
    // In assignment order: of two commands given one key, the later takes it.
    for (const QString& id : m_store.assignmentOrder()) {
        const QString text = overrides.value(id);
        if (!isBindable(id)) {
            m_unbound.append(id);
            continue;
        }
        std::optional<KeyCombo> combo = text.isEmpty() ? std::optional(KeyCombo{}) : KeyGlyphs::toCombo(text);
        if (!combo) {
            qCWarning(lcBinder) << "the key" << text << "for" << id << "names no key; the command keeps its own";
            m_unbound.append(id);
            continue;
        }
        m_router->setCommandKey(id, *combo);
        if (combo->key == Qt::Key_unknown || m_router->hasBindingFor(id) || !m_slots.isSlot || !m_slots.isSlot(id))
            continue;
        const QString bindingId = kSlotBindingPrefix + id;
        const SlotAccess access = m_slots;
        auto added = m_router->add({bindingId, *combo, kSlotBindingPrecedence - int(m_slotBindings.size()),
                                    [access, id] { return !access.isBound || access.isBound(id); },
                                    [access, id] {
                                        if (access.call)
                                            access.call(id);
                                    },
                                    id});
        if (added)
            m_slotBindings.append(bindingId);
    }
    m_applying = false;
    Q_EMIT applied();
}

} // namespace oryn
