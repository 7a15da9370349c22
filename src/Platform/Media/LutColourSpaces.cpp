#include "Platform/Media/LutColourSpaces.h"

#include <OpenColorIO/OpenColorIO.h>

namespace OCIO = OCIO_NAMESPACE;

namespace oryn::LutColourSpaces {
namespace {

OCIO::BuiltinTransformRcPtr builtin(const char* style, OCIO::TransformDirection direction)
{
    auto t = OCIO::BuiltinTransform::Create();
    t->setStyle(style);
    t->setDirection(direction);
    return t;
}

// Appends the transforms from `space` to XYZ (forward) or from XYZ to `space`.
bool appendSpace(OCIO::GroupTransformRcPtr& group, const QString& space, bool toXyz)
{
    const auto dir = toXyz ? OCIO::TRANSFORM_DIR_FORWARD : OCIO::TRANSFORM_DIR_INVERSE;
    const auto displayDir = toXyz ? OCIO::TRANSFORM_DIR_INVERSE : OCIO::TRANSFORM_DIR_FORWARD;
    const auto camera = [&](const char* style) {
        if (toXyz) {
            group->appendTransform(builtin(style, dir));
            group->appendTransform(builtin("UTILITY - ACES-AP0_to_CIE-XYZ-D65_BFD", dir));
        } else {
            group->appendTransform(builtin("UTILITY - ACES-AP0_to_CIE-XYZ-D65_BFD", dir));
            group->appendTransform(builtin(style, dir));
        }
    };
    if (space == u"Rec.709")
        group->appendTransform(builtin("DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.709", displayDir));
    else if (space == u"Rec.2020")
        group->appendTransform(builtin("DISPLAY - CIE-XYZ-D65_to_REC.1886-REC.2020", displayDir));
    else if (space == u"DCI-P3")
        group->appendTransform(builtin("DISPLAY - CIE-XYZ-D65_to_G2.6-P3-DCI-BFD", displayDir));
    else if (space == u"sRGB")
        group->appendTransform(builtin("DISPLAY - CIE-XYZ-D65_to_sRGB", displayDir));
    else if (space == u"LOG C")
        camera("ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1");
    else if (space == u"S-Log3")
        camera("SONY_SLOG3-SGAMUT3_to_ACES2065-1");
    else if (space == u"V-Log")
        camera("PANASONIC_VLOG-VGAMUT_to_ACES2065-1");
    else if (space == u"Linear") {
        // Linear Rec.709 primaries: AP1 to XYZ would be wrong, so go through the
        // sRGB primaries' matrix (Rec.709 and sRGB share primaries and white).
        auto m = OCIO::MatrixTransform::Create();
        const double toXyzMatrix[16] = {0.4123907993,
                                        0.3575843394,
                                        0.1804807884,
                                        0,
                                        0.2126390059,
                                        0.7151686788,
                                        0.0721923154,
                                        0,
                                        0.0193308187,
                                        0.1191947798,
                                        0.9505321522,
                                        0,
                                        0,
                                        0,
                                        0,
                                        1};
        m->setMatrix(toXyzMatrix);
        m->setDirection(dir);
        group->appendTransform(m);
    } else
        return false;
    return true;
}

} // namespace

const QStringList& names()
{
    static const QStringList list{QStringLiteral("Linear"), QStringLiteral("Rec.709"), QStringLiteral("Rec.2020"),
                                  QStringLiteral("DCI-P3"), QStringLiteral("sRGB"),    QStringLiteral("LOG C"),
                                  QStringLiteral("S-Log3"), QStringLiteral("V-Log")};
    return list;
}

std::expected<void, QString> convert(std::vector<double>& rgb, const QString& from, const QString& to)
{
    if (!names().contains(from) || !names().contains(to))
        return std::unexpected(QStringLiteral("unknown colour space"));
    if (from == to)
        return {};
    try {
        auto group = OCIO::GroupTransform::Create();
        if (!appendSpace(group, from, true) || !appendSpace(group, to, false))
            return std::unexpected(QStringLiteral("unknown colour space"));
        const auto cpu = OCIO::Config::CreateRaw()->getProcessor(group)->getDefaultCPUProcessor();
        std::vector<float> pixels(rgb.begin(), rgb.end());
        OCIO::PackedImageDesc desc(pixels.data(), long(pixels.size() / 3), 1, 3);
        cpu->apply(desc);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = pixels[i];
    } catch (const OCIO::Exception& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace oryn::LutColourSpaces
