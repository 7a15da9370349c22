#include "Core/Input/ShortcutRouter.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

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
bool focusAcceptsText()
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}
} // namespace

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
    for (auto it = m_table.begin(); it != m_table.end();) {
        it->removeIf([&](const Binding& b) { return b.actionId == actionId; });
        it = it->isEmpty() ? m_table.erase(it) : std::next(it);
    }
}

const ShortcutRouter::Binding* ShortcutRouter::resolve(const KeyCombo& combo) const
{
    const auto it = m_table.constFind(combo);
    if (it == m_table.constEnd())
        return nullptr;
    for (const Binding& b : *it)
        if (!b.isEnabled || b.isEnabled())
            return &b;
    return nullptr;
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

bool ShortcutRouter::inScope(QObject* object) const
{
    for (QObject* o = object; o; o = o->parent())
        if (o == m_scope)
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
        if (resolveForEvent(combo)) {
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
