#include "Core/Models/Color/HDRSettings.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(HDRSettings, WarningsFollowTheFormatAndTheLightLevels)
{
    const QString clipping = u"MaxCLL exceeds mastering peak — clipping may occur"_s;
    const QString dolby = u"Dolby Vision requires certified encoder — uses metadata only"_s;
    const QString fall = u"MaxFALL should not exceed MaxCLL"_s;
    struct Case {
        HDRFormat format;
        qint64 cll, fall, peak;
        QStringList warnings;
    };
    const Case cases[] = {
        {HDRFormat::sdr, 1000, 400, 1000, {}},
        {HDRFormat::hdr10, 4000, 400, 1000, {clipping}},
        {HDRFormat::hdr10, 1000, 400, 1000, {}},
        {HDRFormat::dolbyVisionProfile8, 1000, 400, 1000, {dolby}},
        {HDRFormat::hdr10, 100, 400, 1000, {fall}},
        {HDRFormat::hdr10, 400, 400, 1000, {}},
        {HDRFormat::sdr, 400, 500, 100, {fall}},
        {HDRFormat::dolbyVisionProfile5, 4000, 5000, 1000, {clipping, dolby, fall}},
    };
    for (const Case& c : cases) {
        HDRSettings s;
        s.format = c.format;
        s.maxCLL = c.cll;
        s.maxFALL = c.fall;
        s.masteringPeakLuminance = c.peak;
        EXPECT_EQ(s.warnings(), c.warnings) << hdrFormatName(c.format).toStdString() << " " << c.cll;
    }
}

TEST(HDRSettings, TheStoredFormReadsBackExactlyAndRefusesAnythingElse)
{
    const Json defaults = toJson(HDRSettings{});
    EXPECT_EQ(defaults["format"], "SDR (Rec.709)");
    EXPECT_EQ(defaults["toneMappingMethod"], "Reinhard");
    EXPECT_EQ(defaults["maxCLL"], 1000);
    HDRSettings back;
    back.maxCLL = 5;
    ASSERT_TRUE(fromJson(defaults, back));
    EXPECT_EQ(back, HDRSettings{});
    for (const auto& change : std::initializer_list<std::function<void(Json&)>>{
             [](Json& j) { j.erase("hdrMonitorCal"); }, [](Json& j) { j["format"] = "HDR10+"; },
             [](Json& j) { j["format"] = "hdr10"; }, [](Json& j) { j["maxCLL"] = 1000.5; },
             [](Json& j) { j["showHDRClipping"] = 1; }}) {
        Json damaged = defaults;
        change(damaged);
        HDRSettings kept;
        kept.maxCLL = 7;
        EXPECT_FALSE(fromJson(damaged, kept)) << damaged.dump();
        EXPECT_EQ(kept.maxCLL, 7) << "a failed read changes nothing";
    }
    EXPECT_EQ(hdrFormatFromName(u"HDR10"_s), HDRFormat::hdr10);
    EXPECT_EQ(hdrFormatColorSpace(HDRFormat::hlg), u"Rec.2100"_s);
    EXPECT_EQ(hdrFormatTransfer(HDRFormat::dolbyVisionProfile5), u"PQ (Dolby)"_s);
}

} // namespace
} // namespace oryn
