#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace oryn {

/// Pieces the analysis panels share: buttons that send a command text through
/// the window's typed-command hook, thin score bars and score rings.
namespace AnalysisKit {

using CommandHook = std::function<void(const QString& command)>;

/// Why a control that sends a command is off.
QString noCommandRouterText();

/// Makes `button` send each of `commands` in turn through `hook` when pressed; with
/// no hook it is disabled and its tooltip says why (`toolTip` otherwise).
void sendsCommands(QPushButton* button, const CommandHook& hook, const QStringList& commands,
                   const QString& toolTip = {});

/// A bar `height` high: a track in `track`, filled from the leading edge to `value`
/// of its width (not clamped; at least `minimumFill` points), in `fill`. A value
/// that is not finite draws the track only. `width` 0 stretches.
QWidget* bar(double value, const QColor& fill, const QColor& track, int width, int height, double radius,
             double minimumFill, QWidget* parent);

/// A score ring `size` points wide: a grey circle and over it the arc from the top,
/// clockwise, to `value`, in `colour`, `stroke` points wide; `text` in the middle.
QWidget* ring(double value, const QColor& colour, int size, double stroke, const QString& text, double textSize,
              const QString& subText, QWidget* parent);

/// A label-sized badge: `text` in `colour` on `colour` at 12 % opacity, corners of 4.
QWidget* badge(const QString& text, const QColor& colour, QWidget* parent);

} // namespace AnalysisKit

} // namespace oryn
