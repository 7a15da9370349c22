/*
 * Paints the rows of the index lists and turns left clicks on them into a callback. paint()
 * fetches the typed row behind the model index, hands it to the painter for its kind and then adds
 * the separator line some kinds have. The painters place their parts at fixed offsets, which must
 * fit the heights rowHeight() gives through sizeHint(). buttonRect() says where a caption or
 * version row can be clicked, and editorEvent() tests the mouse against it. The delegate keeps no
 * state per row, only the callback.
 */
#include "Views/Editor/Timeline/Index/TimelineIndexRowDelegate.h"

#include "Core/Store/TimelineIndex/TimelineIndexRow.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Timeline/Index/TimelineIndexListModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

namespace {

using Row = TimelineIndexRow;
using Kind = TimelineIndexRow::Kind;

QFont font(double size, ORYNFontWeight weight = ORYNFontWeight::regular, bool mono = false)
{
    return ORYNType::systemFont(size, weight, mono);
}

// Gives null when the index belongs to another kind of model, such as a proxy, or its row is out
// of range. Callers must check for null before reading the row.
const Row* rowOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const TimelineIndexListModel*>(index.model());
    return model ? model->row(index.row()) : nullptr;
}

/// Draws `text` left-aligned in `rect`, elided to one line. Rows show names from
/// the document (clips, markers, roles, tags, versions): always as data.
void text(QPainter& p, const QRectF& rect, const QString& s, const QFont& f, const QColor& c,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.setFont(f);
    p.setPen(c);
    // Escaping comes before eliding, so the width is measured on the string that is really drawn.
    const QString shown = QFontMetricsF(f).elidedText(ShownText::escaped(s), Qt::ElideRight, rect.width());
    p.drawText(rect, int(align) | Qt::TextSingleLine, shown);
}

double textWidth(const QString& s, const QFont& f)
{
    return QFontMetricsF(f).horizontalAdvance(s);
}

// An empty name draws nothing, but the callers still reserve the icon's column, so titles stay
// aligned between rows with and without an icon.
void symbol(QPainter& p, const QRectF& rect, const QString& name, double size, const QColor& c)
{
    if (!name.isEmpty())
        OrynSymbols::paint(p, rect, name, size, c);
}

/// A pill of `s` ending at `right`, vertically centred on `centreY`; returns its left edge.
double pill(QPainter& p, double left, double centreY, const QString& s, const QFont& f, const QColor& c, double hPad,
            double radius)
{
    // This width is also the return value, which paintTags() uses to step to the next pill.
    // paintClip() computes the same sum beforehand to right-align its pill, so a change to the
    // padding here must be matched there.
    const double w = textWidth(s, f) + 2 * hPad;
    const double h = QFontMetricsF(f).height() + 4;
    const QRectF r(left, centreY - h / 2, w, h);
    QPainterPath path;
    // A negative radius asks for fully rounded ends, half the height; tags pass -1 for this, while
    // the clip pill passes 4.
    path.addRoundedRect(r, radius < 0 ? h / 2 : radius, radius < 0 ? h / 2 : radius);
    p.fillPath(path, ZODColor::bgHover());
    text(p, r, s, f, c, Qt::AlignCenter);
    return w;
}

void paintClip(QPainter& p, const Row& r, QRectF rect, bool hovered)
{
    // Only one background is filled: selection wins over the playhead, which wins over hover. The
    // yellow bar further down is drawn independently, so a selected clip under the playhead still
    // shows both marks.
    if (r.selected)
        p.fillRect(rect, ZODColor::withOpacity(ZODColor::accent(), 0.12));
    else if (r.atPlayhead)
        p.fillRect(rect, ZODColor::withOpacity(ZODColor::yellow(), 0.07));
    else if (hovered)
        p.fillRect(rect, ZODColor::bgHover());
    if (r.selected)
        p.fillRect(QRectF(rect.left(), rect.top(), 2, rect.height()), ZODColor::accent());
    const QRectF inner = rect.adjusted(8, 4, -8, -4);
    if (r.atPlayhead)
        p.fillRect(QRectF(inner.left(), inner.top(), 2, inner.height()),
                   ZODColor::withOpacity(ZODColor::yellow(), 0.7));
    double x = inner.left() + 2 + 8;
    symbol(p, QRectF(x, inner.top(), 12, inner.height()), r.symbol, 9, r.symbolColor);
    x += 12 + 8;
    const QFont pillFont = font(9, ORYNFontWeight::medium, true);
    // The 8 is twice the padding of 4 passed to pill() below. In a row 230 wide with trailing text
    // 30 wide, the pill takes 38, textRight is 222 - 38 - 8 = 176, and a title starting at 38 has
    // 138 left, or 126 when the AI symbol needs its 12.
    const double pillW = textWidth(r.trailing, pillFont) + 8;
    const double textRight = inner.right() - pillW - 8;
    const QFont nameFont = font(11);
    // Taking the smaller of the two widths lets the AI symbol sit right behind a short title,
    // while a long title is elided before it.
    const double nameW = std::min(textWidth(r.title, nameFont), textRight - x - (r.aiGenerated ? 12 : 0));
    text(p, QRectF(x, inner.top(), nameW, 15), r.title, nameFont, ZODColor::textPrimary());
    if (r.aiGenerated)
        symbol(p, QRectF(x + nameW + 4, inner.top() + 3, 9, 9), QStringLiteral("sparkles"), 8, ZODColor::aiPurple());
    text(p, QRectF(x, inner.top() + 15, textRight - x, 12), r.subtitle, font(9, ORYNFontWeight::regular, true),
         ZODColor::textDisabled());
    pill(p, inner.right() - pillW, inner.center().y(), r.trailing, pillFont, ZODColor::textSecondary(), 4, 4);
}

// Draws both marker kinds. Only Kind::marker shows hover; Kind::markerEntry has a wider icon
// column, a heavier title and a brighter second line.
void paintMarker(QPainter& p, const Row& r, QRectF rect, bool hovered)
{
    if (r.kind == Kind::marker && hovered)
        p.fillRect(rect, ZODColor::bgHover());
    const QRectF inner = rect.adjusted(12, 4, -12, -4);
    const double symbolW = r.kind == Kind::markerEntry ? 14 : 10;
    symbol(p, QRectF(inner.left(), inner.top(), symbolW, inner.height()), r.symbol, 9, r.symbolColor);
    const double x = inner.left() + symbolW + 8;
    // The 19 is the 11 of the trailing symbol plus a gap of 8; without a symbol the text runs to
    // the inner edge.
    const double right = inner.right() - (r.trailingSymbol.isEmpty() ? 0 : 19);
    const bool entry = r.kind == Kind::markerEntry;
    text(p, QRectF(x, inner.top(), right - x, 15), r.title,
         font(11, entry ? ORYNFontWeight::medium : ORYNFontWeight::regular), ZODColor::textPrimary());
    text(p, QRectF(x, inner.top() + 15, right - x, 12), r.subtitle, font(9, ORYNFontWeight::regular, true),
         entry ? ZODColor::textSecondary() : ZODColor::textDisabled());
    if (!r.trailingSymbol.isEmpty())
        symbol(p, QRectF(inner.right() - 11, inner.top(), 11, inner.height()), r.trailingSymbol, 11,
               r.trailingSymbolColor);
}

void paintTags(QPainter& p, const Row& r, QRectF rect)
{
    const QRectF inner = rect.adjusted(12, 8, -12, -8);
    text(p, QRectF(inner.left(), inner.top(), inner.width(), 15), r.title, font(11, ORYNFontWeight::medium),
         ZODColor::textPrimary());
    const QFont f = font(9, ORYNFontWeight::semibold);
    double x = inner.left();
    // This is the vertical centre of the pills, not their top, since pill() centres on it: 15 for
    // the title, a gap of 4, then 7 down to the middle.
    const double y = inner.top() + 15 + 4 + 7;
    for (const QString& tag : r.tags)
        x += pill(p, x, y, tag, f, ZODColor::textSecondary(), 8, -1) + 4;
    // x already stands 4 past the last tag, so the trailing text follows as one more pill, in a
    // dimmer colour and with less padding.
    if (!r.trailing.isEmpty())
        pill(p, x, y, r.trailing, f, ZODColor::textDisabled(), 4, -1);
}

void paintCaption(QPainter& p, const Row& r, QRectF rect)
{
    if (r.current) {
        p.fillRect(rect, ZODColor::withOpacity(ZODColor::accent(), 0.07));
        p.fillRect(QRectF(rect.left(), rect.top(), 2, rect.height()), ZODColor::accent());
    }
    const QRectF inner = rect.adjusted(12, 8, -12, -8);
    const QFont mono = font(9, ORYNFontWeight::regular, true);
    // For captions, tags carries the two texts of the left column, start first and end second.
    // value() returns an empty string when an entry is absent, where indexing would go out of
    // bounds.
    const QString start = r.tags.value(0);
    const QString end = r.tags.value(1);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    text(p, QRectF(inner.left(), inner.top(), 36, 12), start, mono,
         r.current ? ZODColor::accent() : ZODColor::textDisabled(), right);
    text(p, QRectF(inner.left(), inner.top() + 16, 36, 12), end, mono,
         ZODColor::withOpacity(ZODColor::textDisabled(), 0.6), right);
    // The text column starts 12 + 36 + 8 = 56 from the row's left edge, the same inset paint()
    // gives the caption separator. Change the two together.
    const double x = inner.left() + 36 + 8;
    // Keeps the title and subtitle clear of the arrow, 14 wide, with a gap of 8.
    const double textRight = inner.right() - 14 - 8;
    symbol(p, QRectF(x, inner.top(), 10, 15), r.symbol, 9, r.symbolColor);
    text(p, QRectF(x + 14, inner.top(), textRight - x - 14, 15), r.title,
         font(11, r.current ? ORYNFontWeight::semibold : ORYNFontWeight::regular),
         r.current ? ZODColor::textPrimary() : ZODColor::textSecondary());
    if (!r.subtitle.isEmpty())
        text(p, QRectF(x, inner.top() + 19, textRight - x, 12), r.subtitle, font(9), ZODColor::textDisabled());
    symbol(p, QRectF(inner.right() - 14, inner.top(), 14, 14), QStringLiteral("arrow.right.circle"), 10,
           ZODColor::textDisabled());
}

const QColor& reviewAmber()
{
    static const QColor amber = ZODColor::literal(0.9, 0.62, 0.1);
    return amber;
}

void paintWord(QPainter& p, const Row& r, QRectF rect)
{
    if (r.current)
        p.fillRect(rect, ZODColor::withOpacity(ZODColor::accent(), 0.08));
    const QRectF inner = rect.adjusted(12, 4, -12, -4);
    text(p, QRectF(inner.left(), inner.top(), 34, inner.height()), r.subtitle, font(9, ORYNFontWeight::regular, true),
         r.current ? ZODColor::accent() : ZODColor::textDisabled(), Qt::AlignRight | Qt::AlignVCenter);
    const double x = inner.left() + 34 + 8;
    const double right = inner.right() - (r.needsReview ? 16 : 0);
    // The review colour overrides the current word's text colour, but the background and the
    // accent on the left column still show that the word is current.
    const QColor c = r.needsReview ? reviewAmber() : (r.current ? ZODColor::textPrimary() : ZODColor::textSecondary());
    text(p, QRectF(x, inner.top(), right - x, inner.height()), r.title, font(11), c);
    if (r.needsReview)
        symbol(p, QRectF(inner.right() - 8, inner.top(), 8, inner.height()),
               QStringLiteral("exclamationmark.triangle.fill"), 8, reviewAmber());
}

void paintHistory(QPainter& p, const Row& r, QRectF rect)
{
    const QRectF inner = rect.adjusted(12, 4, -12, -4);
    // Redo rows are dimmed throughout and ignore the current flag: background, accent and medium
    // weight apply only to the history kind.
    const bool redo = r.kind == Kind::redo;
    if (!redo && r.current)
        p.fillRect(rect, ZODColor::withOpacity(ZODColor::bgHover(), 0.5));
    const QColor dim = ZODColor::withOpacity(ZODColor::textSecondary(), 0.5);
    const QColor symbolColor = redo ? dim : (r.current ? ZODColor::accent() : ZODColor::textSecondary());
    symbol(p, QRectF(inner.left(), inner.top(), 12, inner.height()), r.symbol, 10, symbolColor);
    const QColor c = redo ? dim : (r.current ? ZODColor::textPrimary() : ZODColor::textSecondary());
    text(p, QRectF(inner.left() + 20, inner.top(), inner.width() - 20, inner.height()), r.title,
         font(10, !redo && r.current ? ORYNFontWeight::medium : ORYNFontWeight::regular), c);
}

void paintVersion(QPainter& p, const Row& r, QRectF rect)
{
    const QRectF inner = rect.adjusted(12, 8, -12, -8);
    symbol(p, QRectF(inner.left(), inner.top(), 14, inner.height()), r.symbol, 9,
           ZODColor::withOpacity(ZODColor::accent(), 0.8));
    // The label is drawn in the very rectangle that editorEvent() tests, so the visible word and
    // its click area move together. The title and second line end 8 before it.
    const QRect button = TimelineIndexRowDelegate::buttonRect(r, rect.toRect());
    const double x = inner.left() + 14 + 8;
    const double right = button.left() - 8;
    text(p, QRectF(x, inner.top(), right - x, 15), r.title, font(11, ORYNFontWeight::medium), ZODColor::textPrimary());
    const QFont mono = font(9, ORYNFontWeight::regular, true);
    const QFont small = font(9);
    double lx = x;
    const double ly = inner.top() + 16;
    text(p, QRectF(lx, ly, right - lx, 12), r.subtitle, mono, ZODColor::textSecondary());
    // The second line is laid out left to right, each part starting after the measured width of
    // the one before. With x at 34 and a subtitle 60 wide, the dot goes to 34 + 60 + 4 = 98. The
    // cap stops a subtitle that was elided from counting at its full width.
    lx += std::min(textWidth(r.subtitle, mono), right - lx) + 4;
    text(p, QRectF(lx, ly, right - lx, 12), QStringLiteral("\u00B7"), small, ZODColor::textDisabled());
    lx += textWidth(QStringLiteral("\u00B7"), small) + 4;
    text(p, QRectF(lx, ly, right - lx, 12), r.trailing, small, ZODColor::textDisabled());
    text(p, button, QStringLiteral("Restore"), font(9, ORYNFontWeight::semibold), ZODColor::accent(),
         Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TimelineIndexRowDelegate::TimelineIndexRowDelegate(Activate onActivate, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_onActivate(std::move(onActivate))
{
}

// Heights follow from the row alone, not from the view's width or the index. Each must hold the
// fixed offsets of its painter, so change both together.
int TimelineIndexRowDelegate::rowHeight(const TimelineIndexRow& row)
{
    switch (row.kind) {
    case Kind::clip: return 36;
    case Kind::marker:
    case Kind::markerEntry: return 34;
    // The redo heading gets 8 more above its text. paint() compares the same title and insets the
    // top by 12 instead of 4, so both headings keep 12 for the text: 28 - 12 - 4 and 20 - 4 - 4.
    // The title must be spelled alike in both places.
    case Kind::section: return row.title == u"REDO AVAILABLE" ? 28 : 20;
    case Kind::divider: return 9;
    case Kind::tagEntry: return 48;
    // A caption's end time finishes 28 below the inner top, which fits the 30 left of 46 after
    // insets of 8. A subtitle finishes at 31, so it needs the 34 left of 50.
    case Kind::caption: return row.subtitle.isEmpty() ? 46 : 50;
    case Kind::word: return 24;
    case Kind::redo:
    case Kind::history: return 22;
    case Kind::version: return 46;
    }
    return 24;
}

// Returns the clickable part of a row in the coordinates of the given rectangle. Other kinds get
// an empty rectangle, which contains no point, so editorEvent() asks only for captions and
// versions.
QRect TimelineIndexRowDelegate::buttonRect(const TimelineIndexRow& row, const QRect& rect)
{
    // QRect::right() is the last pixel inside, hence the + 1. For a row from 0 to 230, right() is
    // 229 and the area starts at 200 and is 22 wide. The arrow is drawn from 204 to 218, so there
    // are 4 extra pixels on either side, and the full row height counts.
    if (row.kind == Kind::caption)
        return QRect(rect.right() - 12 - 14 + 1 - 4, rect.top(), 14 + 8, rect.height());
    if (row.kind == Kind::version) {
        // The font must match the one paintVersion() draws the label with. The conversion to int
        // drops the fraction, and the + 2 makes up for it.
        const int w =
            int(QFontMetricsF(font(9, ORYNFontWeight::semibold)).horizontalAdvance(QStringLiteral("Restore"))) + 2;
        return QRect(rect.right() - 12 - w + 1, rect.top(), w, rect.height());
    }
    return {};
}

QSize TimelineIndexRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Row* r = rowOf(index);
    // Falls back to a width of 230 when the option has no width yet, and to a height of 24 when no
    // row is found.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 230, r ? rowHeight(*r) : 24);
}

void TimelineIndexRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const Row* r = rowOf(index);
    if (!r)
        return;
    QPainter& p = *painter;
    // The view uses one painter for many rows, and the helpers change its font, pen and hints, so
    // the state is restored at the end. The early return for a null row comes before the save,
    // which keeps the pair balanced.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF rect = option.rect;
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    switch (r->kind) {
    case Kind::clip: paintClip(p, *r, rect, hovered); break;
    case Kind::marker:
    case Kind::markerEntry: paintMarker(p, *r, rect, hovered); break;
    case Kind::section: {
        const bool redo = r->title == u"REDO AVAILABLE";
        text(p, rect.adjusted(12, redo ? 12 : 4, -12, -4), r->title, font(9, ORYNFontWeight::semibold),
             ZODColor::textDisabled());
        break;
    }
    case Kind::divider:
        // A divider's title is not drawn; being non-empty merely selects the stronger line colour.
        p.fillRect(QRectF(rect.left(), rect.center().y(), rect.width(), 1),
                   r->title.isEmpty() ? ZODColor::borderSubtle() : ZODColor::borderStrong());
        break;
    case Kind::tagEntry: paintTags(p, *r, rect); break;
    case Kind::caption: paintCaption(p, *r, rect); break;
    case Kind::word: paintWord(p, *r, rect); break;
    case Kind::redo:
    case Kind::history: paintHistory(p, *r, rect); break;
    case Kind::version: paintVersion(p, *r, rect); break;
    }
    // Dividers of the lists whose rows separate themselves.
    const auto line = [&](double leading, const QColor& c) {
        p.fillRect(QRectF(rect.left() + leading, rect.bottom(), rect.width() - leading, 1), c);
    };
    if (r->kind == Kind::tagEntry)
        line(0, ZODColor::borderSubtle());
    else if (r->kind == Kind::caption)
        line(56, ZODColor::borderSubtle());
    else if (r->kind == Kind::word)
        line(52, ZODColor::borderSubtle());
    else if (r->kind == Kind::markerEntry || r->kind == Kind::version)
        line(0, ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5));
    p.restore();
}

// Acts on the release of the left button. Returning false leaves the event to the view's own
// handling, true marks it as used.
bool TimelineIndexRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                           const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // The cast relies on the type check above: a MouseButtonRelease event is a QMouseEvent.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const Row* r = rowOf(index);
    if (!r || mouse->button() != Qt::LeftButton)
        return false;
    switch (r->kind) {
    // These kinds do not react to clicks. Captions and versions react only inside their button
    // area, and the kinds left to the default react anywhere in the row.
    case Kind::section:
    case Kind::divider:
    case Kind::redo:
    case Kind::tagEntry: return false;
    case Kind::caption:
    case Kind::version:
        if (!buttonRect(*r, option.rect).contains(mouse->position().toPoint()))
            return false;
        break;
    default: break;
    }
    // Without a callback the click is still reported as handled.
    if (m_onActivate) {
        const Row copy = *r; // the callback may replace the model's rows
        m_onActivate(copy);
    }
    return true;
}

} // namespace oryn
