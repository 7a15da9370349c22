#pragma once

#include "Platform/Foundation/Scheduler.h"
#include "Theme/ORYNViewExtensions.h"
#include "Views/Components/SyncCoalescer.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace oryn {

class FittingScrollArea;
class PinnedPanelFoot;

/// Keeps `overlay` at an edge or corner of `host` (a child of it), at its size hint,
/// inset by `insets`; follows the host's resizes. `Qt::AlignTop | Qt::AlignHCenter`
/// centres along the top edge, and so on.
class OverlayAnchor : public QObject {
    Q_OBJECT
public:
    OverlayAnchor(QWidget* overlay, QWidget* host, Qt::Alignment alignment, QMargins insets);
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_host;
    Qt::Alignment m_alignment;
    QMargins m_insets;
};

/// A sheet driven by a Boolean: while the flag is true a dimmed layer covers `host` and
/// shows the sheet built by `make` centred on it; when the flag turns false the sheet is
/// destroyed. Escape or a click on the dim layer sets the flag false (the caller's store
/// decides), so the flag stays the single source of truth. A sheet taller or wider than
/// the host is given the host's room: it first gives up its empty space and lets its
/// own lists scroll (also a sheet of a fixed height), and scrolls inside the room for
/// what still does not fit. While it scrolls down, the bar of buttons at its foot
/// (PinnedPanelFoot finds it) stays in sight at the bottom of that room, drawn on the
/// sheet's own surface, and its place in the sheet is kept empty under it, so scrolled
/// to the end the sheet looks as it does whole.
class SheetHost : public QObject {
    Q_OBJECT
public:
    SheetHost(QWidget* host, Binding<bool> isPresented, std::function<QWidget*(QWidget* parent)> make);
    ~SheetHost() override;
    /// Re-reads the flag; call from the owning view's sync.
    void sync();
    /// When the flag asks for the sheet, takes it a step nearer to showing, hidden,
    /// for `sync()` to show: the first call builds it, the second polishes it and
    /// works out the size of each of its widgets, the third lays it out and draws
    /// it once off screen (so its first paint finds its text laid out). A large
    /// sheet's building, its sizing, its layout and its first paint then fall on
    /// different event-loop turns. Does nothing once the sheet is laid out.
    void prepare();
    QWidget* sheet() const { return m_sheet; }
    /// The sheet's bar of buttons while it is held in sight over the scrolling sheet;
    /// null while the sheet shows whole (the bar is then in its own place).
    QWidget* pinnedFoot() const;
    bool isShowing() const { return m_layer && !m_layer->isHidden(); }
    /// Closes the sheet as Escape does: the flag is set false and re-read.
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    /// Sizes the sheet's scroll area to the sheet, inside the layer, and holds the
    /// sheet's bar in sight when it scrolls down.
    void fit();
    /// Lays the held bar, and the strip of sheet it is drawn on, over the bottom of
    /// the scroll area, where the bar would be with the sheet scrolled to its end.
    void placeFoot();

    QPointer<QWidget> m_host;
    Binding<bool> m_isPresented;
    std::function<QWidget*(QWidget*)> m_make;
    QPointer<QWidget> m_layer;
    QPointer<QWidget> m_sheet;
    QPointer<FittingScrollArea> m_scroll;
    QPointer<QWidget> m_footStrip;
    std::unique_ptr<PinnedPanelFoot> m_foot;
    // The sheet's own height limits, and those the host last gave it.
    int m_ownMinHeight = 0;
    int m_ownMaxHeight = QWIDGETSIZE_MAX;
    std::optional<std::pair<int, int>> m_givenHeights;
    bool m_polished = false;
    bool m_laidOut = false;
};

/// A popover: a frameless pop-up with a painted surface, shown next to an anchor
/// widget, closed by a click outside or Escape; `onDismiss` runs once when it closes.
class Popover : public QFrame {
    Q_OBJECT
public:
    explicit Popover(QWidget* content, QWidget* parent = nullptr);
    /// Shows below `anchor` (above when there is no room below).
    void showFor(QWidget* anchor);
    std::function<void()> onDismiss;

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dismissed = false;
};

/// Draws siblings in z-index order: higher on top, equal values in list order (later on top).
/// `zIndexOf` reads each widget's "orynZIndex" property (FloatingPanelFrame sets it); none is 0.
void restackByZIndex(const QList<QWidget*>& siblingsInListOrder);
int zIndexOf(const QWidget* widget);

/// A banner or toast that removes itself after `delaySeconds` (on the given scheduler).
/// A new message restarts the delay. `onDismissed` runs when it goes.
class SelfDismissingBanner : public QWidget {
    Q_OBJECT
public:
    explicit SelfDismissingBanner(double delaySeconds, Scheduler& scheduler = Scheduler::shared(),
                                  QWidget* parent = nullptr);
    ~SelfDismissingBanner() override;
    void showMessage(const QString& text, const QColor& tint);
    void dismiss();
    QString message() const { return m_text; }
    std::function<void()> onDismissed;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qint64 m_delayMs;
    Scheduler& m_scheduler;
    Scheduler::TaskId m_token = 0;
    QString m_text;
    QColor m_tint;
};

} // namespace oryn
