#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QString>

namespace oryn {

/// The clips a catalogue entry adds for what it declares (`DeclaredResult`): a
/// clip drawn by a generator node, an adjustment clip carrying a picture effect
/// over what lies below, and a placeholder that draws and plays nothing and says
/// so in its name. Ids are new; placement beyond start and length is the caller's.
namespace DeclaredClips {

/// A generated clip named `name`, drawn by the generator node `node`.
Clip generator(const QString& name, const QString& node, qint64 start, qint64 length);
/// An adjustment clip named `name` carrying the effect `node`, at the values the
/// effects tab's tile of that name gives it (its schema's defaults otherwise).
Clip effect(const QString& name, const QString& node, qint64 start, qint64 length);
/// An empty adjustment clip: it draws and plays nothing, and its name says so.
Clip placeholder(const QString& name, qint64 start, qint64 length);
/// "Whoosh Fast (placeholder)"; "Placeholder" stays as it is.
QString placeholderName(const QString& name);
/// The status of a placed placeholder.
QString placeholderStatus(const QString& name);

} // namespace DeclaredClips

} // namespace oryn
