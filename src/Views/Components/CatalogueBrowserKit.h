#pragma once

#include <QColor>
#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace oryn {

/// The pieces the catalogue browsers (effects, generators) share: the header with
/// its close button, the search row whose clear button shows while it holds text,
/// the content row of a category list beside a three-column tile grid, the
/// category buttons and the footer hint.
namespace CatalogueBrowserKit {

inline constexpr int kColumns = 3;

/// The header on `ZODColor.ink3`: symbol, title, flexible space, close button.
QWidget* header(QWidget* parent, const QString& symbol, const QString& title, QPushButton** close);
/// The search row on `ZODColor.ink2`; the clear button empties the field.
QWidget* searchRow(QWidget* parent, const QString& placeholder, QLineEdit** field, QPushButton** clear);
/// The category list (`listWidth` wide, `ZODColor.ink2`) and the tile grid
/// (`ZODColor.ink1`), each scrolling on its own without indicators.
QWidget* content(QWidget* parent, int listWidth, QVBoxLayout** list, QWidget** grid, QGridLayout** gridLayout);
QPushButton* categoryButton(const QString& category, QWidget* parent);
/// The category a button of categoryButton() selects (its label may differ).
QString categoryOf(const QPushButton* button);
/// Semibold on `ZODColor.primary` at 70 % when selected, regular and secondary otherwise.
void styleCategory(QPushButton* button, bool selected, const QColor& selectedText);
/// The footer hint on `ZODColor.ink2`.
QWidget* footer(QWidget* parent, const QString& hint);

} // namespace CatalogueBrowserKit

} // namespace oryn
