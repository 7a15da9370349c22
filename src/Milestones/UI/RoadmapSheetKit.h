#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;

namespace oryn {

/// The pieces the milestone sheets share.
namespace RoadmapSheetKit {

/// A row of the "checkmark.circle.fill" symbol in `tint` and a wrapping text.
QWidget* checkRow(const QString& text, const QColor& tint, const QColor& textColor, QWidget* parent);
/// A full-width button: `text` (13 pt semibold) on the primary colour.
QAbstractButton* primaryButton(const QString& text, std::function<void()> action, QWidget* parent);
/// A label in `font` and `color` that lays its text out once (`KeptLayoutLabel`): a
/// sheet stays up over a window that repaints beneath it.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
/// A wrapping label, laid out once per width.
QLabel* wrapped(const QString& text, double size, const QColor& color, QWidget* parent);

} // namespace RoadmapSheetKit

} // namespace oryn
