#pragma once

namespace oryn {

/// How a custom motion path is run besides its nodes: looped (a number of
/// times, back and forth with `reverseOnLoop`), turned along the path, and
/// through a smooth curve rather than straight segments.
struct CustomMotionOptions {
    bool loop = false;
    int loopCount = 1;
    bool reverseOnLoop = false;
    bool rotateToPath = false;
    bool smoothPath = true;

    bool operator==(const CustomMotionOptions&) const = default;
};

} // namespace oryn
