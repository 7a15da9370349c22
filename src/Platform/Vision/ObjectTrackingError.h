#pragma once

#include <QString>

namespace oryn {

/// Why a tracking run gave up before following the subject at all.
enum class ObjectTrackingError {
    /// The start box could not be used on the first picture: it lies outside the
    /// picture, holds no number, or the tracker refused to learn from it.
    cannotStartHere,
};

QString description(ObjectTrackingError error);

} // namespace oryn
