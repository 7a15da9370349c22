#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace oryn {

class ThreePointEditModel;

/// What the three-point edit panel hands back: the source range (the asset's
/// frames) to insert or overwrite at the model's destination, and closing.
struct ThreePointEditActions {
    std::function<void(qint64 in, qint64 out)> onInsert;
    std::function<void(qint64 in, qint64 out)> onOverwrite;
    std::function<void()> onClose;
};

/// The "Three-Point Edit" panel: the browser asset's filmstrip, in which a drag
/// marks the source range, the timeline's marks and playhead on a bar scaled to
/// the timeline, the duration comparison, and Insert and Overwrite. A thin view
/// over ThreePointEditModel.
class ORYNThreePointEditPanel : public QWidget {
    Q_OBJECT
public:
    ORYNThreePointEditPanel(std::unique_ptr<ThreePointEditModel> model, QList<QImage> thumbnails,
                            ThreePointEditActions actions, QWidget* parent = nullptr);
    ~ORYNThreePointEditPanel() override;

    ThreePointEditModel& model() { return *m_model; }
    QWidget* filmstrip() const { return m_filmstrip; }
    /// The panel's fixed 500 × 340, which a bare host frame takes.
    QSize sizeHint() const override { return QSize(500, 340); }
    void sync();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildSourceColumn(QWidget* columns, QList<QImage> thumbnails);
    QWidget* buildTimelineColumn(QWidget* columns);
    void buildEditButtons(QVBoxLayout* column);
    std::unique_ptr<ThreePointEditModel> m_model;
    ThreePointEditActions m_actions;
    QWidget* m_filmstrip = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_sourceIn = nullptr;
    QLabel* m_sourceOut = nullptr;
    QLabel* m_selection = nullptr;
    QLabel* m_timelineIn = nullptr;
    QLabel* m_timelineOut = nullptr;
    QLabel* m_middle = nullptr;
    QLabel* m_comparison = nullptr;
};

} // namespace oryn
