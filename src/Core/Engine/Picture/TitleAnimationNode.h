#pragma once

#include <QImage>
#include <QString>

namespace oryn {

struct Clip;
struct NodeContext;
struct TitleStyle;
class TitleAnimator;

/// The text node with its animation: a title clip drawn at its frame, each part
/// of its text moved by the clip's "title_animation" (the first enabled one);
/// without one, or with settings that cannot be read, the still title.
namespace TitleAnimationNode {

/// The most parts one title animates separately; longer texts move in words, then
/// in lines, then whole, so a frame's work stays bounded.
inline constexpr qsizetype kMaxUnits = 400;

QImage draw(const Clip& clip, const QString& text, const TitleStyle& style, const NodeContext& context);
/// The same for given motion, at `seconds` into a clip of `clipSeconds`.
QImage draw(const TitleAnimator& animator, const QString& text, const TitleStyle& style, const NodeContext& context,
            double seconds, double clipSeconds);

} // namespace TitleAnimationNode

} // namespace oryn
