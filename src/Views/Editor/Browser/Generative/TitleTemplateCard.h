#pragma once

#include "Core/Models/Generative/TitleMotionTemplate.h"

#include <QAbstractButton>

#include <functional>

namespace oryn {

/// One selectable tile of the titles tab: the template's symbol over its name
/// (two lines at most). Selected: studio purple symbol, fill at 0.2 and outline;
/// otherwise a grey 0.08 fill that turns 0.12 under the pointer. A click calls
/// `onSelect` and nothing else; the tab decides what is selected.
class TitleTemplateCard : public QAbstractButton {
    Q_OBJECT
public:
    TitleTemplateCard(TitleMotionTemplate value, bool isSelected, std::function<void()> onSelect,
                      QWidget* parent = nullptr);

    TitleMotionTemplate titleTemplate() const { return m_template; }
    bool isSelectedCard() const { return m_selected; }
    bool hovering() const { return m_hovering; }
    /// For renders and tests: what the pointer would do.
    void setHovering(bool hovering);
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    TitleMotionTemplate m_template;
    bool m_selected = false;
    bool m_hovering = false;
};

} // namespace oryn
