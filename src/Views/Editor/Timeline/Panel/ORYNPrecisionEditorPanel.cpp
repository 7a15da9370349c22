#include "Views/Editor/Timeline/Panel/ORYNPrecisionEditorPanel.h"

#include "Core/Models/Timecode.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "TimelineCanvas/PrecisionEditorMath.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

constexpr int kStripH = ORYNPrecisionEditorPanel::kStripHeight;
constexpr int kRulerH = ORYNPrecisionEditorPanel::kRulerHeight;
constexpr int kTileW = ORYNPrecisionEditorPanel::kTileWidth;

/// The tiles of one filmstrip, or a "No preview" placeholder as wide as the column.
class Filmstrip : public QWidget {
public:
    Filmstrip(QList<QImage> images, bool reversed, int placeholderWidth)
        : m_images(std::move(images))
        , m_placeholderWidth(placeholderWidth)
    {
        if (reversed)
            std::reverse(m_images.begin(), m_images.end());
        const int w =
            m_images.isEmpty() ? placeholderWidth + 8 : 8 + int(m_images.size()) * kTileW + int(m_images.size() - 1);
        setFixedSize(std::max(w, 1), kStripH);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_images.isEmpty()) {
            const QRectF r(4, 0, m_placeholderWidth, kStripH);
            p.fillRect(r, ZODColor::literal(0.14, 0.14, 0.16));
            p.setFont(ORYNType::systemFont(9));
            p.setPen(ZODColor::textDisabled());
            p.drawText(r, Qt::AlignCenter, QStringLiteral("No preview"));
            return;
        }
        double x = 4;
        for (const QImage& image : m_images) {
            const QRectF tile(x, 0, kTileW, kStripH);
            QPainterPath clip;
            clip.addRoundedRect(tile, 4, 4);
            p.save();
            p.setClipPath(clip);
            // Fill the tile keeping the aspect ratio, cropped to the tile.
            const QSizeF scaled = QSizeF(image.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(tile.center().x() - scaled.width() / 2, tile.center().y() - scaled.height() / 2,
                               scaled.width(), scaled.height()),
                        image);
            p.restore();
            x += kTileW + 1;
        }
    }

private:
    QList<QImage> m_images;
    int m_placeholderWidth;
};

/// The frame ruler under a filmstrip, one canvas for all ticks.
class FrameRuler : public QWidget {
public:
    FrameRuler(qint64 start, qint64 count, double fps, bool reversed)
        : m_start(start)
        , m_count(count)
        , m_fps(fps)
        , m_reversed(reversed)
    {
        setFixedHeight(kRulerH);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ZODColor::literal(0.09, 0.09, 0.10));
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular, true));
        const auto ticks = PrecisionEditorMath::rulerTicks(m_start, m_count, m_fps, width(), m_reversed);
        for (const auto& t : ticks) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::textDisabled(), 0.6), 0.5));
            // Keep the edge ticks inside the ruler so both ends show.
            const double x = std::clamp(t.x, 0.25, width() - 0.25);
            p.drawLine(QPointF(x, 0), QPointF(x, t.major ? 8 : 4));
            if (t.label) {
                p.setPen(ZODColor::textDisabled());
                const QFontMetricsF fm(p.font());
                const double w = fm.horizontalAdvance(*t.label);
                const double left = std::clamp(x - w / 2, 1.0, std::max(1.0, width() - w - 1));
                p.drawText(QPointF(left, kRulerH - 3), *t.label);
            }
        }
    }

private:
    qint64 m_start;
    qint64 m_count;
    double m_fps;
    bool m_reversed;
};

/// The edit point: a bar with the roll badge; dragging it reports the roll on release.
class RollHandle : public QWidget {
public:
    explicit RollHandle(std::function<void(qint64)> onRoll)
        : m_onRoll(std::move(onRoll))
    {
        setFixedWidth(ORYNPrecisionEditorPanel::kHandleWidth);
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double cx = width() / 2.0;
        p.fillRect(QRectF(cx - 1, 0, 2, height()), ZODColor::accent());
        const double d = 10 + 8;
        const QRectF badge(cx - d / 2, height() / 2.0 - 4 - d / 2, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::accent());
        p.drawEllipse(badge);
        OrynSymbols::paint(p, badge.adjusted(4, 4, -4, -4), QStringLiteral("arrow.left.arrow.right"), 10,
                           ZODColor::textPrimary());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_press = e->globalPosition().x();
        m_dragging = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (std::abs(e->globalPosition().x() - m_press) >= 2)
            m_dragging = true;
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!m_dragging)
            return;
        m_dragging = false;
        if (const auto delta = PrecisionEditorMath::rollDelta(e->globalPosition().x() - m_press); delta && m_onRoll)
            m_onRoll(*delta);
    }

private:
    std::function<void(qint64)> m_onRoll;
    double m_press = 0;
    bool m_dragging = false;
};

QWidget* clipLabel(const QString& text, bool outgoing)
{
    auto* row = new QWidget;
    auto* l = PanelKit::row(row, {8, 4, 8, 4});
    PanelButtonLook look;
    look.text = text;
    look.textSize = 9;
    look.weight = ORYNFontWeight::medium;
    look.textColor = ZODColor::textSecondary();
    look.fill = ZODColor::literal(0.15, 0.15, 0.17);
    look.padding = {8, 2, 8, 2};
    look.elideMiddle = true;
    auto* label = new PanelButton(look);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (!outgoing)
        l->addStretch(1);
    l->addWidget(label);
    if (outgoing)
        l->addStretch(1);
    return row;
}

QWidget* column(const QString& label, bool outgoing, const QList<QImage>& images, int width, qint64 rulerStart,
                double fps)
{
    auto* col = new QWidget;
    auto* l = PanelKit::column(col);
    l->addWidget(clipLabel(label, outgoing));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kStripH);
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, ZODColor::literal(0.10, 0.10, 0.12));
    scroll->setPalette(pal);
    scroll->viewport()->setPalette(pal);
    scroll->setWidget(new Filmstrip(images, outgoing, width));
    l->addWidget(scroll);
    l->addWidget(new FrameRuler(rulerStart, 15, fps, outgoing));
    return col;
}

} // namespace

ORYNPrecisionEditorPanel::ORYNPrecisionEditorPanel(std::function<void(qint64)> onTrimRoll,
                                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onTrimRoll(std::move(onTrimRoll))
    , m_onClose(std::move(onClose))
{
    setFocusPolicy(Qt::StrongFocus);
    PanelKit::fill(this, ZODColor::bgDeep());
    auto* col = PanelKit::column(this, {1, 1, 1, 1});
    m_headerRow = new QWidget;
    PanelKit::fill(m_headerRow, ZODColor::literal(0.10, 0.10, 0.12));
    auto* header = PanelKit::row(m_headerRow, {12, 8, 12, 8}, 8);
    header->addWidget(new SymbolView(QStringLiteral("scissors"), 11, ZODColor::accent()));
    header->addWidget(
        PanelKit::label(QStringLiteral("Precision Editor"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary()));
    header->addWidget(PanelKit::label(QStringLiteral("—"), 11, ORYNFontWeight::regular, ZODColor::textDisabled()));
    m_timecode = PanelKit::label({}, 11, ORYNFontWeight::regular, ZODColor::accent(), true);
    header->addWidget(m_timecode);
    header->addStretch(1);
    m_caption = PanelKit::label(QStringLiteral("Roll edit point with ←/→ or drag the divider"), 9,
                                ORYNFontWeight::regular, ZODColor::textDisabled());
    header->addWidget(m_caption);
    PanelButtonLook close;
    close.symbol = QStringLiteral("xmark");
    close.symbolSize = 10;
    close.symbolColor = ZODColor::textSecondary();
    close.padding = {2, 2, 2, 2};
    m_close = new PanelButton(close, [this] {
        if (m_onClose)
            m_onClose();
    });
    // Ctrl+Alt+E belongs to "Open in Timeline"; the panel promises only what it handles.
    m_close->setToolTip(QStringLiteral("Close Precision Editor"));
    header->addWidget(m_close);
    col->addWidget(m_headerRow);
    col->addWidget(PanelLine::horizontal(ZODColor::borderSubtle(), 0.4));
    m_area = new QWidget;
    m_area->setFixedHeight(24 + kStripH + kRulerH);
    col->addWidget(m_area);
    m_handle = new RollHandle([this](qint64 delta) {
        if (m_onTrimRoll)
            m_onTrimRoll(delta);
    });
    m_handle->setParent(m_area);
    setFixedHeight(sizeHint().height());
    setInputs(std::nullopt, std::nullopt, 0, 30, {}, {});
}

void ORYNPrecisionEditorPanel::setInputs(std::optional<QString> outgoingName, std::optional<QString> incomingName,
                                         qint64 editFrame, double frameRate, QList<QImage> thumbnailsOut,
                                         QList<QImage> thumbnailsIn)
{
    m_outName = std::move(outgoingName);
    m_inName = std::move(incomingName);
    m_editFrame = editFrame;
    m_frameRate = frameRate;
    m_thumbsOut = std::move(thumbnailsOut);
    m_thumbsIn = std::move(thumbnailsIn);
    m_timecode->setText(Timecode::readout(m_editFrame, m_frameRate));
    rebuildColumns();
}

QString ORYNPrecisionEditorPanel::timecodeText() const
{
    return m_timecode->text();
}

QString ORYNPrecisionEditorPanel::captionText() const
{
    return m_caption->text();
}

void ORYNPrecisionEditorPanel::rebuildColumns()
{
    for (QWidget* old : {m_outColumn, m_inColumn})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    const int half = m_area->width() / 2;
    m_outColumn =
        column(m_outName.value_or(QStringLiteral("Outgoing")), true, m_thumbsOut, half, m_editFrame - 15, m_frameRate);
    m_inColumn = column(m_inName.value_or(QStringLiteral("Incoming")), false, m_thumbsIn, std::max(0, half - 24),
                        m_editFrame, m_frameRate);
    for (QWidget* c : {m_outColumn, m_inColumn}) {
        c->setParent(m_area);
        c->show();
    }
    m_handle->raise();
    layoutColumns();
}

void ORYNPrecisionEditorPanel::layoutColumns()
{
    const int w = m_area->width();
    const int h = m_area->height();
    const int half = w / 2;
    if (m_outColumn)
        m_outColumn->setGeometry(0, 0, half, h);
    m_handle->setGeometry(half, 0, kHandleWidth, h);
    if (m_inColumn)
        m_inColumn->setGeometry(half + kHandleWidth, 0, std::max(0, w - half - kHandleWidth), h);
}

void ORYNPrecisionEditorPanel::resizeEvent(QResizeEvent*)
{
    // The placeholders are as wide as their columns, so the columns follow the width.
    rebuildColumns();
}

void ORYNPrecisionEditorPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opened by the user to roll this edit, so the arrow keys roll it until focus moves on.
    setFocus(Qt::OtherFocusReason);
}

bool ORYNPrecisionEditorPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && key->modifiers() == Qt::NoModifier) {
            // The window's playhead-step shortcuts yield to the panel while it has focus.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ORYNPrecisionEditorPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        if (m_onTrimRoll)
            m_onTrimRoll(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ORYNPrecisionEditorPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.35), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace oryn
