#pragma once

namespace oryn {

/// A closed range of seconds: a platform's target video length.
struct BriefTargetRange {
    double lower = 0;
    double upper = 0;

    bool contains(double seconds) const { return seconds >= lower && seconds <= upper; }
    bool operator==(const BriefTargetRange&) const = default;
};

} // namespace oryn
