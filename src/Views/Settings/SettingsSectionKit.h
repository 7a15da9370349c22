#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

/// A card or row of a settings section that works as one button: its children
/// are laid out on it, and it draws its own fill and outline.
class SettingsCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsCard(QWidget* parent = nullptr);
    void setLook(const QColor& fill, const QColor& stroke, double radius, double strokeWidth = 1.0);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_fill;
    QColor m_stroke;
    double m_radius = 8;
    double m_strokeWidth = 1;
};

/// The small pieces the settings sections share.
namespace SettingsSectionKit {

/// The section's column: no margins, `spacing` between items.
QVBoxLayout* sectionColumn(QWidget* section, int spacing);
/// Secondary text that wraps.
QLabel* note(const QString& text, double size, QWidget* parent);
/// A small upper-case heading with widened letter spacing, muted.
QLabel* heading(const QString& text, QWidget* parent);
/// A label in `tint` on the tint at 10 % with a border of it at 40 %: Sign Out, Purge.
QPushButton* tintedButton(const QString& text, const QColor& tint, QWidget* parent, const QString& symbol = {});
/// `widget` at the leading edge of a row, then flexible space.
QWidget* leading(QWidget* widget, QWidget* parent);
/// A rounded colour chip with a hairline edge.
QWidget* swatch(const QColor& color, QSize size, double radius, QWidget* parent);

} // namespace SettingsSectionKit

} // namespace oryn
