#pragma once

namespace oryn {

/// The theme colour a style meter's fill is drawn in; the view maps it to a colour.
enum class StyleMeterTone { primary, warning, secondary, aiPurple };

} // namespace oryn
