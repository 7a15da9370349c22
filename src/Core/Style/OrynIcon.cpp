/*
 * Maps each interface icon to the name of the SF Symbols glyph that depicts it. The mapping is one
 * switch with no state, so a call depends on nothing but its argument. It runs one way: two pairs
 * of icons share a symbol, so an icon cannot be recovered from its symbol name.
 */
#include "Core/Style/OrynIcon.h"

namespace oryn {

// Returns a name, not an image; turning it into something drawable is left to the caller. The
// strings are identifiers and must match the symbol set letter for letter, so they must not be
// translated or reformatted.
QString sfSymbolName(OrynIcon icon)
{
    // There is no default case, which lets compilers that check enum switches warn when a new icon
    // has no symbol. Adding a default would silence that warning and turn the omission into an
    // empty name at run time.
    switch (icon) {
    case OrynIcon::select: return QStringLiteral("cursorarrow");
    case OrynIcon::blade: return QStringLiteral("scissors");
    // Trim uses the horizontal arrows alone, while position below adds the vertical pair; the two
    // names differ only by their prefix, so take care when editing either.
    case OrynIcon::trim: return QStringLiteral("arrow.left.and.right");
    case OrynIcon::position: return QStringLiteral("arrow.up.and.down.and.arrow.left.and.right");
    case OrynIcon::range: return QStringLiteral("selection.pin.in.out");
    case OrynIcon::split: return QStringLiteral("divide");
    // The transport symbols from here to skipForward use the ".fill" variants, giving solid
    // shapes. Record is the exception, with an outlined circle.
    case OrynIcon::play: return QStringLiteral("play.fill");
    case OrynIcon::pause: return QStringLiteral("pause.fill");
    case OrynIcon::stop: return QStringLiteral("stop.fill");
    case OrynIcon::skipBack: return QStringLiteral("backward.fill");
    case OrynIcon::skipForward: return QStringLiteral("forward.fill");
    case OrynIcon::record: return QStringLiteral("record.circle");
    case OrynIcon::undo: return QStringLiteral("arrow.uturn.backward");
    case OrynIcon::redo: return QStringLiteral("arrow.uturn.forward");
    // The trailing underscore is needed because `export` is a C++ keyword. The symbol is the same
    // one that share returns, so the two actions look alike wherever both are shown.
    case OrynIcon::export_: return QStringLiteral("square.and.arrow.up");
    case OrynIcon::importMedia: return QStringLiteral("square.and.arrow.down");
    case OrynIcon::bookmark: return QStringLiteral("bookmark");
    case OrynIcon::settings: return QStringLiteral("gearshape");
    case OrynIcon::search: return QStringLiteral("magnifyingglass");
    // The ".decrease" suffix is all that separates this from the symbol of grip and dragHandle;
    // dropping it would make filter look like a drag handle.
    case OrynIcon::filter: return QStringLiteral("line.3.horizontal.decrease");
    case OrynIcon::zoomIn: return QStringLiteral("plus.magnifyingglass");
    case OrynIcon::zoomOut: return QStringLiteral("minus.magnifyingglass");
    case OrynIcon::library: return QStringLiteral("books.vertical");
    case OrynIcon::project: return QStringLiteral("doc");
    case OrynIcon::media: return QStringLiteral("photo.on.rectangle");
    // Three similar names are in use: "sparkles" here, the singular "sparkle" for the sparkle
    // icon, and "sparkles.rectangle.stack" for aiBadge. They are different symbols.
    case OrynIcon::smart: return QStringLiteral("sparkles");
    case OrynIcon::folder: return QStringLiteral("folder");
    case OrynIcon::sequence: return QStringLiteral("film.stack");
    case OrynIcon::video: return QStringLiteral("film");
    case OrynIcon::color: return QStringLiteral("paintpalette");
    case OrynIcon::audio: return QStringLiteral("speaker.wave.3");
    case OrynIcon::info: return QStringLiteral("info.circle");
    case OrynIcon::sparkle: return QStringLiteral("sparkle");
    case OrynIcon::waveform: return QStringLiteral("waveform");
    case OrynIcon::mic: return QStringLiteral("mic");
    case OrynIcon::caption: return QStringLiteral("captions.bubble");
    case OrynIcon::crop: return QStringLiteral("crop");
    case OrynIcon::colorMatch: return QStringLiteral("swatchpalette");
    case OrynIcon::beat: return QStringLiteral("metronome");
    case OrynIcon::perception: return QStringLiteral("eye.trianglebadge.exclamationmark");
    case OrynIcon::face: return QStringLiteral("person.crop.square");
    case OrynIcon::voiceover: return QStringLiteral("waveform.and.mic");
    case OrynIcon::aiBadge: return QStringLiteral("sparkles.rectangle.stack");
    case OrynIcon::magnetic: return QStringLiteral("magnet");
    case OrynIcon::chevronLeft: return QStringLiteral("chevron.left");
    case OrynIcon::chevronRight: return QStringLiteral("chevron.right");
    case OrynIcon::chevronDown: return QStringLiteral("chevron.down");
    case OrynIcon::chevronUp: return QStringLiteral("chevron.up");
    case OrynIcon::more: return QStringLiteral("ellipsis");
    // Shares its symbol with dragHandle. Code that caches by symbol name will therefore hold one
    // entry for both icons.
    case OrynIcon::grip: return QStringLiteral("line.3.horizontal");
    case OrynIcon::check: return QStringLiteral("checkmark");
    case OrynIcon::xClose: return QStringLiteral("xmark");
    case OrynIcon::alert: return QStringLiteral("exclamationmark.triangle");
    case OrynIcon::shield: return QStringLiteral("shield");
    case OrynIcon::cloud: return QStringLiteral("cloud");
    case OrynIcon::lock: return QStringLiteral("lock");
    case OrynIcon::eye: return QStringLiteral("eye");
    case OrynIcon::eyeOff: return QStringLiteral("eye.slash");
    case OrynIcon::link: return QStringLiteral("link");
    case OrynIcon::user: return QStringLiteral("person");
    case OrynIcon::publish: return QStringLiteral("paperplane");
    case OrynIcon::plus: return QStringLiteral("plus");
    case OrynIcon::minus: return QStringLiteral("minus");
    case OrynIcon::dragHandle: return QStringLiteral("line.3.horizontal");
    case OrynIcon::fullscreen: return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case OrynIcon::layers: return QStringLiteral("square.3.layers.3d");
    case OrynIcon::text: return QStringLiteral("textformat");
    case OrynIcon::image: return QStringLiteral("photo");
    case OrynIcon::music: return QStringLiteral("music.note");
    case OrynIcon::render: return QStringLiteral("cpu");
    case OrynIcon::marker: return QStringLiteral("mappin");
    case OrynIcon::keyframe: return QStringLiteral("diamond");
    case OrynIcon::speed: return QStringLiteral("gauge.with.needle");
    case OrynIcon::timer: return QStringLiteral("timer");
    case OrynIcon::snap: return QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right");
    case OrynIcon::download: return QStringLiteral("arrow.down.circle");
    case OrynIcon::share: return QStringLiteral("square.and.arrow.up");
    }
    // A value outside the enumerators yields a null QString, for which isEmpty() is true.
    return {};
}

} // namespace oryn
