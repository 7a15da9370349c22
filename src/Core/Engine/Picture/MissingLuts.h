#pragma once

#include <QStringList>

namespace oryn {

struct Project;

/// The LUTs a project's clips ask for that the renderer cannot find: a grade's
/// "lutID" and every enabled entry of an advanced grade's LUT stack. Such clips
/// are drawn without the LUT; the editor says so once when the project opens.
namespace MissingLuts {

/// The names (else ids) of the missing LUTs, each once, in code-point order.
/// Checks only that a file can be found, so it is cheap enough for the GUI thread.
QStringList inProject(const Project& project);

} // namespace MissingLuts

} // namespace oryn
