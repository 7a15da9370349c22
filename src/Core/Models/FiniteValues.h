#pragma once

#include <QString>

#include <optional>

namespace oryn {

struct AudioPostModel;
struct Clip;
struct Timeline;

/// Where a value that is not a finite number sits in a clip or timeline
/// ("clip A: transform.scale"), or none when every number is finite. NaN never
/// equals itself and JSON cannot hold either kind, so such a value must never
/// reach a document.
std::optional<QString> firstNonFiniteValue(const Clip& clip);
std::optional<QString> firstNonFiniteValue(const Timeline& timeline);
std::optional<QString> firstNonFiniteValue(const AudioPostModel& mixer);

} // namespace oryn
