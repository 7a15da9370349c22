/*
 * Tests two settings panels, HDR tone mapping and log profiles, whose actions only compose text.
 * Callers set the public fields, then call apply or convert, and the model builds its status from
 * the values at that moment. Both texts must tell the user that no clip was changed.
 */
#include "Core/Store/Color/HDRTonemapModel.h"
#include "Core/Store/Color/LogProfileModel.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(HDRTonemapSettings, ApplySummarisesTheSettingsAndSaysNoClipChanged)
{
    struct Case {
        double nits, rolloff;
        bool gamut, metadata, all;
        const char* summary;
    };
    // Nits are cut to a whole number while the roll-off is rounded, so 99.9 reads as 99 and 75.6
    // as 76. The gamut and metadata parts appear only when their flags are on, and the ending
    // follows applyToAll.
    const Case cases[] = {
        {100, 75, true, false, false,
         "HDR10 → SDR 100 nits via Hable Filmic, 75% roll-off, gamut compressed — selected clip"},
        {99.9, 75.6, false, false, false, "HDR10 → SDR 99 nits via Hable Filmic, 76% roll-off — selected clip"},
        {200, 10, true, true, true,
         "HDR10 → SDR 200 nits via Hable Filmic, 10% roll-off, gamut compressed (HDR metadata preserved) — all HDR "
         "clips"},
    };
    for (const Case& c : cases) {
        HDRTonemapModel model;
        model.targetNits = c.nits;
        model.highlightRolloff = c.rolloff;
        model.gamutCompress = c.gamut;
        model.preserveHDRMetadata = c.metadata;
        model.applyToAll = c.all;
        model.apply();
        EXPECT_EQ(model.summary(), QString::fromUtf8(c.summary));
        // The status is the summary followed by the notice, so the summary must not end in a full
        // stop of its own.
        EXPECT_EQ(model.status(),
                  QString::fromUtf8(c.summary)
                      + u". Settings kept in this panel; no clip was changed: clips do not take these settings."_s);
    }
    HDRTonemapModel model;
    // Previewing changes the status but never enters a running state that something would later
    // have to end.
    model.preview();
    EXPECT_FALSE(model.previewing()) << "no timed preview pretends to run";
    EXPECT_TRUE(model.status().endsWith(HDRTonemapModel::keptNotice()));
    EXPECT_EQ(hdrTonemapPeakNits(HDRTonemapFormat::hlg), 1000);
    EXPECT_EQ(hdrTonemapPeakNits(HDRTonemapFormat::hdr10plus), 4000);
    // Lookups by name take the displayed label, not the enumerator's spelling: "hdr10" gives
    // nothing, while "Max RGB" finds maxrgb.
    EXPECT_FALSE(hdrTonemapFormatFromName(u"hdr10"_s));
    EXPECT_EQ(toneMapMethodFromName(u"Max RGB"_s), ToneMapMethod::maxrgb);
}

TEST(LogProfiles, ConvertSaysWhatWasDoneAndResetClearsOnlyTheAdjustments)
{
    LogProfileModel model;
    model.convert();
    EXPECT_EQ(model.status(), u"Apple Log → Rec. 709: settings kept; no clip was changed."_s);
    model.sourceProfile = LogProfile::logC;
    model.outputColorspace = OutputColorspace::rec2020;
    model.convert();
    // Converting twice gives the same text as once and leaves no conversion pending.
    model.convert();
    EXPECT_EQ(model.status(), u"Fujifilm F-Log → Rec. 2020: settings kept; no clip was changed."_s);
    EXPECT_FALSE(model.converting());
    // Both kinds of setting are moved off their defaults before the reset: the numeric adjustments
    // must go back to 0, while the custom LUT and the source profile must survive.
    model.exposureCompensation = -1.26;
    model.shadowLift = 40;
    model.useCustomLUT = true;
    model.customLUTName = u"Warm.cube"_s;
    model.reset();
    EXPECT_EQ(model.exposureCompensation, 0);
    EXPECT_EQ(model.shadowLift, 0);
    EXPECT_EQ(model.status(), u"Reset to defaults"_s);
    EXPECT_TRUE(model.useCustomLUT);
    EXPECT_EQ(model.customLUTName, u"Warm.cube"_s);
    EXPECT_EQ(model.sourceProfile, LogProfile::logC);
    struct Gamut {
        LogProfile profile;
        const char* gamut;
    };
    for (const Gamut& g : {Gamut{LogProfile::sonyS3, "S-Gamut3.Cine"}, Gamut{LogProfile::logC, "F-Gamut"},
                           Gamut{LogProfile::appleLog, "Apple Wide Color"}})
        EXPECT_EQ(logProfileGamut(g.profile), QString::fromLatin1(g.gamut));
    EXPECT_FALSE(logProfileFromName(u"sony s-log3"_s));
}

} // namespace
} // namespace oryn
