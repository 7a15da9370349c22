#pragma once

#include <QString>

namespace oryn {

/// The planned change of one text overlay in one language.
struct TextOverlayAdjustment {
    QString id;
    QString clipID;
    QString originalText;
    QString translatedText;
    double fontSizeMultiplier = 1;
    /// Growth of the text width in percent; negative when the translation is shorter.
    double widthExpansionPct = 0;
    bool isRTL = false;
    bool requiresReposition = false;
    bool operator==(const TextOverlayAdjustment&) const = default;
};

} // namespace oryn
