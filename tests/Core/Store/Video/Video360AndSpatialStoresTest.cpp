// The 360° and spatial video panels' stores: what their buttons say and keep,
// and the spatial configuration's JSON form.
#include "Core/Store/Video/SpatialVideoStore.h"
#include "Core/Store/Video/Video360Store.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(Video360, ResetKeepsTheStereoFormatAndNadirAndApplySaysNothingChanged)
{
    Video360Store store;
    EXPECT_EQ(store.statusText(), u"360° ready"_s);
    EXPECT_EQ(store.settings(), Video360Settings{});
    // The edit runs as a whole and the limits are applied to its outcome, so a value outside its
    // range is moved to the nearest bound: -500 becomes -180 and 5 becomes 30.
    store.edit([](Video360Settings& s) {
        s.tilt = 20;
        s.pan = -500;
        s.roll = 10;
        s.fov = 5;
        s.stereoMode = Video360Settings::StereoMode::topBottom;
        s.outputFormat = Video360Settings::OutputFormat::fisheye;
        s.showNadirPatch = true;
        s.nadirOpacity = 0.5;
    });
    EXPECT_EQ(store.settings().pan, -180) << "held to the slider's range";
    EXPECT_EQ(store.settings().fov, 30);
    // NaN has no nearest bound, so the tilt keeps the 20 set before.
    store.edit([](Video360Settings& s) { s.tilt = std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_EQ(store.settings().tilt, 20) << "not a number: nothing changes";

    store.reset();
    EXPECT_EQ(store.statusText(), u"Camera reset"_s);
    // Starts from the defaults and sets only the four values that a reset keeps. The comparison
    // thus also demands that tilt, pan, roll and field of view are back at their defaults.
    Video360Settings expected;
    expected.stereoMode = Video360Settings::StereoMode::topBottom;
    expected.outputFormat = Video360Settings::OutputFormat::fisheye;
    expected.showNadirPatch = true;
    expected.nadirOpacity = 0.5;
    EXPECT_EQ(store.settings(), expected);

    // Applied twice to show that a repeat gives the same message and still leaves the settings
    // alone.
    store.apply();
    store.apply();
    EXPECT_EQ(store.statusText(),
              u"360° settings kept in this panel; no clip was changed: clips do not take these settings."_s);
    EXPECT_EQ(store.settings(), expected) << "Apply changes no setting";
    EXPECT_EQ(rawValue(Video360Settings::OutputFormat::cubemap), u"Cubemap 3×2"_s);
    EXPECT_EQ(rawValue(Video360Settings::StereoMode::mono), u"mono"_s);
}

TEST(StereoOutput, ExportKeepsTheSettingsAndNamesWhatIsNotAvailable)
{
    SpatialVideoStore store;
    EXPECT_EQ(store.config(), SpatialVideoConfig{});
    EXPECT_TRUE(store.status().isEmpty());

    struct Case {
        SpatialVideoFormat format;
        SpatialVideoSource source;
        QString status;
    };
    // The status depends on both choices. MV-HEVC with a dual camera names the missing encoder,
    // and the AI source with an over-under format names the missing depth model; the other two
    // pairs get a general sentence with the name of the format.
    const Case cases[] = {
        {SpatialVideoFormat::mv_hevc, SpatialVideoSource::dualCamera,
         u"Spatial encoding to MV-HEVC (Apple Vision Pro) needs a multiview HEVC encoder, which this build does not "
         u"have: settings kept, no clip was changed."_s},
        {SpatialVideoFormat::over_under, SpatialVideoSource::aiConverted,
         u"AI 2D→3D Conversion needs a depth-estimation model, which this build does not have: settings kept, no clip "
         u"was changed."_s},
        {SpatialVideoFormat::side_by_side, SpatialVideoSource::vr180,
         u"Spatial conversion to Side by Side (SBS) is not in this build: settings kept, no clip was changed."_s},
        {SpatialVideoFormat::anaglyphic, SpatialVideoSource::dualCamera,
         u"Spatial conversion to Anaglyphic (Red-Cyan) is not in this build: settings kept, no clip was changed."_s},
    };
    for (const Case& c : cases) {
        store.edit([&](SpatialVideoConfig& config) {
            config.format = c.format;
            config.source = c.source;
        });
        // Taken after the edit, so it holds the case's own format and source, which the conversion
        // must leave in place.
        const SpatialVideoConfig before = store.config();
        store.convertToSpatial();
        EXPECT_EQ(store.status(), c.status);
        EXPECT_EQ(store.config(), before);
        // The refusal is complete when the call returns: no conversion is running and no progress
        // has been made.
        EXPECT_FALSE(store.isConverting());
        EXPECT_EQ(store.conversionProgress(), 0.0);
    }
    store.estimateDepth();
    EXPECT_EQ(store.status(),
              u"AI depth estimation needs a depth-estimation model, which this build does not have: no depth map was "
              u"made."_s);
    EXPECT_FALSE(store.depthEstimated());
    EXPECT_FALSE(store.isAnalyzingDepth());

    store.edit([](SpatialVideoConfig& c) {
        c.baselineIPD = 500;
        c.parallaxLimit = 0.013;
    });
    // 500 is held to the upper bound of 130, while 0.013 lies within its range and is kept
    // exactly, without rounding to a coarser step.
    EXPECT_EQ(store.config().baselineIPD, 130);
    EXPECT_EQ(store.config().parallaxLimit, 0.013);
}

TEST(StereoOutput, ConfigurationJsonIsStrict)
{
    SpatialVideoConfig c;
    c.source = SpatialVideoSource::aiConverted;
    c.maxVideoBitrateMbps = 400;
    const Json j = toJson(c);
    // Every field is written, those at their default included, because reading refuses an object
    // that lacks one, as the case without cropOverscan shows.
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(j["source"], "AI 2D\u21923D Conversion");
    // Counts bytes, not characters: the arrow takes three in UTF-8 and the other 18 characters one
    // each, which makes 21.
    EXPECT_EQ(std::string(j["source"]).size(), 21u);
    SpatialVideoConfig back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, c);
    Json bare = j;
    // A shortened name is refused; a format has to be given by its full stored text.
    bare["format"] = "MV-HEVC";
    Json missing = j;
    missing.erase("cropOverscan");
    for (const Json& bad : {bare, missing}) {
        // A new target for each case, so nothing read in the first can help the second.
        SpatialVideoConfig out;
        EXPECT_FALSE(fromJson(bad, out)) << bad.dump();
    }
}

} // namespace
} // namespace oryn
