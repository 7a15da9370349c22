#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArrayView>

#include <functional>

namespace oryn {

struct Project;

/// A project's JSON text written clip by clip: the same bytes as
/// `encodeJsonInPieces(toJson(project), style, sink)`, but only one clip's tree
/// exists at a time. A whole tree of a 10,000-clip project takes several times
/// its text, and every save of the package writes one.
namespace ProjectText {

/// Hands the text to `sink` in pieces of about 1 MiB; a sink that returns false
/// stops the writing. Fails as encodeJson() fails on the whole tree (a number
/// that is not finite, with the same path to it). `members`, when given, adds to
/// the project's top-level object what the file holds beside the document (its
/// format version); the text is then that of the tree with them.
JsonStatus write(const Project& project, JsonStyle style, const std::function<bool(QByteArrayView)>& sink,
                 const std::function<void(Json& root)>& members = {});

} // namespace ProjectText

} // namespace oryn
