#pragma once

#include <QtGlobal>

namespace oryn {

/// The text parseJson has read into trees in this process so far, in bytes: a
/// tree takes several times its text's size, so a reader that needs a few facts
/// of a large document shows here that it did not build all of it.
qint64 jsonBytesParsedIntoTrees();

} // namespace oryn
