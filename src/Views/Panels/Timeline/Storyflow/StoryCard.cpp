/*
 * Paints one clip as a card and turns mouse and drag events into calls on the board. The card
 * holds its own copy of the clip but no selection or drop state: paintEvent asks the board who is
 * dragged, targeted or selected. A reorder runs from a left press, through a long enough move, to
 * beginDrag() and exec(); the cards under the pointer get the enter, leave and drop events
 * meanwhile, and endDrag() follows.
 */
#include "Views/Panels/Timeline/Storyflow/StoryCard.h"

#include "Core/Store/StoryTools/StoryflowOrder.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Platform/Foundation/WordCase.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Timeline/Storyflow/ORYNStoryflowView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The box grows from the text size and keeps 4 from the anchor's bottom and side edges. With
// `right` set, a text 20 wide and an hPad of 4 give a box 28 wide that starts 32 left of the
// anchor's right edge.
void drawBadge(QPainter& p, const QRectF& anchor, bool right, const QString& text, const QFont& font, const QColor& ink,
               double fillOpacity, double hPad, double vPad)
{
    const QFontMetricsF m(font);
    const QSizeF size(m.horizontalAdvance(text) + 2 * hPad, m.height() + 2 * vPad);
    const double x = right ? anchor.right() - 4 - size.width() : anchor.left() + 4;
    const QRectF box(QPointF(x, anchor.bottom() - 4 - size.height()), size);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    p.fillPath(path, ZODColor::withOpacity(ZODColor::bgDeep(), fillOpacity));
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

StoryCard::StoryCard(ORYNStoryflowView& board, const Clip& clip, int offset, QSizeF cardSize, double frameRate,
                     QWidget* parent)
    : QWidget(parent)
    , m_board(board)
    , m_clip(clip)
    , m_offset(offset)
    , m_size(cardSize)
    , m_frameRate(frameRate)
{
    setObjectName(QStringLiteral("storyCard"));
    setFixedSize(sizeHint());
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    // Chosen once at construction, so a card built before canReorder() changes keeps its old hint
    // until it is built anew.
    setToolTip(board.canReorder() ? QStringLiteral("Drag onto another card to move this clip before it")
                                  : QStringLiteral("Choose Sort by Timeline Order to reorder clips by dragging"));
}

QSize StoryCard::sizeHint() const
{
    return QSize(qRound(m_size.width()), qRound(m_size.height()));
}

QColor StoryCard::roleColor(const std::optional<QString>& role)
{
    const QString r = role.value_or(QString());
    if (r == u"dialogue")
        return Kit::systemBlue();
    if (r == u"broll")
        return QColor::fromHsvF(0.6f, 0.7f, 0.5f);
    if (r == u"music")
        return Kit::systemGreen();
    if (r == u"caption")
        return Kit::systemOrange();
    if (r == u"title-card")
        return Kit::systemPurple();
    return ZODColor::bgLift();
}

QColor StoryCard::labelColor(const std::optional<QString>& label)
{
    const QString l = label.value_or(QString());
    if (l == u"red")
        return Kit::systemRed();
    if (l == u"orange")
        return Kit::systemOrange();
    if (l == u"yellow")
        return Kit::systemYellow();
    if (l == u"green")
        return Kit::systemGreen();
    if (l == u"blue")
        return Kit::systemBlue();
    if (l == u"purple")
        return Kit::systemPurple();
    return Qt::transparent;
}

void StoryCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dragged = m_board.draggedClipID() == m_clip.id;
    const bool target = m_board.dropTargetIndex() == m_offset;
    const bool selected = m_board.isSelected(m_clip.id);
    p.setOpacity(dragged ? 0.4 : 1.0);
    // The inset leaves room inside the widget for the outline and for the shadow, which is drawn 2
    // lower: a widget 100 high has its body from 1 to 97 and its shadow down to 99.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -3);

    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(0, 2), 8, 8);
    p.fillPath(shadow, ZODColor::withOpacity(ZODColor::black(), (selected ? 128 : 51) / 255.0));
    QPainterPath body;
    body.addRoundedRect(r, 8, 8);
    p.fillPath(body, ZODColor::bgPanel());

    const double w = m_size.width();
    const QRectF picture(r.left(), r.top(), r.width(), m_size.height() * 0.55);
    QPainterPath tint;
    tint.addRoundedRect(picture, 8, 8);
    p.fillPath(tint, ZODColor::withOpacity(roleColor(m_clip.details().semanticRole), 0.25));
    const QColor label = labelColor(m_clip.details().colorLabel);
    if (label.alpha() > 0) {
        QPainterPath strip;
        strip.addRoundedRect(QRectF(picture.left(), picture.bottom() - 3, picture.width(), 3), 1.5, 1.5);
        p.fillPath(strip, label);
    }
    // Text sizes scale from a card 160 wide and stop at a floor: at 160 the number is 9, at 80 it
    // would be 4.5 and is held at 7.
    drawBadge(p, picture, false, QString::number(m_offset + 1),
              ORYNType::systemFont(std::max(w * 9 / 160, 7.0), ORYNFontWeight::bold, true), ZODColor::textPrimary(),
              0.6, 4, 4);
    drawBadge(p, picture, true, StoryflowOrder::durationText(m_clip.durationFrames, m_frameRate),
              ORYNType::systemFont(std::max(w * 8 / 160, 7.0), ORYNFontWeight::regular, true),
              ZODColor::withOpacity(ZODColor::textPrimary(), 0.8), 0.5, 4, 2);

    const QFont nameFont = ORYNType::systemFont(std::max(w * 10 / 160, 8.0), ORYNFontWeight::medium);
    const QFontMetricsF nameMetrics(nameFont);
    const QRectF nameBox(r.left() + 8, picture.bottom() + 4, r.width() - 16, 2 * nameMetrics.height());
    p.setFont(nameFont);
    p.setPen(ZODColor::textPrimary());
    p.drawText(nameBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, ShownText::escaped(m_clip.name));
    const QString role = m_clip.details().semanticRole.value_or(QString());
    if (!role.isEmpty()) {
        const QFont roleFont = ORYNType::systemFont(std::max(w * 8 / 160, 7.0));
        // Measures the name as wrapped, so the role starts right below its last line: one line
        // puts it one line height down, two lines put it two.
        const double lines =
            nameMetrics.boundingRect(nameBox, Qt::TextWordWrap, ShownText::escaped(m_clip.name)).height();
        p.setFont(roleFont);
        p.setPen(ZODColor::textSecondary());
        p.drawText(QRectF(nameBox.left(), nameBox.top() + lines, nameBox.width(), QFontMetricsF(roleFont).height()),
                   Qt::AlignLeft | Qt::AlignTop, WordCase::capitalisedWords(ShownText::escaped(role)));
    }

    // The drop target wins over the selection, so a card that is both shows only the accent line.
    if (target)
        p.strokePath(body, QPen(ZODColor::accent(), 2));
    else if (selected)
        p.strokePath(body, QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3), 1));
}

void StoryCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressPos = event->position().toPoint();
    m_pressed = true;
    m_board.selectClip(m_clip.id);
}

void StoryCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_board.selectClip(m_clip.id);
}

void StoryCard::mouseMoveEvent(QMouseEvent* event)
{
    // Horizontal and vertical travel are added, so 6 across and 5 down count as 11 against the
    // platform's drag distance.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || !m_board.canReorder()
        || (event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(mimeType), m_clip.id.toUtf8());
    // The drag belongs to the board and not to the card, which a drop may delete while exec() is
    // still running; the drag in turn owns the mime data.
    auto* drag = new QDrag(&m_board);
    drag->setMimeData(mime);
    // Grabbed before beginDrag(), after which paintEvent would draw this card at 0.4 opacity. The
    // floor of 1 keeps the scaled width valid for a card under 2 wide.
    drag->setPixmap(grab().scaledToWidth(std::max(1, width() / 2), Qt::SmoothTransformation));
    // The board outlives every card: a drop rebuilds the cards, this one included.
    ORYNStoryflowView& board = m_board;
    // This has to come before exec(), because dragEnterEvent compares the payload with the board's
    // dragged id. After exec() only the local reference is used, not the card's members.
    board.beginDrag(m_clip.id);
    drag->exec(Qt::MoveAction);
    board.endDrag();
}

void StoryCard::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a card of this board carries the dragged id; anything else is ignored.
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasFormat(QString::fromLatin1(mimeType)) || !m_board.draggedClipID()
        || QString::fromUtf8(mime->data(QString::fromLatin1(mimeType))) != *m_board.draggedClipID()) {
        event->ignore();
        return;
    }
    // Without this acceptance Qt would not deliver the drop here. The test above is on the dragged
    // id, not this card's, so the dragged card also accepts its own drag.
    event->acceptProposedAction();
    m_board.enterDrop(m_offset);
}

void StoryCard::dragLeaveEvent(QDragLeaveEvent*)
{
    m_board.leaveDrop(m_offset);
}

void StoryCard::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasFormat(QString::fromLatin1(mimeType))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Kept last, because the rebuild after a drop can delete this card; no member may be touched
    // afterwards.
    m_board.performDrop(m_offset);
}

} // namespace oryn
