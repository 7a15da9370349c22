/*
 * Builds two fixed tables, one of colour looks and one of audio clean-up settings, and hands them
 * out by const reference. Each table is a function-local static: it is built on the first call,
 * and later calls return the same list. Rows are filled by position, so their values must stay in
 * the member order of the header.
 */
#include "Core/Style/KitPresets.h"

namespace oryn {

namespace {
// Takes components from 0 to 1 and gives an opaque colour. The casts let the table rows use plain
// double literals although fromRgbF takes floats.
QColor rgbF(double r, double g, double b)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}
} // namespace

const QList<ColorGradeLook>& ColorGradeLook::presets()
{
    // The six numbers are exposure, contrast, brightness, highlights, shadows and saturation.
    // "T/O" therefore has contrast 22 and highlights -28. Swapping two of them still compiles, so
    // check the order when adding a row.
    static const QList<ColorGradeLook> list{
        {QStringLiteral("None"), 0, 0, 0, 0, 0, 0, rgbF(0.08, 0.08, 0.08), rgbF(0.75, 0.75, 0.75)},
        {QStringLiteral("T/O"), 2, 22, -3, -28, 14, -10, rgbF(0.04, 0.22, 0.30), rgbF(0.85, 0.52, 0.12)},
        {QStringLiteral("Golden"), 8, 12, 3, -14, 20, 10, rgbF(0.22, 0.14, 0.04), rgbF(0.98, 0.74, 0.30)},
        {QStringLiteral("Velvia"), 4, 28, -2, -18, 4, 28, rgbF(0.05, 0.06, 0.10), rgbF(0.32, 0.72, 0.50)},
        {QStringLiteral("Portra"), 6, 8, 2, -20, 16, -4, rgbF(0.18, 0.12, 0.08), rgbF(0.96, 0.88, 0.74)},
        {QStringLiteral("Matte"), 0, -22, 10, -30, 30, -10, rgbF(0.22, 0.22, 0.26), rgbF(0.84, 0.82, 0.80)},
        {QStringLiteral("Arctic"), 4, 16, -2, -20, 6, -20, rgbF(0.06, 0.10, 0.22), rgbF(0.72, 0.84, 0.96)},
        {QStringLiteral("Noir"), -4, 32, -2, -38, 8, -100, rgbF(0.02, 0.02, 0.02), rgbF(0.88, 0.88, 0.88)},
        {QStringLiteral("Vivid"), 6, 24, 0, -10, 4, 42, rgbF(0.20, 0.04, 0.28), rgbF(0.96, 0.42, 0.60)},
        {QStringLiteral("Teal"), 2, 14, -4, -18, 12, 18, rgbF(0.04, 0.22, 0.26), rgbF(0.60, 0.90, 0.84)},
        {QStringLiteral("Vintage"), -6, -8, 5, -20, 26, -16, rgbF(0.20, 0.14, 0.08), rgbF(0.88, 0.80, 0.62)},
        {QStringLiteral("Moon"), 10, 18, 0, -12, 8, -22, rgbF(0.04, 0.06, 0.22), rgbF(0.68, 0.76, 0.94)},
    };
    return list;
}

const QList<AudioPreset>& AudioPreset::presets()
{
    // The two numbers are noise removal, then hum removal: "De-noise" sets 70 and 20 with loudness
    // enhancement off.
    static const QList<AudioPreset> list{
        {QStringLiteral("Raw"), QStringLiteral("waveform"), 0, 0, false, QStringLiteral("No processing")},
        {QStringLiteral("De-noise"), QStringLiteral("waveform.slash"), 70, 20, false,
         QStringLiteral("Remove background noise")},
        {QStringLiteral("Broadcast"), QStringLiteral("antenna.radiowaves.left.and.right"), 55, 40, true,
         QStringLiteral("-14 LUFS broadcast standard")},
        {QStringLiteral("Podcast"), QStringLiteral("mic.fill"), 65, 35, true,
         QStringLiteral("Clear voice, normalize loudness")},
        {QStringLiteral("Film"), QStringLiteral("film"), 40, 30, false, QStringLiteral("Balanced, natural sound")},
        {QStringLiteral("Full Fix"), QStringLiteral("wand.and.stars"), 80, 60, true, QStringLiteral("Maximum cleanup")},
    };
    return list;
}

} // namespace oryn
