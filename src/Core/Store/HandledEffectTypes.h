#pragma once

#include "Core/Models/Effects/EffectType.h"

#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// Which effect types an edit made by the user may put on a clip: those something
/// draws or plays. A type is handled when a picture node draws it (an effect or a
/// generator), a sound treatment of the mix plays it, or it is one of the named
/// types (`EffectTypeName`), each of which has its reader (the node, the treatment,
/// or the feature that keeps it as a record beside the change it made).
///
/// The store asks `broughtIn` of every edit: a type nothing handles that the edit
/// brings onto a clip is refused, so a tile, row, button, menu item or typed command
/// cannot store a name nothing draws. Documents read from disk are not edits:
/// their effects keep whatever types they were written with, and an edit that
/// only moves, copies or keeps such an effect brings in nothing new.
namespace HandledEffectTypes {

bool isHandled(EffectType type);

/// A type nothing handles on a clip of `after`, where that clip's effects differ
/// from what `before` held at its place, and which `before` holds on none of its
/// clips; none when the edit brings in no such type. Clips `after` shares with
/// `before` are not looked at, so an edit of one clip of a long timeline looks at one clip.
struct Unhandled {
    EffectType type;
    QString clipName;
};
std::optional<Unhandled> broughtIn(const Timeline& before, const Timeline& after);
/// Whether any clip of `timeline` holds an effect of `type`.
bool holds(const Timeline& timeline, EffectType type);

/// The status text of a refused edit: "“Sharpen” is not an effect the editor draws
/// or plays: nothing was changed."
QString refusal(const QString& editName, const Unhandled& found);

} // namespace HandledEffectTypes

} // namespace oryn
