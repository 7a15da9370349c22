#include "Core/Models/Timeline/TransitionEffect.h"

#include "Core/Models/ModelHash.h"
#include "Core/Models/TextCase.h"
#include "Platform/Foundation/RecordJson.h"

#include <string_view>

namespace oryn {

namespace {

struct KnownTransition {
    std::string_view type;
    const char* displayName;
    const char* symbol;
};

constexpr KnownTransition kKnownTransitions[] = {
    {"crossfade", "Cross Dissolve", "camera.filters"},
    {"flow", "Flow", "camera.filters"},
    {"fade_black", "Fade to Black", "moon.fill"},
    {"fade_white", "Fade to White", "sun.max.fill"},
    {"dissolve", "Dissolve", "camera.filters"},
    {"additive", "Additive Dissolve", "camera.filters"},
    {"dip_color", "Dip to Color", "paintpalette"},
    {"dip_black", "Dip to Black", "moon.fill"},
    {"dip_white", "Dip to White", "sun.max.fill"},
    {"cross_blur", "Cross Blur", "camera.filters"},
    {"luminance", "Luminance", "camera.filters"},
    {"push_left", "Push Left", "rectangle.2.swap"},
    {"push_right", "Push Right", "rectangle.2.swap"},
    {"push_up", "Push Up", "rectangle.2.swap"},
    {"push_down", "Push Down", "rectangle.2.swap"},
    {"slide_left", "Slide Left", "arrow.right.square"},
    {"slide_right", "Slide Right", "arrow.right.square"},
    {"slide_up", "Slide Up", "arrow.right.square"},
    {"slide_down", "Slide Down", "arrow.right.square"},
    {"slide", "Slide", "arrow.right.square"},
    {"reveal", "Reveal", "rectangle.2.swap"},
    {"swap", "Swap", "rectangle.2.swap"},
    {"wipe_left", "Wipe Left", "rectangle.split.2x1"},
    {"wipe_right", "Wipe Right", "rectangle.split.2x1"},
    {"wipe_up", "Wipe Up", "rectangle.split.2x1"},
    {"wipe_down", "Wipe Down", "rectangle.split.2x1"},
    {"diagonal", "Diagonal", "rectangle.split.2x1"},
    {"band_wipe", "Band Wipe", "rectangle.split.2x1"},
    {"checker_wipe", "Checker Wipe", "square.grid.2x2"},
    {"clock_wipe", "Clock Wipe", "circle.dashed"},
    {"center_wipe", "Center Wipe", "square.inset.filled"},
    {"radial_wipe", "Radial Wipe", "circle.dashed"},
    {"iris_in", "Iris In", "circle.dashed"},
    {"iris_out", "Iris Out", "circle.dashed"},
    {"star_iris", "Star Iris", "circle.dashed"},
    {"zoom_in", "Zoom In", "magnifyingglass"},
    {"zoom_out", "Zoom Out", "magnifyingglass"},
    {"zoom", "Zoom", "magnifyingglass"},
    {"spin_zoom", "Spin Zoom", "magnifyingglass"},
    {"zoom_blur", "Zoom Blur", "magnifyingglass"},
    {"flash", "Flash", "bolt.fill"},
    {"blur", "Blur", "wand.and.stars"},
    {"whip_pan", "Whip Pan", "wind"},
    {"spin_blur", "Spin Blur", "arrow.clockwise.circle"},
    {"glitch", "Glitch", "bolt.trianglebadge.exclamationmark"},
    {"film_burn", "Film Burn", "film.fill"},
    {"film_fade", "Film Fade", "film.fill"},
    {"light_leak", "Light Leak", "light.max"},
    {"glow", "Glow", "wand.and.stars"},
    {"prism", "Prism", "wand.and.stars"},
    {"spin_in", "Spin In", "arrow.clockwise.circle"},
    {"spin_out", "Spin Out", "arrow.clockwise.circle"},
    {"page_curl", "Page Curl", "book.pages"},
    {"flip", "Flip", "rectangle.portrait.and.arrow.right"},
    {"cube", "Cube", "cube"},
    {"puzzle", "Puzzle", "puzzlepiece"},
};

const KnownTransition* findKnown(const QString& type)
{
    const QByteArray utf8 = type.toUtf8();
    const std::string_view key(utf8.constData(), static_cast<size_t>(utf8.size()));
    for (const auto& known : kKnownTransitions)
        if (known.type == key)
            return &known;
    return nullptr;
}

} // namespace

QString TransitionEffect::displayName() const
{
    if (const auto* known = findKnown(type))
        return QString::fromUtf8(known->displayName);
    QString spaced = type;
    spaced.replace(u'_', u' ');
    return TextCase::capitalizedWords(spaced);
}

QString TransitionEffect::sfSymbol() const
{
    if (const auto* known = findKnown(type))
        return QString::fromUtf8(known->symbol);
    return QStringLiteral("arrow.triangle.2.circlepath");
}

size_t qHash(const TransitionEffect& t, size_t seed)
{
    return hashFields(seed, t.type, t.durationFrames, t.parameters, t.alignment);
}

constexpr auto recordFields(std::type_identity<TransitionEffect>)
{
    using T = TransitionEffect;
    return std::tuple{field("type", &T::type), field("durationFrames", &T::durationFrames),
                      field("parameters", &T::parameters), field("alignment", &T::alignment)};
}

Json toJson(const TransitionEffect& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TransitionEffect& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
