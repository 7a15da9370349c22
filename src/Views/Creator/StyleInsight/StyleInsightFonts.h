#pragma once

#include "Core/Style/ORYNType.h"

#include <QFont>

namespace oryn {

/// The system face at the few sizes and weights the style cards draw with,
/// resolved once each: every repaint asks for the same ones. GUI thread only.
namespace StyleInsightFonts {

QFont font(double size, ORYNFontWeight weight = ORYNFontWeight::regular, bool mono = false);

} // namespace StyleInsightFonts

} // namespace oryn
