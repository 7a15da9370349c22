#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace oryn::app {

/// Where the main window opens and how small it may get, from the screens there
/// are now and the frame it had when it last closed. Sizes are in logical
/// (device-independent) pixels, so a 2× screen of 1920 × 1080 pixels offers
/// 960 × 540. Pure functions.
namespace WindowPlacement {

/// The smallest window on a screen that has room for it: it fits a 1366 × 768
/// screen at 1× with its panel and title bar. Below this the zones collapse or scroll.
inline constexpr QSize kMinimum{1024, 640};
/// Share of a screen's free area a first window takes.
inline constexpr double kFirstOpenShare = 0.92;

/// `kMinimum`, made smaller where the screen's free area is smaller still.
QSize minimumFor(const QSize& available);

/// The window's frame when it opens. `stored` is the last frame; `screens` the free
/// area of every screen; `current` the index of the screen to open on when the
/// stored frame lies on none of them (its screen is gone) or nothing was stored.
/// A stored frame keeps its place and size as far as its screen allows: never
/// larger than that screen's free area, and always wholly on it. Without one the
/// window takes most of the current screen, centred on it.
QRect initialGeometry(const std::optional<QRect>& stored, const QList<QRect>& screens, qsizetype current);

/// "x,y,width,height" and back; nothing for text that is not four whole numbers
/// with a positive size.
QString toText(const QRect& frame);
std::optional<QRect> fromText(const QString& text);

} // namespace WindowPlacement

} // namespace oryn::app
