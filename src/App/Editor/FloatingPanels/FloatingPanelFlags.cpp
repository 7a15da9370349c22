/*
 * Changes a panel's open flag in the window state and leaves a note of the animation for whoever
 * handles that change. Each session has its own set of notes, created on first use, and
 * takeAnimation uses up a note by reading it.
 */
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"

#include "App/Editor/EditorSession.h"

namespace oryn {

FloatingPanelFlags::FloatingPanelFlags(QObject* parent)
    : QObject(parent)
{
}

FloatingPanelFlags& FloatingPanelFlags::of(EditorSession& session)
{
    // The lookup goes by type among the session's direct children, so later calls find the object
    // created below instead of adding another.
    if (auto* notes = session.findChild<FloatingPanelFlags*>(QString(), Qt::FindDirectChildrenOnly))
        return *notes;
    return *new FloatingPanelFlags(&session);
}

void FloatingPanelFlags::setOpen(EditorSession& session, const QString& flag, bool open,
                                 std::optional<KitAnimation> animation)
{
    // Without this check a change that alters nothing would leave a note behind, and a later
    // change made elsewhere could take it.
    if (isOpen(session, flag) == open)
        return;
    // The note goes first: the host reads it while handling the state change.
    of(session).m_pending.insert(flag, animation);
    session.updateWindowState([&](EditorWindowState& state) {
        if (open)
            state.openToolPanels.insert(flag);
        else
            state.openToolPanels.remove(flag);
    });
}

void FloatingPanelFlags::toggle(EditorSession& session, const QString& flag, std::optional<KitAnimation> animation)
{
    setOpen(session, flag, !isOpen(session, flag), animation);
}

bool FloatingPanelFlags::isOpen(const EditorSession& session, const QString& flag)
{
    return session.windowState().isToolPanelOpen(flag);
}

void FloatingPanelFlags::close(EditorSession& session, const QString& flag)
{
    setOpen(session, flag, false, KitAnimation::standard());
}

std::optional<KitAnimation> FloatingPanelFlags::takeAnimation(EditorSession& session, const QString& flag)
{
    FloatingPanelFlags& notes = of(session);
    const auto it = notes.m_pending.find(flag);
    // A missing note differs from a stored nullopt: the first gives the panel spring, the second
    // means no animation. A second call for the same change therefore gets the spring.
    if (it == notes.m_pending.end())
        return KitAnimation::panelToggle();
    // Copied out first, because erasing the entry invalidates the iterator.
    const std::optional<KitAnimation> animation = *it;
    notes.m_pending.erase(it);
    return animation;
}

KitAnimation FloatingPanelFlags::animationFor(FloatingPanelRow::Motion motion)
{
    switch (motion) {
    case FloatingPanelRow::Motion::panelSpring: return KitAnimation::panelToggle();
    case FloatingPanelRow::Motion::defaultCurve: return KitAnimation::standard();
    case FloatingPanelRow::Motion::easeInOutQuick: return KitAnimation::easeInOut(0.2);
    case FloatingPanelRow::Motion::hudSpring: return KitAnimation::spring(0.25, 0.825);
    }
    return KitAnimation::panelToggle();
}

} // namespace oryn
