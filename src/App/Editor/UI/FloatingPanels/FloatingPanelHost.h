#pragma once

#include "Actions/Registry/FloatingPanelRow.h"
#include "Core/Style/KitAnimation.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <optional>

namespace oryn {

class EditorSession;
class FloatingPanelFrame;
class FloatingPanelRegistry;

/// The editor window's floating tool panels: shows every hosted panel whose flag is
/// open, whose factory is registered and whose second condition holds, framed,
/// shadowed and ordered as its row of the host table says.
///
/// Placement. The host overlays the window's body (its parent; it follows the
/// parent's size and should be raised above the other children) and the panels
/// float over it: each opens fully inside the host as far as the host lies on the
/// available part of the screen, the first centred, each next one cascaded from the
/// last one opened (FloatingPanelPlacement), and stays where it opened while others
/// come and go; a resize of the window moves it the least that keeps it inside. A
/// panel taller or wider than that area is given the area and scrolls inside. A
/// full-area panel covers the whole host, a sliding one sits at the bottom centre
/// and one that pops from the top at the top centre. Outside the panels (and their
/// shadows) the host is transparent to the mouse.
///
/// Closing. Each panel's frame closes it with its close button or Escape; that sets
/// its flag false, as its command does.
///
/// Lifecycle. An entry is built from its factory when it becomes present and plays
/// its transition in the animation of the change (FloatingPanelFlags); when it goes
/// it plays the exit and is then deleted with everything the panel owns, so a
/// reopened panel starts afresh and a closed one holds no memory. Drawing order:
/// higher z-index on top, equal ones in the order they opened (the last on top).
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

    /// The screen's available area in global coordinates; by default that of the
    /// screen the host is on. Tests give the screen of their choosing.
    void setScreenArea(std::function<QRect()> screenArea);
    /// Where panels may lie, in the host's coordinates: the host's rectangle as far
    /// as it is on the screen's available area.
    QRect placementArea() const;

    /// The frame of a present entry (entering or leaving included); null otherwise.
    FloatingPanelFrame* entry(const QString& flag) const;
    /// Present entries in host order.
    QList<FloatingPanelFrame*> entries() const;

    /// Re-reads the flags and conditions; runs on every change of the window state.
    void sync();
    /// The part of the host that takes clicks: the panels and their shadows (empty
    /// when the host is hidden). Whatever lies outside it gets the click.
    QRegion clickableRegion() const;

Q_SIGNALS:
    /// The clickable region changed (a panel came, went, moved or was resized).
    void clickableRegionChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insert(const FloatingPanelRow& row, std::optional<KitAnimation> animation);
    /// What a click at `hostPoint` would reach if the host and its layers were not there.
    QWidget* widgetBeneath(QPoint hostPoint);
    /// Hands a mouse event that reached the host itself (a panel's shadow room) on
    /// to the widget beneath; false when there is none.
    bool forwardPointerEvent(QEvent* event);
    void relayout();
    void followParent();
    QRect boxFor(FloatingPanelFrame* frame, const QRect& area);
    std::optional<QRect> lastOpenedBox() const;

    EditorSession& m_session;
    const FloatingPanelRegistry& m_registry;
    Scheduler& m_scheduler;
    QHash<QString, QPointer<FloatingPanelFrame>> m_frames;
    /// Where each cascaded panel was put (its top-left, its size of the moment).
    QHash<FloatingPanelFrame*, QRect> m_boxes;
    /// Present panels in the order they opened, the last opened last.
    QList<QPointer<FloatingPanelFrame>> m_opened;
    std::function<QRect()> m_screenArea;
    /// Where the mouse press that the host let through went, until its release.
    QPointer<QWidget> m_forwardTo;
};

} // namespace oryn
