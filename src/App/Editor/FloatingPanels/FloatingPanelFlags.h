#pragma once

#include "Actions/Registry/FloatingPanelRow.h"
#include "Core/Style/KitAnimation.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorSession;

/// Opens and closes hosted panels with the animation the change runs in.
///
/// A panel is open while its flag is in the window state's open tool panels. The host
/// animates an entry's insertion or removal with the animation of the change that
/// caused it; changes made here leave that animation for the host to take, and a flag
/// changed elsewhere (without a note) animates with the panel spring, the animation of
/// the commands. `std::nullopt` means no animation: shown or hidden at once.
///
/// The notes live in a child object of the session, so they end with it.
class FloatingPanelFlags : public QObject {
    Q_OBJECT
public:
    /// Sets the flag; nothing (and no note) when it already has that value.
    static void setOpen(EditorSession& session, const QString& flag, bool open, std::optional<KitAnimation> animation);
    static void toggle(EditorSession& session, const QString& flag, std::optional<KitAnimation> animation);
    static bool isOpen(const EditorSession& session, const QString& flag);
    /// Closing after a result: the flag false in the default animation.
    static void close(EditorSession& session, const QString& flag);

    /// The animation of the last change of `flag`, and forgets it; the panel spring
    /// when the change left no note.
    static std::optional<KitAnimation> takeAnimation(EditorSession& session, const QString& flag);
    static KitAnimation animationFor(FloatingPanelRow::Motion motion);

private:
    explicit FloatingPanelFlags(QObject* parent);
    static FloatingPanelFlags& of(EditorSession& session);

    QHash<QString, std::optional<KitAnimation>> m_pending;
};

} // namespace oryn
