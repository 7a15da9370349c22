#pragma once

#include "Core/Style/ORYNType.h"

#include <QColor>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;

namespace oryn::EditorChrome {

/// A plain-text label in `font` and `color` (text from documents is never rich text).
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
/// A flat button: `text` in `color` on `fill` (clear for none), rounded by `radius`,
/// padded `hPad`/`vPad`, optionally outlined; `action` runs on click.
QAbstractButton* flatButton(const QString& text, const QFont& font, const QColor& color, const QColor& fill,
                            double radius, int hPad, int vPad, std::function<void()> action,
                            const QColor& outline = Qt::transparent, QWidget* parent = nullptr);
/// A borderless button showing one symbol; `action` runs on click.
QAbstractButton* symbolButton(const QString& symbol, double size, const QColor& color, const QString& tooltip,
                              std::function<void()> action, QWidget* parent = nullptr);
/// Fills a widget's background with `color` (drawn by the widget itself).
void fillBackground(QWidget* widget, const QColor& color);

} // namespace oryn::EditorChrome
