#pragma once

#include <QImage>
#include <QString>

namespace oryn {

/// The transitions that move or reveal by shape: wipes, irises, pushes, slides,
/// zooms, spins, flips, the cube, the page curl and the puzzle. `a` and `b` are
/// working frames of one size; p lies strictly between 0 and 1. Null for a type
/// drawn elsewhere.
namespace TransitionMotions {

QImage draw(const QString& type, const QImage& a, const QImage& b, double p);

} // namespace TransitionMotions

} // namespace oryn
