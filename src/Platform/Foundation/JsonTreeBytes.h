#pragma once

#include <QtGlobal>

/// How much text parseJson has read into trees in this process.
namespace oryn::JsonTreeBytes {

/// The text parseJson has read into trees so far, in bytes: a tree takes several
/// times its text's size, so a reader that needs a few facts of a large document
/// shows here that it did not build all of it.
qint64 parsed();

} // namespace oryn::JsonTreeBytes
