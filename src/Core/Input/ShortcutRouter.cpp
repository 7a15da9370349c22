#include "Core/Input/ShortcutRouter.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWindow>

namespace oryn {

QString description(ShortcutError error)
{
    switch (error) {
    case ShortcutError::unparsable: return QStringLiteral("The key equivalent could not be read.");
    case ShortcutError::clash: return QStringLiteral("Another action already owns this key at the same precedence.");
    }
    return {};
}

namespace {
bool acceptsText(QObject* object)
{
    if (!object)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

/// The editing keys of every text field, whichever desktop's key scheme the field
/// follows (one names Ctrl+Y for redo, another Ctrl+Shift+Z): in a text field none of
/// them is ever a window command.
bool isTextEditingKey(const KeyCombo& combo)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    switch (combo.key) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Y: return combo.modifiers == ctrl;
    case Qt::Key_Z: return combo.modifiers == ctrl || combo.modifiers == ctrlShift;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return combo.modifiers == ctrl || combo.modifiers == ctrlShift;
    default: return false;
    }
}

/// Whether the focused object uses this key itself: it is asked the way Qt asks it
/// before any shortcut, with a shortcut-override event of its own. A line edit claims
/// Select All, Undo, Redo, Copy, Cut, Paste, word moves and deletes, and so on; a key
/// it has no use for (Ctrl+S) it leaves to the window. The event goes to the object
/// directly, past the application's filters, so this router does not see it again.
bool focusClaims(QObject* focus, const QKeyEvent& event)
{
    if (!focus)
        return false;
    QKeyEvent ask(QEvent::ShortcutOverride, event.key(), event.modifiers(), event.nativeScanCode(),
                  event.nativeVirtualKey(), event.nativeModifiers(), event.text(), event.isAutoRepeat(), event.count());
    ask.ignore();
    focus->event(&ask);
    return ask.isAccepted();
}
} // namespace

bool focusAcceptsText()
{
    return acceptsText(QGuiApplication::focusObject());
}

ShortcutRouter::ShortcutRouter(QObject* parent)
    : QObject(parent)
    , m_textEntryActive(focusAcceptsText)
{
}

std::expected<void, ShortcutError> ShortcutRouter::add(Binding binding)
{
    auto& list = m_table[binding.combo];
    for (const Binding& b : list)
        if (b.precedence == binding.precedence)
            return std::unexpected(ShortcutError::clash);
    list.append(std::move(binding));
    std::sort(list.begin(), list.end(), [](const Binding& a, const Binding& b) { return a.precedence > b.precedence; });
    Q_EMIT bindingsChanged();
    return {};
}

std::expected<void, ShortcutError> ShortcutRouter::add(const QString& actionId, const QString& notation, int precedence,
                                                       std::function<void()> run, std::function<bool()> isEnabled)
{
    const auto combo = KeyCombo::parse(notation);
    if (!combo)
        return std::unexpected(ShortcutError::unparsable);
    return add(Binding{actionId, *combo, precedence, std::move(isEnabled), std::move(run)});
}

void ShortcutRouter::remove(const QString& actionId)
{
    bool removed = false;
    for (auto it = m_table.begin(); it != m_table.end();) {
        removed = it->removeIf([&](const Binding& b) { return b.actionId == actionId; }) > 0 || removed;
        it = it->isEmpty() ? m_table.erase(it) : std::next(it);
    }
    if (removed)
        Q_EMIT bindingsChanged();
}

const ShortcutRouter::Binding* ShortcutRouter::enabledBindingOf(const QString& command) const
{
    const Binding* best = nullptr;
    for (const QList<Binding>& list : m_table)
        for (const Binding& b : list)
            if (b.command == command && (!best || b.precedence > best->precedence) && (!b.isEnabled || b.isEnabled()))
                best = &b;
    return best;
}

const ShortcutRouter::Binding* ShortcutRouter::resolve(const KeyCombo& combo) const
{
    if (const Binding* b = resolveExactly(combo))
        return b;
    // The key a Linux keyboard labels Delete does what the "Delete" (Backspace)
    // commands do, with the same modifiers, unless something binds it itself.
    if (combo.key == Qt::Key_Delete && !claims(combo))
        return resolveExactly(KeyCombo{combo.modifiers, Qt::Key_Backspace});
    return nullptr;
}

bool ShortcutRouter::claims(const KeyCombo& combo) const
{
    if (m_table.contains(combo))
        return true;
    for (const MovedKey& moved : m_moved)
        if (moved.combo == combo)
            return true;
    return false;
}

const ShortcutRouter::Binding* ShortcutRouter::resolveExactly(const KeyCombo& combo) const
{
    // A user's own key comes first; the latest move wins a shared combination.
    const Binding* moved = nullptr;
    quint64 movedOrder = 0;
    for (auto it = m_moved.cbegin(); it != m_moved.cend(); ++it) {
        if (it->combo != combo || (moved && it->order < movedOrder))
            continue;
        if (const Binding* b = enabledBindingOf(it.key())) {
            moved = b;
            movedOrder = it->order;
        }
    }
    if (moved)
        return moved;
    const auto it = m_table.constFind(combo);
    if (it == m_table.constEnd())
        return nullptr;
    for (const Binding& b : *it)
        if ((b.command.isEmpty() || !m_moved.contains(b.command)) && (!b.isEnabled || b.isEnabled()))
            return &b;
    return nullptr;
}

void ShortcutRouter::setCommandKey(const QString& command, const KeyCombo& combo)
{
    if (command.isEmpty())
        return;
    m_moved.insert(command, {combo, ++m_moveCount});
}

void ShortcutRouter::clearCommandKey(const QString& command)
{
    m_moved.remove(command);
}

void ShortcutRouter::clearCommandKeys()
{
    m_moved.clear();
}

std::optional<KeyCombo> ShortcutRouter::commandKey(const QString& command) const
{
    const auto it = m_moved.constFind(command);
    return it == m_moved.cend() ? std::nullopt : std::optional(it->combo);
}

std::optional<KeyCombo> ShortcutRouter::installedKey(const QString& command) const
{
    std::optional<KeyCombo> combo;
    int precedence = 0;
    for (auto it = m_table.cbegin(); it != m_table.cend(); ++it)
        for (const Binding& b : *it)
            if (b.command == command && (!combo || b.precedence > precedence)) {
                combo = it.key();
                precedence = b.precedence;
            }
    return combo;
}

bool ShortcutRouter::hasBindingFor(const QString& command) const
{
    if (command.isEmpty())
        return false;
    for (const QList<Binding>& list : m_table)
        for (const Binding& b : list)
            if (b.command == command)
                return true;
    return false;
}

bool ShortcutRouter::trigger(const KeyCombo& combo)
{
    const Binding* b = resolve(combo);
    if (!b)
        return false;
    // Copy first: the action may change the table.
    const QString id = b->actionId;
    const auto run = b->run;
    if (run)
        run();
    Q_EMIT triggered(id);
    return true;
}

void ShortcutRouter::install(QObject* scope)
{
    m_scope = scope;
    // Key events go to the focused object, so the filter sits on the application and
    // keeps to the events aimed inside the scope.
    QCoreApplication::instance()->installEventFilter(this);
}

void ShortcutRouter::addScope(QObject* scope)
{
    m_extraScopes.removeAll(nullptr);
    if (scope && !m_extraScopes.contains(scope))
        m_extraScopes.append(scope);
}

bool ShortcutRouter::inScope(QObject* object) const
{
    for (QObject* o = object; o; o = o->parent())
        if (o == m_scope || (!m_extraScopes.isEmpty() && m_extraScopes.contains(o)))
            return true;
    return false;
}

const ShortcutRouter::Binding* ShortcutRouter::resolveForEvent(const KeyCombo& combo) const
{
    if (combo.isBare() && m_textEntryActive && m_textEntryActive())
        return nullptr;
    return resolve(combo);
}

bool ShortcutRouter::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && m_scope
        && inScope(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyCombo combo = KeyCombo::fromEvent(*key);
        // A window behind an open modal dialog takes no keys: they are the dialog's.
        if (QGuiApplication::modalWindow() && !inScope(QGuiApplication::modalWindow()))
            return QObject::eventFilter(watched, event);
        // A text field keeps the keys it edits with, whatever else they are bound to.
        // The field is the object the key is aimed at: the application's focus object
        // is that of the window the system calls active, which need not be the window
        // the key arrived in (no window is active on a desktop without a window
        // manager, and a key still reaches the field the user clicked).
        const bool aimedAtText = acceptsText(watched);
        const bool textEntry = aimedAtText || (m_textEntryActive && m_textEntryActive());
        if (textEntry
            && (isTextEditingKey(combo) || focusClaims(aimedAtText ? watched : QGuiApplication::focusObject(), *key)))
            return QObject::eventFilter(watched, event);
        if (textEntry ? (!combo.isBare() && resolve(combo)) : resolveForEvent(combo) != nullptr) {
            if (event->type() == QEvent::ShortcutOverride) {
                // Claim the key so no widget-level shortcut or default binding takes it.
                event->accept();
                return true;
            }
            trigger(combo);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oryn
