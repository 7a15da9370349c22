#pragma once

#include "Core/Store/Annotations/FrameAnnotation.h"

#include <QObject>

namespace oryn {

class EditorStore;

/// What the viewer draws and takes while the annotation tool is open: the tool,
/// colour and width chosen in the tool, the elements drawn since the last note,
/// and the notes of the frame shown. One per editor store (a child of it), so the
/// tool and the viewer meet without knowing each other. Points are fractions of
/// the picture (0 to 1). Main thread only.
class AnnotationDrawing : public QObject {
    Q_OBJECT
public:
    /// The drawing of `store`, made on first use.
    static AnnotationDrawing& of(EditorStore& store);

    bool isActive() const { return m_active; }
    AnnotationElementType tool() const { return m_tool; }
    const CodableColor& color() const { return m_color; }
    double lineWidth() const { return m_lineWidth; }
    /// Elements drawn and not yet saved as a note, the one being drawn last.
    const QList<AnnotationElement>& draft() const { return m_draft; }
    /// The saved notes of the frame shown.
    const QList<FrameAnnotation>& shown() const { return m_shown; }
    /// A text element is taking typed characters.
    bool isTyping() const { return m_typing; }

    /// While inactive the viewer takes no drawing input; going inactive drops the draft.
    void setActive(bool active);
    void setStyle(AnnotationElementType tool, const CodableColor& color, double lineWidth);
    void setShown(QList<FrameAnnotation> notes);

    /// Starts an element of the tool at `at` (a text element waits for typing).
    void begin(QPointF at);
    /// Moves the element being drawn: its end point, or one more point of a stroke.
    void extend(QPointF at);
    void end();
    /// Types into the text element being placed; a backspace removes the last character.
    void type(const QString& characters);
    void backspace();
    /// Asks the tool to save the draft as one note (Return); nothing without a draft.
    void commit();
    void discardDraft();

Q_SIGNALS:
    void changed();
    /// The draft is to be saved as a note; the tool takes it with takeDraft().
    void commitRequested();

public:
    /// Hands the draft over and clears it.
    QList<AnnotationElement> takeDraft();

private:
    explicit AnnotationDrawing(QObject* parent);

    bool m_active = false;
    AnnotationElementType m_tool = AnnotationElementType::arrow;
    CodableColor m_color{1, 0, 0, 1};
    double m_lineWidth = 2.0;
    QList<AnnotationElement> m_draft;
    QList<FrameAnnotation> m_shown;
    bool m_drawing = false;
    bool m_typing = false;
};

} // namespace oryn
