#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QPoint>
#include <QWidget>

namespace oryn {

class ORYNStoryflowView;

/// One clip of the storyflow board as a painted card: role-tinted picture area with
/// the colour label, position and duration, then the name and role. A drag source
/// while the board reorders, and a drop target for another card's drag.
class StoryCard : public QWidget {
    Q_OBJECT
public:
    /// The drag's private format; it carries the dragged clip's id.
    static constexpr const char* mimeType = "application/x-oryn-story-card";

    StoryCard(ORYNStoryflowView& board, const Clip& clip, int offset, QSizeF cardSize, double frameRate,
              QWidget* parent = nullptr);

    const QString& clipID() const { return m_clip.id; }
    int offset() const { return m_offset; }
    QSize sizeHint() const override;

    /// The role's tint: dialogue, B-roll, music, caption, title card, else neutral.
    static QColor roleColor(const std::optional<QString>& role);
    /// The label strip's colour; transparent for no or an unknown label.
    static QColor labelColor(const std::optional<QString>& label);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ORYNStoryflowView& m_board;
    Clip m_clip;
    int m_offset;
    QSizeF m_size;
    double m_frameRate;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace oryn
