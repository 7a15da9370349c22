#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QLabel;

namespace oryn {

/// The rows the settings-only colour panels (tone map, log profile) are built
/// from: a section caption, a labelled slider with its value, a switch row and a
/// menu row. Each row returns how to show its bound value again.
namespace ColorSettingsRows {

using Refresh = std::function<void()>;

/// A caption (9 pt semibold, secondary text) inset 12 left and right.
QWidget* caption(const QString& text, QWidget* parent);
/// Label (`labelWidth` wide), continuous slider over [low, high], value text.
QWidget* slider(const QString& label, Binding<double> value, double low, double high,
                std::function<QString(double)> format, int labelWidth, const QColor& accent, QWidget* parent,
                Refresh& refresh);
/// A switch with its label.
QWidget* toggle(const QString& label, Binding<bool> value, QWidget* parent, Refresh& refresh);
/// A labelled menu of `items` bound to the chosen index.
QWidget* menu(const QString& label, const QStringList& items, Binding<int> index, QWidget* parent, Refresh& refresh);

} // namespace ColorSettingsRows

} // namespace oryn
