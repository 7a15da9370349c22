#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The nine colour labels of the label panel, in order. The raw value is the
/// display name ("None", "Red", …, "Pink").
enum class ClipColorLabel { none, red, orange, yellow, green, teal, blue, purple, pink };
inline constexpr std::array<ClipColorLabel, 9> kAllClipColorLabels{
    ClipColorLabel::none, ClipColorLabel::red,  ClipColorLabel::orange, ClipColorLabel::yellow, ClipColorLabel::green,
    ClipColorLabel::teal, ClipColorLabel::blue, ClipColorLabel::purple, ClipColorLabel::pink};

QString clipColorLabelName(ClipColorLabel label);
/// Exactly one of the nine names, else nothing.
std::optional<ClipColorLabel> clipColorLabelFromName(const QString& name);
QColor clipColorLabelColor(ClipColorLabel label);

/// The value a clip's own colour label keeps for a panel label, as the label
/// command stores it ("red", …; none clears it).
std::optional<QString> storedClipColorLabel(ClipColorLabel label);
/// The panel label of a clip's stored colour label: none without one or for a
/// stored value the panel has no label for ("grey").
ClipColorLabel clipColorLabelOfStored(const std::optional<QString>& stored);

} // namespace oryn
