/*
 * Holds one set of lens settings and overwrites parts of it from a table of profile values. Each
 * value goes through setSettings(), so a listener sees the intermediate states and one `changed`
 * per field. Whoever wants a single change reads settings() after applyProfile() returns.
 */
#include "Core/Store/Video/LensCorrectionStore.h"

#include <optional>

namespace oryn {

LensCorrectionStore::LensCorrectionStore(QObject* parent)
    : QObject(parent)
{
}

void LensCorrectionStore::setSettings(const LensCorrectionSettings& settings)
{
    m_settings = settings;
    Q_EMIT changed();
}

void LensCorrectionStore::applyProfile(LensCorrectionSettings::LensProfile profile)
{
    using P = LensCorrectionSettings::LensProfile;
    struct Values {
        double distortion, vignette;
        // Empty is not the same as 0: an empty shift keeps the present value, a 0 would erase it.
        std::optional<double> red, blue;
    };
    std::optional<Values> v;
    switch (profile) {
    case P::custom: break;
    case P::gopro11: v = Values{0.55, 0.2, 0.3, -0.3}; break;
    case P::djiMavic3: v = Values{0.15, 0.1, {}, {}}; break;
    case P::iphone15: v = Values{0.35, 0.15, 0.1, -0.1}; break;
    case P::sonyA7: v = Values{0.08, 0.05, {}, {}}; break;
    case P::fujiXT5: v = Values{0.22, 0.12, {}, {}}; break;
    case P::canonR5: v = Values{0.18, 0.08, {}, {}}; break;
    }
    if (!v)
        return;
    // Starts from the current settings each time, so every write keeps the ones before it. gopro11
    // signals four times, sonyA7 twice.
    const auto write = [this](double LensCorrectionSettings::*field, double value) {
        LensCorrectionSettings s = m_settings;
        s.*field = value;
        setSettings(s);
    };
    write(&LensCorrectionSettings::distortionAmount, v->distortion);
    write(&LensCorrectionSettings::vignetteRemove, v->vignette);
    if (v->red)
        write(&LensCorrectionSettings::chromaticRedShift, *v->red);
    if (v->blue)
        write(&LensCorrectionSettings::chromaticBlueShift, *v->blue);
}

} // namespace oryn
