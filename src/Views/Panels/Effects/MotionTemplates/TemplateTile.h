#pragma once

#include "Core/Models/Animation/MotionTemplate.h"

#include <QPushButton>

#include <functional>

namespace oryn {

/// One template of the motion templates grid: a preview in its category's colour
/// with the category's symbol and the name, a favourite star in the corner, and
/// the length under it; outlined in the accent colour while selected. Pressing the
/// tile calls `onSelect`, pressing the star `onFavorite`.
class TemplateTile : public QPushButton {
    Q_OBJECT
public:
    TemplateTile(MotionTemplate value, bool isSelected, std::function<void()> onSelect,
                 std::function<void()> onFavorite, QWidget* parent = nullptr);

    const MotionTemplate& motionTemplate() const { return m_template; }
    bool isSelected() const { return m_selected; }
    QPushButton* favoriteButton() const { return m_star; }
    QSize sizeHint() const override { return {80, 60 + 4 + 12 + 6}; }

    /// The category's tile colour (drawn at 50 %) and symbol.
    static QColor tileColor(MotionTemplate::TemplateCategory category);
    static QString symbol(MotionTemplate::TemplateCategory category);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MotionTemplate m_template;
    bool m_selected = false;
    QPushButton* m_star = nullptr;
};

} // namespace oryn
