/*
 * Turns pointer and key input into a draft of annotation elements for one editor store. `begin`
 * adds an element, then `extend` and `end` shape a stroke, or `type` and `backspace` edit a text.
 * Finished elements stay in the draft until `commit` emits `commitRequested` and `takeDraft` hands
 * them over, or until they are discarded.
 */
#include "Core/Store/Annotations/AnnotationDrawing.h"

#include "Core/Store/EditorStore.h"

#include <QUuid>

#include <algorithm>

namespace oryn {

namespace {

// Keeps points in the 0 to 1 range on both axes. Non-finite values are replaced first, because
// `std::clamp` would let a NaN through: (1.3, NaN) becomes (1, 0).
QPointF clamped(QPointF p)
{
    return {std::clamp(std::isfinite(p.x()) ? p.x() : 0.0, 0.0, 1.0),
            std::clamp(std::isfinite(p.y()) ? p.y() : 0.0, 0.0, 1.0)};
}

/// Text typed into one element stays a note, not a document.
constexpr qsizetype kMaxTextLength = 500;

} // namespace

AnnotationDrawing::AnnotationDrawing(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("annotationDrawing"));
}

// The drawing state is made on first use as a child of the store, so the store owns it and later
// calls find the same object.
AnnotationDrawing& AnnotationDrawing::of(EditorStore& store)
{
    if (auto* existing = store.findChild<AnnotationDrawing*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new AnnotationDrawing(&store);
}

void AnnotationDrawing::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Leaving the mode drops the draft without a commit request. Tool, colour and line width are
    // kept for the next time.
    if (!active) {
        m_draft.clear();
        m_shown.clear();
        m_drawing = false;
        m_typing = false;
    }
    Q_EMIT changed();
}

void AnnotationDrawing::setStyle(AnnotationElementType tool, const CodableColor& color, double lineWidth)
{
    if (tool == m_tool && color == m_color && lineWidth == m_lineWidth)
        return;
    m_tool = tool;
    m_color = color;
    m_lineWidth = lineWidth;
    // Switching to another tool ends typing, but choosing the text tool does not start it; `begin`
    // does. Elements already in the draft keep their style.
    m_typing = m_typing && tool == AnnotationElementType::text;
    Q_EMIT changed();
}

void AnnotationDrawing::setShown(QList<FrameAnnotation> notes)
{
    if (notes == m_shown)
        return;
    m_shown = std::move(notes);
    Q_EMIT changed();
}

void AnnotationDrawing::begin(QPointF at)
{
    if (!m_active)
        return;
    AnnotationElement e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    e.type = m_tool;
    e.color = m_color;
    e.lineWidth = m_lineWidth;
    e.points = {clamped(at)};
    if (m_tool == AnnotationElementType::text) {
        e.text = QString();
        m_typing = true;
        m_drawing = false;
    } else {
        // The start point is stored twice, so a two-point shape has an end for `extend` to
        // replace.
        e.points.append(clamped(at));
        m_typing = false;
        m_drawing = true;
    }
    // An empty text element left behind is dropped when the next one starts.
    m_draft.removeIf([](const AnnotationElement& d) { return d.text && d.text->isEmpty(); });
    // The append must come after the clean-up above, which would otherwise drop the new text
    // element, as its text is still empty.
    m_draft.append(std::move(e));
    Q_EMIT changed();
}

void AnnotationDrawing::extend(QPointF at)
{
    if (!m_drawing || m_draft.isEmpty())
        return;
    AnnotationElement& e = m_draft.last();
    // The element's own type decides, not the current tool, so a tool change mid-stroke does no
    // harm. After two moves a freehand stroke has four points, while other shapes still have two.
    if (e.type == AnnotationElementType::freehand || e.type == AnnotationElementType::highlight)
        e.points.append(clamped(at));
    else
        e.points.last() = clamped(at);
    Q_EMIT changed();
}

void AnnotationDrawing::end()
{
    m_drawing = false;
}

void AnnotationDrawing::type(const QString& characters)
{
    if (!m_typing || m_draft.isEmpty() || !m_draft.last().text)
        return;
    QString& text = *m_draft.last().text;
    // Only what fits is added: at 498 characters, typing "abc" adds "ab". The floor of 0 matters
    // because `left` returns the whole string for a negative count.
    text.append(characters.left(std::max<qsizetype>(0, kMaxTextLength - text.size())));
    Q_EMIT changed();
}

void AnnotationDrawing::backspace()
{
    if (!m_typing || m_draft.isEmpty() || !m_draft.last().text || m_draft.last().text->isEmpty())
        return;
    m_draft.last().text->chop(1);
    Q_EMIT changed();
}

void AnnotationDrawing::commit()
{
    m_draft.removeIf([](const AnnotationElement& d) { return d.text && d.text->isEmpty(); });
    if (m_draft.isEmpty())
        return;
    // Both flags are cleared before the signal, so a listener finds no stroke or typing in
    // progress. The draft itself stays until `takeDraft`.
    m_drawing = false;
    m_typing = false;
    Q_EMIT commitRequested();
}

void AnnotationDrawing::discardDraft()
{
    if (m_draft.isEmpty())
        return;
    m_draft.clear();
    m_drawing = false;
    m_typing = false;
    Q_EMIT changed();
}

QList<AnnotationElement> AnnotationDrawing::takeDraft()
{
    QList<AnnotationElement> out = std::move(m_draft);
    // Clearing after the move gives listeners of `changed` a list that is certainly empty. The
    // flags are left alone; `extend`, `type` and `backspace` check for an empty draft themselves.
    m_draft.clear();
    Q_EMIT changed();
    return out;
}

} // namespace oryn
