#include "Core/Models/Effects/TransitionType.h"

#include <array>

using namespace Qt::StringLiterals;

namespace oryn::TransitionTypes {

namespace {

struct Row {
    TransitionType type;
    const char* name;
    const char* icon;
};

constexpr const char* kDissolveIcon = "circle.lefthalf.filled";
constexpr const char* kPushIcon = "arrow.left.arrow.right";
constexpr const char* kSplitIcon = "rectangle.split.2x1";
constexpr const char* kIrisIcon = "circle.dashed";
constexpr const char* kZoomIcon = "magnifyingglass";
constexpr const char* kWandIcon = "wand.and.stars";

// In declaration order: a row's index is its case's number.
constexpr std::array<Row, 46> kRows{{
    {TransitionType::cut, "Cut", "scissors"},
    {TransitionType::crossDissolve, "Cross Dissolve", kDissolveIcon},
    {TransitionType::flow, "Flow", kDissolveIcon},
    {TransitionType::fadeToBlack, "Fade to Black", "moon.fill"},
    {TransitionType::fadeToWhite, "Fade to White", "sun.max.fill"},
    {TransitionType::additiveDissolve, "Additive Dissolve", kDissolveIcon},
    {TransitionType::dip, "Dip to Color", "paintpalette"},
    {TransitionType::dipBlack, "Dip to Black", "moon.fill"},
    {TransitionType::dipWhite, "Dip to White", "sun.max.fill"},
    {TransitionType::crossBlur, "Cross Blur", kDissolveIcon},
    {TransitionType::luminance, "Luminance", kDissolveIcon},
    {TransitionType::pushLeft, "Push Left", kPushIcon},
    {TransitionType::pushRight, "Push Right", kPushIcon},
    {TransitionType::pushUp, "Push Up", kPushIcon},
    {TransitionType::pushDown, "Push Down", kPushIcon},
    {TransitionType::slideLeft, "Slide Left", "arrow.right.square"},
    {TransitionType::slideRight, "Slide Right", "arrow.right.square"},
    {TransitionType::reveal, "Reveal", kPushIcon},
    {TransitionType::swap, "Swap", kPushIcon},
    {TransitionType::wipeLeft, "Wipe Left", kSplitIcon},
    {TransitionType::wipeRight, "Wipe Right", kSplitIcon},
    {TransitionType::diagonal, "Diagonal", kSplitIcon},
    {TransitionType::bandWipe, "Band Wipe", kSplitIcon},
    {TransitionType::checkerWipe, "Checker Wipe", "square.grid.2x2"},
    {TransitionType::clockWipe, "Clock Wipe", "clock"},
    {TransitionType::irisIn, "Iris In", kIrisIcon},
    {TransitionType::irisOut, "Iris Out", kIrisIcon},
    {TransitionType::starIris, "Star Iris", kIrisIcon},
    {TransitionType::zoomIn, "Zoom In", kZoomIcon},
    {TransitionType::zoomOut, "Zoom Out", kZoomIcon},
    {TransitionType::spinZoom, "Spin Zoom", kZoomIcon},
    {TransitionType::zoomBlur, "Zoom Blur", kZoomIcon},
    {TransitionType::flash, "Flash", "bolt.fill"},
    {TransitionType::blur, "Blur", kWandIcon},
    {TransitionType::whipPan, "Whip Pan", "wind"},
    {TransitionType::spinBlur, "Spin Blur", "arrow.clockwise"},
    {TransitionType::glitchReveal, "Glitch", "bolt.trianglebadge.exclamationmark"},
    {TransitionType::filmBurn, "Film Burn", "film.fill"},
    {TransitionType::filmFade, "Film Fade", "film.fill"},
    {TransitionType::lightLeak, "Light Leak", "light.max"},
    {TransitionType::glow, "Glow", kWandIcon},
    {TransitionType::prism, "Prism", kWandIcon},
    {TransitionType::pageCurl, "Page Curl", "book.pages"},
    {TransitionType::flip, "Flip", "rectangle.portrait.and.arrow.right"},
    {TransitionType::cube, "Cube", "cube"},
    {TransitionType::puzzle, "Puzzle", "puzzlepiece"},
}};

const Row& row(TransitionType type)
{
    return kRows[size_t(type)];
}

} // namespace

const QList<TransitionType>& all()
{
    static const QList<TransitionType> types = [] {
        QList<TransitionType> list;
        for (const Row& r : kRows)
            list.append(r.type);
        return list;
    }();
    return types;
}

QString rawValue(TransitionType type)
{
    return QString::fromUtf8(row(type).name);
}

std::optional<TransitionType> fromRawValue(const QString& name)
{
    for (const Row& r : kRows) {
        if (name == QLatin1StringView(r.name))
            return r.type;
    }
    return std::nullopt;
}

QString icon(TransitionType type)
{
    return QString::fromUtf8(row(type).icon);
}

QString category(TransitionType type)
{
    const int n = int(type);
    if (n <= int(TransitionType::fadeToWhite))
        return u"Basic"_s;
    if (n <= int(TransitionType::luminance))
        return u"Dissolve"_s;
    if (n <= int(TransitionType::swap))
        return u"Motion"_s;
    if (n <= int(TransitionType::starIris))
        return u"Wipe"_s;
    if (n <= int(TransitionType::zoomBlur))
        return u"Zoom"_s;
    return u"Stylized"_s;
}

const QStringList& categories()
{
    static const QStringList names{u"All"_s,  u"Basic"_s, u"Dissolve"_s, u"Motion"_s,
                                   u"Wipe"_s, u"Zoom"_s,  u"Stylized"_s};
    return names;
}

} // namespace oryn::TransitionTypes
