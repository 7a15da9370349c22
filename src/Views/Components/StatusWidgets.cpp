/*
 * Builds and paints small status widgets: a result card, a level meter, a metric tile and a
 * keyframe toggle, and keeps the list behind the toasts. The card and the tile lay out their
 * content once in the constructor, while the keyframe toggle is refreshed through setState. The
 * meter drives itself with one-shot tasks that re-arm themselves, and m_timer holds the id of the
 * pending one so that a new run can replace it. The toast manager draws nothing; it edits its list
 * and emits changed() for whoever shows it.
 */
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Components/ORYNAudioMonitorOverlay.h"
#include "Views/Components/ORYNKeyframeDiamond.h"
#include "Views/Components/ORYNMetricTile.h"
#include "Views/Components/ORYNToastManager.h"

#include "Core/Style/KitGeometry.h"
#include "Core/Style/KitTextRules.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QToolButton>

namespace oryn {

namespace {

// The icon box is a fifth larger than the symbol, rounded up: size 10 gives a 12 by 12 box. The
// close button's width in the card's column arithmetic follows from this.
QToolButton* plainSymbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    PanelKit::styleFlatButton(b);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2)));
    const int box = static_cast<int>(std::ceil(size * 1.2));
    b->setIconSize(QSize(box, box));
    return b;
}

SurfaceStyle toastStyle(const QColor& border)
{
    SurfaceStyle s;
    s.fill = ZODColor::bgPanel();
    s.cornerRadius = 8;
    s.borderColor = border;
    s.borderWidth = 1;
    s.shadow = ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.3f), 8, {0, 4}};
    return s;
}

} // namespace

ORYNAIResultToast::ORYNAIResultToast(const AIResultToastInput& result, std::function<void()> onDismiss, QWidget* parent)
    : Surface({}, parent)
{
    const auto look = AIResultToastLook::classify(result.success, result.affectedClipCount, result.skippedClipCount);
    setStyle(toastStyle(look.borderColor));
    // Read after setStyle, so that the margins are those of the style just applied. They are added
    // to the limit so that the visible card, not the card with its surroundings, may be 340 wide.
    const QMargins shadowRoom = contentsMargins();
    setMaximumWidth(340 + shadowRoom.left() + shadowRoom.right());
    auto* row = hstack(this, 12, QMargins(16, 12, 16, 12));
    m_symbol = new SymbolView(look.symbol, 16, look.symbolColor, this);
    row->addWidget(m_symbol);
    auto* texts = new QWidget(this);
    auto* col = vstack(texts, 4);
    // The command's name and the outcome quote what the user typed and the clips'
    // names: shown as data.
    auto* title =
        EditorChrome::label(ShownText::escaped(result.appliedCommandName),
                            ORYNType::systemFont(12, ORYNFontWeight::semibold), ZODColor::textPrimary(), texts);
    m_message = EditorChrome::label(QString(), ORYNType::systemFont(11), ZODColor::textSecondary(), texts);
    auto* close = plainSymbolButton(QStringLiteral("xmark"), 10, ZODColor::textSecondary(), this);
    // The callback is moved into the connection and tested at click time, so a card built without
    // one has a close button that does nothing.
    connect(close, &QToolButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        if (onDismiss)
            onDismiss();
    });
    // At most three lines: cut the text to what three lines of the column hold. The
    // column is what the card's width leaves beside the symbol and the close button,
    // so every line fits it as cut and none wraps again below the card's height.
    const QFontMetrics fm(m_message->font());
    // From 340 go the side margins (16 + 16), the symbol, the row's gaps (12, 8, 12) and the close
    // button. With a symbol 19 wide and a button 12 wide, 245 is left for text. A change to the
    // margins or spacing of the row must be repeated here, or the cut lines no longer match the
    // column.
    const int columnWidth = 340 - 32 - std::max(m_symbol->sizeHint().width(), int(16 * 1.2)) - 12 - 8 - 12
        - std::max(close->sizeHint().width(), 12);
    QStringList lines;
    QString rest = ShownText::escaped(result.message, ShownText::kMessageBound);
    while (!rest.isEmpty() && lines.size() < 3) {
        int n = rest.size();
        // Shortens the candidate until it fits. It stops at one character even if that is too
        // wide, so every pass consumes something and the loop ends.
        while (n > 1 && fm.horizontalAdvance(rest.left(n)) > columnWidth)
            --n;
        if (n < rest.size()) {
            // Prefers to break after the last space that fits; a word longer than the column is
            // split where it stops fitting. A space at index 0 does not count, since breaking
            // there would give an empty line.
            const qsizetype space = rest.left(n).lastIndexOf(u' ');
            if (space > 0)
                n = static_cast<int>(space + 1);
        }
        lines << rest.left(n).trimmed();
        rest = rest.mid(n);
    }
    // Text left after the third line is joined to that line and elided, so the reader sees that
    // the message goes on. An empty message produces no lines, hence the second test.
    if (!rest.isEmpty() && !lines.isEmpty())
        lines.last() = fm.elidedText(lines.last() + QStringLiteral(" ") + rest, Qt::ElideRight, columnWidth);
    m_message->setText(lines.join(u'\n'));
    col->addWidget(title);
    col->addWidget(m_message);
    row->addWidget(texts, 1);
    row->addSpacing(8);
    m_close = close;
    row->addWidget(close);
}

QString ORYNAIResultToast::symbol() const
{
    return m_symbol->symbol();
}

// Eight bars start at 0.3; the parentheses matter, as braces would make a list of the two values 8
// and 0.3. No task is started here: the first one comes from showEvent or setPlaying. An injected
// random source replaces the system generator and makes the levels repeatable.
ORYNAudioMonitorOverlay::ORYNAudioMonitorOverlay(bool isPlaying, Scheduler& scheduler, std::function<double()> random,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_playing(isPlaying)
    , m_scheduler(scheduler)
    , m_random(random ? std::move(random) : [] { return QRandomGenerator::system()->generateDouble(); })
    , m_levels(8, 0.3)
{
}

ORYNAudioMonitorOverlay::~ORYNAudioMonitorOverlay()
{
    stopTimer();
}

// Eight bars of 4, seven gaps of 4 and 8 of padding on both sides make 76 wide; 40 for the bars
// plus 4 above and below make 48 high. paintEvent repeats these numbers.
QSize ORYNAudioMonitorOverlay::sizeHint() const
{
    return {8 * 4 + 7 * 4 + 16, 40 + 8};
}

// An unchanged state returns early, so repeated calls don't restart the pending task's delay. Both
// branches cancel the running chain before they start their own.
void ORYNAudioMonitorOverlay::setPlaying(bool isPlaying)
{
    if (m_playing == isPlaying)
        return;
    m_playing = isPlaying;
    if (isPlaying)
        startMeter();
    else
        flattenMeter();
}

void ORYNAudioMonitorOverlay::showEvent(QShowEvent*)
{
    startMeter();
}
void ORYNAudioMonitorOverlay::hideEvent(QHideEvent*)
{
    stopTimer();
}

// Zero means that no task is pending. The id is cleared along with the cancel, so calling this
// twice is harmless and hasTimer() stays truthful.
void ORYNAudioMonitorOverlay::stopTimer()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_timer = 0;
}

void ORYNAudioMonitorOverlay::startMeter()
{
    stopTimer();
    const bool playing = m_playing; // as it was when this meter started
    // The playing state travels with the chain of ticks instead of being read from m_playing; a
    // change takes effect because setPlaying replaces the chain.
    m_timer = scheduleFor(m_scheduler, 80, this, [this, playing] { tick(playing); });
}

void ORYNAudioMonitorOverlay::tick(bool playing)
{
    // With random values from 0 up to 1, a playing level lies between 0.15 and 0.85. Two draws of
    // 0.5 give 0.15 + 0.2 + 0.15 = 0.5. The two separate draws make middle levels more frequent
    // than extremes.
    for (double& level : m_levels)
        level = playing ? (0.15 + 0.4 * m_random()) + 0.3 * m_random() : AudioMeterRules::decayWhileStopped(level);
    update();
    m_timer = scheduleFor(m_scheduler, 80, this, [this, playing] { tick(playing); });
}

void ORYNAudioMonitorOverlay::flattenMeter()
{
    stopTimer();
    m_timer = scheduleFor(m_scheduler, 60, this, [this] { flattenTick(); });
}

// Unlike tick, this chain ends by itself: once the levels count as flat it clears m_timer and
// schedules nothing more. The step comes before the test, so the final levels are painted too.
void ORYNAudioMonitorOverlay::flattenTick()
{
    for (double& level : m_levels)
        level = AudioMeterRules::flattenStep(level);
    update();
    if (AudioMeterRules::flattenDone(m_levels)) {
        m_timer = 0;
        return;
    }
    m_timer = scheduleFor(m_scheduler, 60, this, [this] { flattenTick(); });
}

void ORYNAudioMonitorOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SurfaceStyle s;
    s.fill = ZODColor::withOpacity(ZODColor::bgPanel(), 0.9);
    s.cornerRadius = 8;
    s.borderColor = ZODColor::borderSubtle();
    s.borderWidth = 1;
    paintSurface(p, QRectF(rect()), s);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Bars grow upwards from 4 above the lower edge. Bar i starts at 8 + 8 * i, so the last one
    // covers 64 to 68 and leaves 8 free at the hinted width of 76.
    const double bottom = height() - 4;
    for (int i = 0; i < m_levels.size(); ++i) {
        const double h = AudioMeterRules::barHeight(m_levels[i]);
        p.setBrush(AudioMeterRules::barColor(m_levels[i]));
        p.drawRoundedRect(QRectF(8 + i * 8, bottom - h, 4, h), 1, 1);
    }
}

ORYNMetricTile::ORYNMetricTile(const QString& label, const QString& value, std::optional<QString> subtitle,
                               std::optional<double> trend, std::optional<QString> icon, const QColor& color,
                               QWidget* parent)
    : QWidget(parent)
    , m_trend(trend)
    , m_color(color)
{
    auto* col = vstack(this, 4, QMargins(12, 12, 12, 12));
    // Created without a parent because the widget already has the column as its layout; addLayout
    // below hands it over.
    auto* header = hstack(nullptr, 4);
    if (icon)
        header->addWidget(new SymbolView(*icon, 9, ZODColor::withOpacity(color, 0.8), this));
    QFont lf = ORYNType::systemFont(8, ORYNFontWeight::semibold);
    lf.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    header->addWidget(EditorChrome::label(label.toUpper(), lf, ZODColor::textDisabled(), this));
    header->addStretch(1);
    if (trend) {
        const bool up = KitTextRules::trendIsUp(*trend);
        const QColor tc = up ? ZODColor::literal(0.2, 0.75, 0.35) : ZODColor::literal(0.85, 0.25, 0.25);
        header->addWidget(new SymbolView(up ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), 7, tc, this));
        header->addWidget(
            EditorChrome::label(trendText(), ORYNType::systemFont(7, ORYNFontWeight::semibold), tc, this));
    }
    col->addLayout(header);
    col->addWidget(
        EditorChrome::label(value, ORYNType::systemFont(18, ORYNFontWeight::bold), ZODColor::textPrimary(), this));
    if (subtitle)
        col->addWidget(EditorChrome::label(*subtitle, ORYNType::systemFont(9), ZODColor::textSecondary(), this));
}

// Also called from the constructor, which works because m_trend is set in the initialiser list.
// Without a trend the text is empty.
QString ORYNMetricTile::trendText() const
{
    return m_trend ? KitTextRules::trendPercent(*m_trend) : QString();
}

void ORYNMetricTile::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ORYNMetricTile::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ORYNMetricTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SurfaceStyle s;
    s.fill = m_hovered ? ZODColor::bgHover() : ZODColor::bgPanel();
    s.cornerRadius = 8;
    s.borderColor = m_hovered ? ZODColor::withOpacity(m_color, 0.3) : ZODColor::borderStrong();
    s.borderWidth = 1;
    paintSurface(p, QRectF(rect()), s);
}

namespace {
// A button whose `on` state is set from outside: a click only emits clicked() and does not flip
// it, so the drawing follows the caller's data. Hover changes the colour only while it is off.
class DiamondButton : public QAbstractButton {
public:
    bool on = false;
    bool hovered = false;
    using QAbstractButton::QAbstractButton;
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void enterEvent(QEnterEvent*) override
    {
        hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        hovered = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor c = on ? ZODColor::aiGold()
                            : (hovered ? ZODColor::withOpacity(ZODColor::aiGold(), 0.7) : ZODColor::textDisabled());
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn directly: a diamond outline, filled when a keyframe sits at the playhead.
        QPainterPath d;
        // The corners lie 6 from the centre, at (10, 4), (16, 10), (10, 16) and (4, 10). The
        // centre is fixed, so the button must stay 20 by 20 for the diamond to sit in its middle.
        const QPointF c0(10, 10);
        d.moveTo(c0 + QPointF(0, -6));
        d.lineTo(c0 + QPointF(6, 0));
        d.lineTo(c0 + QPointF(0, 6));
        d.lineTo(c0 + QPointF(-6, 0));
        d.closeSubpath();
        p.setPen(QPen(c, 1.6));
        p.setBrush(on ? c : QColor(Qt::transparent));
        p.drawPath(d);
    }
};
} // namespace

ORYNKeyframeDiamond::ORYNKeyframeDiamond(bool hasKeyframeAtPlayhead, int keyframeCount, std::function<void()> onToggle,
                                         QWidget* parent)
    : QWidget(parent)
{
    auto* row = hstack(this, 4);
    m_badge = EditorChrome::label(QString(), ORYNType::systemFont(8, ORYNFontWeight::semibold, true),
                                  ZODColor::withOpacity(ZODColor::aiGold(), 0.9), this);
    m_badge->setContentsMargins(4, 1, 4, 1);
    PanelKit::styleBox(
        m_badge,
        {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::aiGold(), 0.15)), .radius = 4});
    row->addWidget(m_badge);
    auto* b = new DiamondButton(this);
    b->setFixedSize(20, 20);
    // An empty function is not connected, since calling one throws std::bad_function_call.
    if (onToggle)
        connect(b, &QAbstractButton::clicked, this, std::move(onToggle));
    m_button = b;
    row->addWidget(b);
    // Must come last, as it uses both the badge and the button.
    setState(hasKeyframeAtPlayhead, keyframeCount);
}

void ORYNKeyframeDiamond::setState(bool hasKeyframeAtPlayhead, int keyframeCount)
{
    // The cast holds because the constructor stores nothing but a DiamondButton in m_button.
    auto* b = static_cast<DiamondButton*>(m_button);
    b->on = hasKeyframeAtPlayhead;
    b->setToolTip(KitTextRules::keyframeHelp(hasKeyframeAtPlayhead));
    b->update();
    m_badge->setText(QString::number(keyframeCount));
    m_badge->setVisible(keyframeCount >= 1);
}

// Null while the count is below 1. isHidden() reports only an explicit hide, so a badge with a
// count is returned even before the window is shown, when isVisible() would still be false.
QLabel* ORYNKeyframeDiamond::badge() const
{
    return m_badge->isHidden() ? nullptr : m_badge;
}

bool ORYNKeyframeDiamond::isOn() const
{
    return static_cast<const DiamondButton*>(m_button)->on;
}

// The oldest toasts leave from the front: with A, B and C held, posting D leaves B, C and D.
// Listeners get one signal for the whole change, and a dropped toast's action is not run.
void ORYNToastManager::post(ORYNToastItem item)
{
    m_toasts.append(std::move(item));
    while (m_toasts.size() > maxVisible)
        m_toasts.removeFirst();
    Q_EMIT changed();
}

// An id that is no longer held, such as that of a toast already dropped by post, changes nothing
// and emits nothing.
void ORYNToastManager::dismiss(const QUuid& id)
{
    if (m_toasts.removeIf([&](const ORYNToastItem& t) { return t.id == id; }) > 0)
        Q_EMIT changed();
}

// Emits even if the list was already empty, unlike dismiss.
void ORYNToastManager::dismissAll()
{
    m_toasts.clear();
    Q_EMIT changed();
}

} // namespace oryn
