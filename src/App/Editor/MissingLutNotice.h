#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

class EditorSession;

/// Says in the status banner, each time a project opens, which LUTs its clips use
/// that cannot be found: those clips are drawn and exported without them.
namespace MissingLutNotice {

void install(EditorSession& session);

/// The banner text for `names` (none: empty): at most three names, then a count.
QString message(const QStringList& names);

} // namespace MissingLutNotice

} // namespace oryn
