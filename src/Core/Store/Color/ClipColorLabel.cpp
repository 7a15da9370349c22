/*
 * Maps each colour label to its display name, its swatch colour and the lower-case text a clip
 * stores, and maps names and stored text back. The reverse lookups walk `kAllClipColorLabels` and
 * compare against the forward functions, so a label's spelling is kept in one switch.
 */
#include "Core/Store/Color/ClipColorLabel.h"

#include "Core/Style/ZODColor.h"

namespace oryn {

using namespace Qt::Literals::StringLiterals;

QString clipColorLabelName(ClipColorLabel label)
{
    switch (label) {
    case ClipColorLabel::none: return u"None"_s;
    case ClipColorLabel::red: return u"Red"_s;
    case ClipColorLabel::orange: return u"Orange"_s;
    case ClipColorLabel::yellow: return u"Yellow"_s;
    case ClipColorLabel::green: return u"Green"_s;
    case ClipColorLabel::teal: return u"Teal"_s;
    case ClipColorLabel::blue: return u"Blue"_s;
    case ClipColorLabel::purple: return u"Purple"_s;
    case ClipColorLabel::pink: return u"Pink"_s;
    }
    // Reached just for a value outside the enum. Without a default case, compilers can warn when a
    // new label has no name.
    return {};
}

std::optional<ClipColorLabel> clipColorLabelFromName(const QString& name)
{
    // The comparison is case-sensitive: "Red" is found, while "red" gives nothing.
    for (ClipColorLabel l : kAllClipColorLabels)
        if (clipColorLabelName(l) == name)
            return l;
    return std::nullopt;
}

QColor clipColorLabelColor(ClipColorLabel label)
{
    switch (label) {
    case ClipColorLabel::none: return ZODColor::withOpacity(ZODColor::textSecondary(), 0.3);
    case ClipColorLabel::red: return ZODColor::red();
    case ClipColorLabel::orange: return ZODColor::orange();
    case ClipColorLabel::yellow: return ZODColor::literal(1.0, 0.84, 0.0);
    case ClipColorLabel::green: return ZODColor::green();
    case ClipColorLabel::teal: return ZODColor::literal(0.04, 0.69, 0.79);
    case ClipColorLabel::blue: return ZODColor::accent();
    case ClipColorLabel::purple: return ZODColor::aiPurple();
    case ClipColorLabel::pink: return ZODColor::literal(1.0, 0.18, 0.33);
    }
    return {};
}

std::optional<QString> storedClipColorLabel(ClipColorLabel label)
{
    // No label is kept as an absent value, not as the text "none".
    if (label == ClipColorLabel::none)
        return std::nullopt;
    return clipColorLabelName(label).toLower();
}

ClipColorLabel clipColorLabelOfStored(const std::optional<QString>& stored)
{
    if (!stored)
        return ClipColorLabel::none;
    // Stored text must be lower case to match: "teal" gives teal, "Teal" falls through to none.
    // The none entry yields an empty optional here, so it cannot equal a stored text.
    for (ClipColorLabel l : kAllClipColorLabels)
        if (storedClipColorLabel(l) == stored)
            return l;
    return ClipColorLabel::none;
}

} // namespace oryn
