/*
 * Holds the fixed table of transitions and the text form of their categories. Small builders fill
 * in a preview style and row packs it with id, name, category and length. The table is built once,
 * and both inCategory and entry scan it from the top and return copies. Category text is matched
 * by running rawValue over the list of categories, so reading and writing share the same strings.
 */
#include "Core/Models/Effects/TransitionCatalogue.h"

namespace oryn {

namespace {

using C = TransitionCategory;
using K = TransitionEntry::PreviewStyle::Kind;
using E = TransitionEntry::PreviewStyle::Edge;
using Style = TransitionEntry::PreviewStyle;

// A style with just its kind set; angle, direction, spin and expanding keep their defaults. Styles
// compare by every field, so two plain styles of one kind are equal.
Style plain(K kind)
{
    Style s;
    s.kind = kind;
    return s;
}

// The angle is in degrees with y pointing down: 0 moves the edge right, 90 down, 180 left and 270
// up.
Style wipe(double angle)
{
    Style s = plain(K::wipe);
    s.angle = angle;
    return s;
}

// The edge is where the pictures go, not where they come from: "push_left" passes leading.
Style push(E edge)
{
    Style s = plain(K::push);
    s.direction = edge;
    return s;
}

Style zoom(bool spin)
{
    Style s = plain(K::zoom);
    s.spin = spin;
    return s;
}

Style iris(bool expanding)
{
    Style s = plain(K::iris);
    s.expanding = expanding;
    return s;
}

// The texts are read as Latin-1, one character per byte, so a name with characters beyond that set
// would need another conversion.
TransitionEntry row(const char* id, const char* name, C category, Style style, double seconds)
{
    return {QString::fromLatin1(id), QString::fromLatin1(name), category, style, seconds};
}

} // namespace

QList<TransitionCategory> allTransitionCategories()
{
    // transitionCategoryFrom searches this list, so a category missing here could not be read back
    // from its text.
    return {C::basics, C::dissolves, C::movements, C::wipes, C::zoom, C::stylized, C::_3d};
}

QString rawValue(TransitionCategory category)
{
    // With no default branch, a compiler can warn when a new category has no case.
    switch (category) {
    case C::basics: return QStringLiteral("Basics");
    case C::dissolves: return QStringLiteral("Dissolves");
    case C::movements: return QStringLiteral("Movements");
    case C::wipes: return QStringLiteral("Wipes");
    case C::zoom: return QStringLiteral("Zoom");
    case C::stylized: return QStringLiteral("Stylized");
    case C::_3d: return QStringLiteral("3D");
    }
    // Reached only by a value outside the enumerators, which gets an empty text.
    return {};
}

// "3D" gives the last category, while "3d" or a text with extra spaces gives none.
std::optional<TransitionCategory> transitionCategoryFrom(const QString& raw)
{
    for (const TransitionCategory c : allTransitionCategories())
        if (rawValue(c) == raw)
            return c;
    return std::nullopt;
}

namespace TransitionCatalogue {

// Returns a reference to one shared list, built on the first call and kept until the program ends,
// so callers may hold on to it. Later calls cost no rebuilding.
const QList<TransitionEntry>& allTransitions()
{
    // Row order is what callers get, so a new row belongs beside its category's others. The id
    // tells rows apart, not the preview: "crossfade" and "flow" share the cross dissolve style and
    // differ in length, 0.5 against 1.0 seconds, and "zoom_in" and "zoom_out" have equal styles.
    static const QList<TransitionEntry> rows{
        row("crossfade", "Cross Dissolve", C::basics, plain(K::crossDissolve), 0.5),
        row("flow", "Flow", C::basics, plain(K::crossDissolve), 1.0),
        row("fade_black", "Fade to Black", C::basics, plain(K::dipBlack), 0.8),
        row("fade_white", "Fade to White", C::basics, plain(K::dipWhite), 0.8),
        row("additive", "Additive Dissolve", C::dissolves, plain(K::crossDissolve), 0.5),
        row("dip_color", "Dip to Color", C::dissolves, plain(K::dipColor), 0.5),
        row("dip_black", "Dip to Black", C::dissolves, plain(K::dipBlack), 0.5),
        row("dip_white", "Dip to White", C::dissolves, plain(K::dipWhite), 0.5),
        row("cross_blur", "Cross Blur", C::dissolves, plain(K::blur), 0.5),
        row("luminance", "Luminance", C::dissolves, plain(K::crossDissolve), 0.5),
        row("push_right", "Push Right", C::movements, push(E::trailing), 0.5),
        row("push_left", "Push Left", C::movements, push(E::leading), 0.5),
        row("push_up", "Push Up", C::movements, push(E::top), 0.5),
        row("push_down", "Push Down", C::movements, push(E::bottom), 0.5),
        row("slide_right", "Slide Right", C::movements, push(E::trailing), 0.5),
        row("slide_left", "Slide Left", C::movements, push(E::leading), 0.5),
        row("slide_up", "Slide Up", C::movements, push(E::top), 0.5),
        row("slide_down", "Slide Down", C::movements, push(E::bottom), 0.5),
        row("reveal", "Reveal", C::movements, plain(K::reveal), 0.5),
        row("swap", "Swap", C::movements, plain(K::swap), 0.5),
        row("wipe_right", "Wipe Right", C::wipes, wipe(0), 0.5),
        row("wipe_left", "Wipe Left", C::wipes, wipe(180), 0.5),
        row("wipe_up", "Wipe Up", C::wipes, wipe(270), 0.5),
        row("wipe_down", "Wipe Down", C::wipes, wipe(90), 0.5),
        row("diagonal", "Diagonal", C::wipes, wipe(45), 0.5),
        row("band_wipe", "Band Wipe", C::wipes, plain(K::bandWipe), 0.5),
        row("checker_wipe", "Checker Wipe", C::wipes, plain(K::checkerWipe), 0.5),
        row("clock_wipe", "Clock Wipe", C::wipes, plain(K::clockWipe), 0.5),
        row("center_wipe", "Center Wipe", C::wipes, plain(K::centerWipe), 0.5),
        row("radial_wipe", "Radial Wipe", C::wipes, plain(K::clockWipe), 0.5),
        row("iris_in", "Iris In", C::wipes, iris(true), 0.5),
        row("iris_out", "Iris Out", C::wipes, iris(false), 0.5),
        row("star_iris", "Star Iris", C::wipes, iris(true), 0.5),
        row("zoom_in", "Zoom In", C::zoom, zoom(false), 0.5),
        row("zoom_out", "Zoom Out", C::zoom, zoom(false), 0.5),
        row("spin_zoom", "Spin Zoom", C::zoom, zoom(true), 0.5),
        row("zoom_blur", "Zoom Blur", C::zoom, plain(K::zoomBlur), 0.5),
        row("flash", "Flash", C::stylized, plain(K::flash), 0.5),
        row("blur", "Blur", C::stylized, plain(K::blur), 0.5),
        row("whip_pan", "Whip Pan", C::stylized, plain(K::whipPan), 0.5),
        row("spin_blur", "Spin Blur", C::stylized, plain(K::spinBlur), 0.5),
        row("glitch", "Glitch", C::stylized, plain(K::glitch), 0.5),
        row("film_burn", "Film Burn", C::stylized, plain(K::filmBurn), 0.5),
        row("film_fade", "Film Fade", C::stylized, plain(K::filmBurn), 0.5),
        row("light_leak", "Light Leak", C::stylized, plain(K::lightLeak), 0.5),
        row("glow", "Glow", C::stylized, plain(K::glow), 0.5),
        row("prism", "Prism", C::stylized, plain(K::prism), 0.5),
        row("page_curl", "Page Curl", C::_3d, plain(K::pageCurl), 0.5),
        row("flip", "Flip", C::_3d, plain(K::flip), 0.5),
        row("cube", "Cube", C::_3d, plain(K::cube), 0.5),
        row("puzzle", "Puzzle", C::_3d, plain(K::puzzle), 0.5),
    };
    return rows;
}

QList<TransitionEntry> inCategory(TransitionCategory category)
{
    // Appending during a front-to-back scan keeps table order: the zoom category gives "zoom_in",
    // "zoom_out", "spin_zoom", "zoom_blur". A category without rows would give an empty list.
    QList<TransitionEntry> out;
    for (const TransitionEntry& e : allTransitions())
        if (e.category == category)
            out.append(e);
    return out;
}

std::optional<TransitionEntry> entry(const QString& id)
{
    // Compares ids, not display names: "wipe_up" is found, "Wipe Up" is not. Callers need to
    // handle the empty result for an unknown id.
    for (const TransitionEntry& e : allTransitions())
        if (e.id == id)
            return e;
    return std::nullopt;
}

} // namespace TransitionCatalogue

} // namespace oryn
