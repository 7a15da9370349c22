#include "Views/Components/KeptLayoutLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace oryn {

namespace {

/// The flags a `QLabel` hands to `drawText`: its alignment, word wrap, tab expansion,
/// and the direction of its text (left to right, or this label draws nothing itself).
int drawFlags(const QLabel& label)
{
    int flags = int(label.alignment()) | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

/// Text that `drawText` rewrites before laying it out (tabs, line breaks, length
/// variants) is left to `QLabel`.
bool plainRun(const QString& text)
{
    for (const QChar c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(ushort(0x9c)))
            return false;
    return true;
}

} // namespace

KeptLayoutLabel::KeptLayoutLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

KeptLayoutLabel::~KeptLayoutLabel() = default;

KeptLayoutLabel::Key KeptLayoutLabel::currentKey() const
{
    // Everything a QLabel's size for a width reads.
    return {text(),   font(),       drawFlags(*this),  int(textFormat()), margin(),
            indent(), frameWidth(), contentsMargins(), minimumSize(),     maximumWidth()};
}

bool KeptLayoutLabel::keepsLayout() const
{
    const QString& t = text();
    if (t.isEmpty() || !isEnabled() || buddy() || frameShape() != QFrame::NoFrame || margin() != 0 || indent() > 0
        || focusPolicy() != Qt::NoFocus || testAttribute(Qt::WA_StyleSheet)
        || (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
        return false;
    if (textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
        return false;
    if (alignment() & Qt::AlignJustify)
        return false;
    const QFont& f = font();
    if (f.underline() || f.overline() || f.strikeOut())
        return false;
    // Unwrapped, drawText keeps a line's trailing spaces in its width.
    if (!wordWrap() && !t.isEmpty() && t.back().isSpace())
        return false;
    return plainRun(t) && !t.isRightToLeft();
}

const KeptLayoutLabel::Laid& KeptLayoutLabel::laidOut(qreal lineWidth) const
{
    Key key = currentKey();
    if (!(key == m_key)) {
        m_key = std::move(key);
        for (Laid& laid : m_laid)
            laid = {};
    }
    for (const Laid& laid : m_laid)
        if (laid.layout && laid.lineWidth == lineWidth)
            return laid;
    // As QPainter::drawText lays out a text it was handed in a rectangle: left aligned
    // lines (the alignment is applied line by line when drawn), each starting on a
    // whole pixel below the last and its leading.
    Laid& laid = m_laid[m_nextLaid];
    m_nextLaid = (m_nextLaid + 1) % m_laid.size();
    laid = {};
    laid.lineWidth = lineWidth;
    laid.layout = std::make_unique<QTextLayout>(m_key.text, m_key.font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    laid.layout->setTextOption(option);
    laid.layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(m_key.font).leading();
    qreal height = -leading;
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
        laid.width = std::max(laid.width, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    laid.height = height;
    return laid;
}

int KeptLayoutLabel::heightForWidth(int width) const
{
    // Without a width, QLabel looks for a pleasing one; that question is rare.
    if (width < 0 || !keepsLayout())
        return QLabel::heightForWidth(width);
    // As QLabel measures: its text's bounding rectangle at that width (less the
    // margins) and 2000 high, without centring, plus the margins, at least its
    // minimum height.
    const QMargins m = contentsMargins();
    const int lineWidth = std::max(width, minimumWidth()) - m.left() - m.right();
    const int flags = drawFlags(*this);
    const Laid& laid = laidOut((flags & Qt::TextWordWrap) ? std::max<qreal>(0, lineWidth) : 0x01000000);
    const qreal xoff = (flags & Qt::AlignRight) ? lineWidth - laid.width : 0;
    const qreal yoff = (flags & Qt::AlignBottom) ? 2000 - laid.height : 0;
    const QRect bounds = QRectF(xoff, yoff, laid.width, laid.height).toAlignedRect();
    return std::max(bounds.height() + m.top() + m.bottom(), minimumHeight());
}

void KeptLayoutLabel::paintEvent(QPaintEvent* event)
{
    if (keepsLayout()) {
        // The painter's font is the one drawText would lay the text out in.
        QPainter painter(this);
        if (painter.font() == font()) {
            paintKept(painter);
            return;
        }
    }
    QLabel::paintEvent(event);
}

void KeptLayoutLabel::paintKept(QPainter& painter) const
{
    const QRectF r(contentsRect());
    const int flags = drawFlags(*this);
    const QTextLayout& layout =
        *laidOut((flags & Qt::TextWordWrap) ? std::max<qreal>(0, r.width()) : 0x01000000).layout;

    // The lines drawText would lay out: it stops at the first that reaches the
    // bottom of the rectangle.
    const qreal leading = QFontMetricsF(font()).leading();
    qreal height = -leading;
    qreal width = 0;
    int lines = 0;
    while (lines < layout.lineCount()) {
        const QTextLine line = layout.lineAt(lines++);
        height += leading;
        height = std::ceil(height);
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= r.height())
            break;
    }
    qreal yoff = 0;
    qreal xoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (flags & Qt::AlignRight)
        xoff = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, width, height);

    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    if (!r.contains(bounds))
        painter.setClipRect(r, Qt::IntersectClip);
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        xoff = 0;
        if (flags & Qt::AlignRight)
            xoff = r.width() - advance;
        else if (flags & Qt::AlignHCenter)
            xoff = (r.width() - advance) / 2;
        line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    }
}

} // namespace oryn
