#pragma once

#include "Core/Style/KitAnimation.h"
#include "Core/Style/KitMotion.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;

namespace oryn {

class FittingScrollArea;
class PinnedPanelFoot;
class FloatingPanelEffect;
class FloatingPanelShadow;

/// The frame of a floating tool panel: gives its content the look's size (the content
/// fills it up to its own limits, centred), casts the shadow outside its own rectangle,
/// carries the z-index for restackByZIndex(), and plays the look's transition when the
/// panel is inserted or removed.
///
/// At rest the content paints straight to the window and the shadow is a sibling
/// widget stacked just under the frame (it follows the frame's place, size, visibility
/// and drawing order, and lets the mouse through), painted from a cached nine-patch, so
/// an update inside the panel costs the shadow nothing. Only a running transition draws
/// the whole frame through an effect, which scales and fades it. Each of its frames, and
/// the frame once at rest, is redrawn whole through a see-through cover over the
/// content: an update of the frame itself would leave its opaque controls out.
///
/// A new frame starts removed (hidden). present(true, animation) inserts it: it shows
/// and takes its full room in the layout at once while its content enters; present(false,
/// animation) plays the exit and then hides it and emits removed(), after which the owner
/// may delete it. Without an animation either change is immediate. A call during a
/// transition turns it round from where the panel is at that moment.
///
/// In a vertical stack add it centred (Qt::AlignHCenter), except a full-area look,
/// which takes the whole row.
///
/// Given less room than its look asks for (a panel taller than a small or scaled
/// screen), the frame takes the room; its content shrinks as far as its layout
/// allows (a panel of a fixed height gives up its empty space) and scrolls inside
/// for the rest; sizeWithin() says what size that is. While it scrolls, the panel
/// kit's action bar at the foot of the panel stays in sight under the scrolling
/// part (pinnedFoot()).
///
/// The frame is opaque: it fills its rectangle with the panel kit's surface under the
/// content, so nothing behind a panel shows through where the content leaves room.
/// It carries a close button in its top-right corner (unless the content brings a
/// close button of its own, found by its name) and closes on Escape while focus is
/// inside it; both only emit closeRequested(), the owner decides.
///
/// Time comes from the injected Scheduler: progress() is read off its clock, and a frame
/// tick on it repaints the transition, so tests step through one on a FakeScheduler.
class FloatingPanelFrame : public QWidget {
    Q_OBJECT
public:
    /// Repaint interval of a running transition.
    static constexpr qint64 kFrameIntervalMs = 16;

    FloatingPanelFrame(QWidget* content, FloatingPanelLook look, Scheduler& scheduler = Scheduler::shared(),
                       QWidget* parent = nullptr);
    ~FloatingPanelFrame() override;

    void present(bool shown, std::optional<KitAnimation> animation = std::nullopt);
    /// Whether the panel is inserted or entering (as opposed to leaving or removed).
    bool isPresented() const { return m_motion.to() > 0; }
    bool isAnimating() const { return m_animating; }
    /// 0 removed, 1 in place; a spring may overshoot slightly on the way.
    double progress() const;
    /// Scale, shift and opacity the content is drawn with now.
    PanelTransition::Look currentLook() const { return m_look.transition.lookAt(progress()); }

    const FloatingPanelLook& look() const { return m_look; }
    int zIndex() const { return m_look.zIndex; }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The size the frame takes inside `room`: its look's whole size where that fits;
    /// otherwise no more than the room, a little wider (where there is room) for the
    /// bar its content then scrolls with.
    QSize sizeWithin(QSize room) const;
    /// What the content scrolls in when the frame is smaller than the content.
    FittingScrollArea* scrollArea() const { return m_scroll; }
    /// The panel's action bar while it is held under the scrolling part; null while
    /// the panel shows whole (the bar is then in its own place in the panel).
    QWidget* pinnedFoot() const;

    /// The frame's own close button; null when the content brings its own.
    QAbstractButton* closeButton() const { return m_close; }

Q_SIGNALS:
    /// The close button was clicked or Escape was pressed inside the panel.
    void closeRequested();
    /// The exit has finished and the frame is hidden.
    void removed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeContent();
    /// The least height the frame can lay its content (and a pinned bar) out in, no
    /// more than `whole`.
    int leastContentHeight(int whole) const;
    /// The content's own least height, as the panel set it (the frame may lower it).
    int ownMinimumHeight() const;
    /// Lets the content be `foot` shorter than the panel made it, and a panel of a
    /// fixed height as short as `height` where that gives up only empty space.
    void constrainContent(int foot, int height);
    void placeCloseButton();
    /// Lays the content out at once, outside in.
    void layOutContentNow();
    /// Ends the rows whose controls reach into `corner` (the close button's square
    /// and its gap) short of it; false where no row could give that room up.
    bool makeRoomInTopRow(const QList<std::pair<QWidget*, QRect>>& controls, const QRect& corner);
    /// The panel's innermost visible widgets and where they draw, in the frame's coordinates.
    QList<std::pair<QWidget*, QRect>> drawnControls() const;
    double secondsSinceStart() const;
    void scheduleTick();
    void tick();
    void settle();
    /// Shows the resting shadow under the frame where it is, or hides it.
    void followShadow();
    /// Has the window draw the frame's whole rectangle (and what its effect reaches)
    /// again, its opaque controls included.
    void redrawWhole();

    QPointer<QWidget> m_content; // the owner may still delete it
    FloatingPanelLook m_look;
    Scheduler& m_scheduler;
    FittingScrollArea* m_scroll;
    std::unique_ptr<PinnedPanelFoot> m_foot;
    // The content's own height limits, and those the frame last gave it.
    int m_ownMinHeight = 0;
    int m_ownMaxHeight = QWIDGETSIZE_MAX;
    std::optional<std::pair<int, int>> m_givenHeights;
    std::optional<QSize> m_wholeWhilePinned;
    FloatingPanelEffect* m_effect;
    // A see-through, childless widget over everything in the frame: see redrawWhole().
    QWidget* m_cover;
    QPointer<FloatingPanelShadow> m_shadow; // a sibling; the parent may delete it first
    QAbstractButton* m_close = nullptr;
    bool m_closePlacementPending = false;
    KitMotion m_motion = KitMotion::atRest(0);
    qint64 m_startedAt = 0;
    bool m_animating = false;
    Scheduler::TaskId m_tick = 0;
};

} // namespace oryn
