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

bool KeptLayoutLabel::drawsItself() const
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

int KeptLayoutLabel::heightForWidth(int width) const
{
    if (!drawsItself())
        return QLabel::heightForWidth(width);
    Key key = currentKey();
    if (!(key == m_heightsKey)) {
        m_heightsKey = std::move(key);
        m_heights.fill({});
        m_nextHeight = 0;
    }
    for (const KeptHeight& kept : m_heights)
        if (kept.width == width && kept.height >= 0)
            return kept.height;
    const int height = QLabel::heightForWidth(width);
    m_heights[size_t(m_nextHeight)] = {width, height};
    m_nextHeight = (m_nextHeight + 1) % int(m_heights.size());
    return height;
}

const QTextLayout& KeptLayoutLabel::laidOut(const QFont& font, int flags, qreal lineWidth)
{
    Key key;
    key.text = text();
    key.font = font;
    key.flags = flags;
    if (m_layout && m_layoutWidth == lineWidth && key == m_layoutKey)
        return *m_layout;
    // As QPainter::drawText lays out a text it was handed in a rectangle: left aligned
    // lines (the alignment is applied line by line when drawn), each starting on a
    // whole pixel below the last and its leading.
    m_layout = std::make_unique<QTextLayout>(key.text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
    }
    m_layout->endLayout();
    m_layoutKey = std::move(key);
    m_layoutWidth = lineWidth;
    return *m_layout;
}

void KeptLayoutLabel::paintEvent(QPaintEvent* event)
{
    if (!drawsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRectF r(contentsRect());
    const int flags = drawFlags(*this);
    const bool wrap = flags & Qt::TextWordWrap;
    const QTextLayout& layout = laidOut(painter.font(), flags, wrap ? std::max<qreal>(0, r.width()) : 0x01000000);

    // The lines drawText would lay out: it stops at the first that reaches the
    // bottom of the rectangle.
    const qreal leading = QFontMetricsF(painter.font()).leading();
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
    const bool clip = !r.contains(bounds);
    if (clip)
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
