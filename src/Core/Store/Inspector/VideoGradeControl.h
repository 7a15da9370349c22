#pragma once

#include <QString>

#include <array>

namespace oryn {

/// The nine grade values of the video inspector: the seven light values, then the
/// white balance. Each is stored under its parameter key in the clip's "color_grade"
/// effect and uses the slider scale -100…100, 0 meaning no change.
enum class VideoGradeControl {
    exposure,
    contrast,
    brightness,
    highlights,
    shadows,
    saturation,
    hue,
    temperature,
    tint
};

inline constexpr std::array<VideoGradeControl, 9> kAllVideoGradeControls{
    VideoGradeControl::exposure,   VideoGradeControl::contrast,    VideoGradeControl::brightness,
    VideoGradeControl::highlights, VideoGradeControl::shadows,     VideoGradeControl::saturation,
    VideoGradeControl::hue,        VideoGradeControl::temperature, VideoGradeControl::tint};

/// The parameter key of the control in the "color_grade" effect ("exposure", …, "tint").
QString gradeParameterKey(VideoGradeControl control);

/// Whether the grade mix scales the control (the seven light values; not the white balance).
constexpr bool isLightControl(VideoGradeControl control)
{
    return control != VideoGradeControl::temperature && control != VideoGradeControl::tint;
}

} // namespace oryn
