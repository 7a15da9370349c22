#pragma once

#include <QString>

namespace oryn {

/// One place in the interface, an export or a log that shows a frame's position
/// or a length as hours, minutes, seconds and frames. `render` is the code path
/// that place takes; `layout` names which of the toolbar's fields it shows, in
/// the letters of `Timecode::clockText` ("hh:mm:ss:ff", "mm:ss:ff", "m:ss"),
/// so every readout can be held against the toolbar's text.
struct TimecodeReadout {
    const char* name = "";
    const char* layout = "hh:mm:ss:ff";
    QString (*render)(qint64 frame, double fps) = nullptr;
};

} // namespace oryn
