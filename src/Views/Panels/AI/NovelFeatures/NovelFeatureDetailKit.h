#pragma once

#include "Core/Style/ORYNType.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QProgressBar;
class QWidget;

namespace oryn {

/// The small pieces the hub's detail views are made of.
namespace NovelFeatureDetailKit {

/// A row of items `spacing` apart, vertically centred; `row` receives its layout.
QWidget* row(QWidget* parent, int spacing, QHBoxLayout** row);
/// A symbol followed by a text, both in `color`.
QWidget* symbolLabel(const QString& symbol, const QString& text, double size, ORYNFontWeight weight,
                     const QColor& color, QWidget* parent);
/// A symbol centred in a box `width` wide.
QWidget* symbolBox(const QString& symbol, double size, const QColor& color, int width, QWidget* parent);
/// A thin bar showing `value` of 1 in `tint`.
QProgressBar* bar(double value, const QColor& tint, QWidget* parent);
/// Makes `widget` `width` wide.
QWidget* fixedWidth(QWidget* widget, int width);

} // namespace NovelFeatureDetailKit

} // namespace oryn
