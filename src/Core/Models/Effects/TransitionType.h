#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The transition kinds a scene boundary can be given, in the order every list
/// of them shows. The display name is the identity: it is what the browser's
/// catalogue names the same transition by (all but `cut`, which means none).
enum class TransitionType {
    cut,
    crossDissolve,
    flow,
    fadeToBlack,
    fadeToWhite,
    additiveDissolve,
    dip,
    dipBlack,
    dipWhite,
    crossBlur,
    luminance,
    pushLeft,
    pushRight,
    pushUp,
    pushDown,
    slideLeft,
    slideRight,
    reveal,
    swap,
    wipeLeft,
    wipeRight,
    diagonal,
    bandWipe,
    checkerWipe,
    clockWipe,
    irisIn,
    irisOut,
    starIris,
    zoomIn,
    zoomOut,
    spinZoom,
    zoomBlur,
    flash,
    blur,
    whipPan,
    spinBlur,
    glitchReveal,
    filmBurn,
    filmFade,
    lightLeak,
    glow,
    prism,
    pageCurl,
    flip,
    cube,
    puzzle,
};

namespace TransitionTypes {

/// Every kind, in declaration order.
const QList<TransitionType>& all();
/// The display name ("Cross Dissolve").
QString rawValue(TransitionType type);
/// The kind whose display name is exactly `name` (case and all).
std::optional<TransitionType> fromRawValue(const QString& name);
/// The symbol shown beside the kind.
QString icon(TransitionType type);
/// "Basic", "Dissolve", "Motion", "Wipe", "Zoom" or "Stylized".
QString category(TransitionType type);
/// "All" and the six categories, the filter chips in their order.
const QStringList& categories();

} // namespace TransitionTypes

} // namespace oryn
