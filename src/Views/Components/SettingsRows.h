#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QString>

class QWidget;

namespace oryn {

/// The two row builders of every settings section.
namespace SettingsRows {

/// The label (11 pt semibold, secondary) in a 160-point column, then the value
/// (12 pt, monospaced when `mono`) exactly as given, selectable so it can be
/// copied. The value label is named "settingsValue".
QWidget* settingsRow(const QString& label, const QString& value, bool mono, QWidget* parent = nullptr);

/// A small switch bound to `isOn` (flipping it writes the binding and nothing
/// else), then the label (12 pt semibold) over the help line (10 pt, secondary).
QWidget* settingsToggle(const QString& label, Binding<bool> isOn, const QString& help, QWidget* parent = nullptr);

} // namespace SettingsRows

} // namespace oryn
