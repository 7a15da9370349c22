#pragma once

#include <QString>

namespace oryn {

/// Texts that are drawn alike, told by the Unicode confusables data (UTS #39, as
/// ICU's spoof checker holds it): the skeleton of a text is its NFD form with each
/// character replaced by the prototype the table gives it, then NFD again, so that
/// two texts a reader cannot tell apart have one skeleton ("Chrօma" with an Armenian
/// "օ" and "Chroma").
namespace ConfusableSkeleton {

/// The UTS #39 skeleton of `text`.
QString of(const QString& text);

/// A skeleton for names compared without regard to case, marks or spacing: NFKC
/// (full-width and ligature forms become plain letters), marks dropped, case folded
/// with small capitals as their letters, the skeleton of that, folded again, and
/// runs of spaces made one.
QString caseless(const QString& text);

} // namespace ConfusableSkeleton

} // namespace oryn
