#pragma once

#include "Core/Store/Annotations/FrameAnnotation.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AnnotationDrawing;
class AnnotationStore;
class EditorStore;
class UserDefaults;

/// The floating "Annotations" panel: the open notes' count, the drawing tool,
/// width and colour the viewer draws with while the panel is open, and the notes
/// of the open project (or only the playhead frame's), each jumped to, resolved or
/// deleted. Return in the viewer saves what was drawn as one note at the playhead
/// frame. A thin view over its own AnnotationStore.
class ORYNAnnotationTool : public QWidget {
    Q_OBJECT
public:
    using JumpToFrame = std::function<void(qint64 frame)>;
    /// `initials` names the reviewer of a new note; `defaults` (tests) holds the list.
    ORYNAnnotationTool(EditorStore& store, JumpToFrame onJumpToFrame, std::function<QString()> initials,
                       UserDefaults* defaults = nullptr, QWidget* parent = nullptr);
    ~ORYNAnnotationTool() override;

    AnnotationStore& annotationStore() { return *m_annotations; }
    void sync();

    /// The five colours of the palette, red first.
    static const QList<CodableColor>& palette();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildToolRow(QWidget* tools);
    QWidget* buildColourRow(QWidget* tools);
    void buildList(QVBoxLayout* column);
    void followDocument();
    void saveDraft();
    QWidget* makeRow(int index, const FrameAnnotation& annotation);

    EditorStore& m_store;
    std::unique_ptr<AnnotationStore> m_annotations;
    AnnotationDrawing& m_drawing;
    JumpToFrame m_onJumpToFrame;
    std::function<QString()> m_initials;
    QLabel* m_badge = nullptr;
    QCheckBox* m_thisFrame = nullptr;
    QList<QPushButton*> m_tools;
    QLabel* m_width = nullptr;
    QList<QWidget*> m_swatches;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<FrameAnnotation> m_listed;
    double m_listedRate = 0;
};

} // namespace oryn
