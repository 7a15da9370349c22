#pragma once

#include "Core/Style/KitAnimation.h"
#include "Panels/FloatingPanelRow.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace oryn {

class EditorSession;
class FloatingPanelFrame;
class FloatingPanelReservation;
class FloatingPanelRegistry;

/// The editor window's floating tool panels: shows every hosted panel whose flag is
/// open, whose factory is registered and whose second condition holds, framed,
/// shadowed and ordered as its row of the host table says.
///
/// Placement. The host overlays the window's body (its parent; it follows the
/// parent's size and should be raised above the other children). Open panels are
/// laid out as rows at the bottom, top to bottom in host order, each centred at its
/// own size; a full-area panel covers the whole host. The rows' total height is
/// reservedHeight(); the window keeps its main area clear of them by putting
/// layoutReservation() last in its vertical stack, so the main area takes the height
/// that remains. Outside the panels (and their shadows) the host is transparent to
/// the mouse.
///
/// Lifecycle. An entry is built from its factory when it becomes present and plays
/// its transition in the animation of the change (FloatingPanelFlags); when it goes
/// it plays the exit and is then deleted with everything the panel owns, so a
/// reopened panel starts afresh. Drawing order: higher z-index on top, equal ones in
/// host order.
///
/// Main thread only; the session and the registry must outlive the host.
class FloatingPanelHost : public QWidget {
    Q_OBJECT
public:
    FloatingPanelHost(EditorSession& session, const FloatingPanelRegistry& registry, QWidget* parent,
                      Scheduler& scheduler = Scheduler::shared());
    ~FloatingPanelHost() override;

    /// The presentation of a row's entry.
    static FloatingPanelLook lookFor(const FloatingPanelRow& row);

    /// Height of the rows of open panels at the bottom (full-area panels take none).
    int reservedHeight() const { return m_reserved; }
    /// A widget exactly reservedHeight() tall, for the window's vertical stack.
    QWidget* layoutReservation() const;

    /// The frame of a present entry (entering or leaving included); null otherwise.
    FloatingPanelFrame* entry(const QString& flag) const;
    /// Present entries in host order.
    QList<FloatingPanelFrame*> entries() const;

    /// Re-reads the flags and conditions; runs on every change of the window state.
    void sync();

Q_SIGNALS:
    void reservedHeightChanged(int height);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insert(const FloatingPanelRow& row, std::optional<KitAnimation> animation);
    void relayout();

    EditorSession& m_session;
    const FloatingPanelRegistry& m_registry;
    Scheduler& m_scheduler;
    QHash<QString, QPointer<FloatingPanelFrame>> m_frames;
    QPointer<FloatingPanelReservation> m_reservation;
    int m_reserved = 0;
};

} // namespace oryn
