#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

struct Timeline;

/// How a typed command's toast names the clips its edit changed: found by
/// comparing the timeline before and after the edit, never taken from what was
/// asked, and written the one way every such toast writes them.
namespace AICommandClipNames {

/// The names, as the timeline shows them, of the clips `after` added, removed or
/// changed against `before`, in timeline order (the storyline, then the connected
/// clips), each name once. A clip that only changed place counts only when the
/// edit did nothing but move clips: the clips a deletion or a longer clip rippled
/// along were not the ones edited.
QStringList changed(const Timeline& before, const Timeline& after);

/// "Intro", "Intro and Talk", "Intro, Talk and Outro", and past three names the
/// first two and a count of the rest ("Intro, Talk and 38 more clips").
QString listed(const QStringList& names);

/// `message` ending in the names of `names` ("Muted 1 clip: Outro."), unless it
/// names every one of them itself or there are none.
QString withNames(const QString& message, const QStringList& names);

} // namespace AICommandClipNames

} // namespace oryn
