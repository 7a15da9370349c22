#pragma once

#include <QString>

namespace oryn::ThemeImages {

/// The resource path of the white check mark that style sheets draw into a checked
/// box (a filled square alone reads as a colour swatch, not as "on").
QString checkMark();

} // namespace oryn::ThemeImages
