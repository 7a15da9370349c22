#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QColor;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace oryn {

/// The pieces the hub's sheets share: their close button, empty state, quiet
/// scroll area and text fitting.
namespace HubSheetKit {

/// The "xmark" symbol (11 pt semibold, muted) in a 24 × 24 hit area.
QAbstractButton* closeButton(std::function<void()> onClose, QWidget* parent);
/// A centred column of a symbol, a 12 pt semibold line (named "emptyTitle") and
/// an 11 pt muted text.
QWidget* emptyState(const QString& symbol, double symbolSize, const QColor& symbolColor, const QString& title,
                    const QString& text, QWidget* parent);
/// A vertical scroll area without indicators, on the sheet's own background.
QScrollArea* quietScroll(QWidget* content, QWidget* parent);
/// One line, cut with an ellipsis at `width`; the whole text is the tooltip.
void elide(QLabel* label, int width);
/// Wraps at `width`, showing at most `lines` lines.
void wrapLines(QLabel* label, int lines, int width);

/// Inserts `widget` into `rows` at `index` and shows it now, not at the next turn
/// of the event loop as a visible parent would.
void insertShown(QVBoxLayout* rows, int index, QWidget* widget);

} // namespace HubSheetKit

} // namespace oryn
