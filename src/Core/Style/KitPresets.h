#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oryn {

/// One built-in colour look of the grade preset strip.
struct ColorGradeLook {
    QString name;
    double exposure = 0, contrast = 0, brightness = 0, highlights = 0, shadows = 0, saturation = 0;
    QColor shadow;
    QColor highlight;

    static const QList<ColorGradeLook>& presets();
};

/// One built-in audio clean-up preset.
struct AudioPreset {
    QString name;
    QString icon;
    double noiseRemoval = 0;
    double humRemoval = 0;
    bool loudnessEnhance = false;
    QString description;

    static const QList<AudioPreset>& presets();
};

} // namespace oryn
