#pragma once

#include "Core/Style/ORYNType.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include <functional>
#include <optional>

namespace oryn {

/// How a PanelButton draws: an optional symbol and an optional text in a row,
/// padded, on an optional rounded fill with an optional inner border. The
/// panel's tabs, chips, toggles and plain icon buttons are all this one shape.
struct PanelButtonLook {
    QString symbol;
    double symbolSize = 11;
    /// Width of the symbol's column; 0 fits the symbol.
    double symbolFrame = 0;
    QString text;
    double textSize = 11;
    ORYNFontWeight weight = ORYNFontWeight::regular;
    bool monospaced = false;
    QColor symbolColor;
    QColor textColor;
    std::optional<QColor> fill;
    std::optional<QColor> border;
    double borderWidth = 1;
    /// Corner radius; a negative radius draws a capsule.
    double radius = 4;
    QMargins padding{8, 4, 8, 4};
    double spacing = 4;
    /// A fixed size, when the design gives one (the content is centred in it).
    std::optional<QSize> fixedSize;
    /// The text gives way from its middle when the button is narrower than its content.
    bool elideMiddle = false;
    /// The symbol after the text instead of before it.
    bool symbolTrailing = false;
    /// A small count after the text ("badge"): monospaced, on its own capsule.
    std::optional<QString> badge;
    QColor badgeTextColor;
    QColor badgeFill;
    /// Content starts at the leading padding instead of being centred.
    bool leading = false;
    /// A mark drawn at the trailing padding edge (a row's state mark).
    QString trailingMark;
    double trailingMarkSize = 12;
    QColor trailingMarkColor;

    bool operator==(const PanelButtonLook&) const = default;
};

/// A plain button drawn from a PanelButtonLook; a click runs its action.
class PanelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PanelButton(PanelButtonLook look, std::function<void()> action = {}, QWidget* parent = nullptr);
    void setLook(const PanelButtonLook& look);
    const PanelButtonLook& look() const { return m_look; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    QSize contentSize() const;
    /// What assistive tools read: the drawn text, else the tooltip of a symbol-only button.
    void nameForAccessibility();

    PanelButtonLook m_look;
    std::function<void()> m_action;
};

} // namespace oryn
