/*
 * Holds the built-in offers and turns a chosen one into a module the editor can use. An offer's
 * thresholds come from a helper that fixes the shared columns and takes the varying ones as
 * arguments. Importing builds the module under a prefixed key and hands it to the store, which
 * lists it after the bundled ones; making it active is a separate call on the store.
 */
#include "Core/Learning/LearningModuleMarketplace.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Platform/Foundation/RecordJson.h"

using namespace Qt::Literals::StringLiterals;

namespace oryn {

namespace {

// The columns of one offer's thresholds that differ between offers; the rest keep
// the thresholds' defaults (silence -40, duck -18, 30 cuts a minute…).
LearningThresholds thresholds(double denoise, double loudness, double pacing, double exposure, double saturation,
                              double skin, double contrast, const QString& transition)
{
    // The seven numbers are passed by position and are all doubles, so two swapped arguments still
    // compile. For the Nomad-style offer, -40, -15, 1.15, 7, 12, 0.5 and 0.7 become denoise floor,
    // loudness, pacing, exposure, saturation, skin tone and contrast, in that order.
    LearningThresholds t;
    t.audioDenoiseFloorDB = denoise;
    t.loudnessTargetDB = loudness;
    t.silenceDBThreshold = -40;
    t.speechDuckLevelDB = -18;
    t.pacingTargetMultiplier = pacing;
    t.cutsPerMinute = 30;
    t.minClipLengthSecs = 0.8;
    t.hookDurationSecs = 30;
    t.exposureBoostMax = exposure;
    t.saturationBoostMax = saturation;
    t.skinToneDampening = skin;
    t.contrastUnderMotion = contrast;
    t.colorWarmthBias = 0;
    t.brollCoverageRatio = 0.35;
    t.titleCardFrequency = 0.5;
    t.musicPresenceTarget = 0.6;
    t.highlightMinConfidence = 0.6;
    t.preferredTransition = transition;
    t.captionStyle = u"lower-third"_s;
    return t;
}

QList<LearningModule::SeedEvent> applied(const QString& summary)
{
    // The adjustments are left empty, so adapting an imported module finds nothing to average and
    // returns the offer's thresholds exactly as listed.
    return {{u"draft_applied"_s, summary, {}}};
}

} // namespace

Json toJson(const MarketplaceModule& module)
{
    return RecordJson::write(module);
}

JsonStatus fromJson(const Json& j, MarketplaceModule& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const MarketplaceModule& module, size_t seed)
{
    return RecordJson::hash(module, seed);
}

const QList<MarketplaceModule>& LearningModuleMarketplace::catalog()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QList<MarketplaceModule> offers{
        {u"market.nomad-vlog"_s, u"vlog"_s, u"Nomad-style Vlog"_s, u"ORYN Editorial"_s, true,
         u"Punchy, fast-paced vlog look with crisper audio targets."_s, 1842, 4.6, 312,
         thresholds(-40, -15, 1.15, 7, 12, 0.5, 0.7, u"cut"_s), applied(u"kept snappier 1.15x pacing on B-roll"_s),
         u"2026-03-08T10:00:00Z"_s},
        {u"market.noir-cinema"_s, u"cinematic"_s, u"Noir Cinema"_s, u"Noir Grading Guild"_s, true,
         u"Deep contrast, low-saturation grading for noir-inspired narrative work."_s, 967, 4.8, 144,
         thresholds(-50, -22, 0.78, 3, 2, 0.75, 0.5, u"crossfade"_s),
         applied(u"kept low-key shadow lift on interior dialog scene"_s), u"2026-02-19T14:30:00Z"_s},
        {u"market.docu-balanced"_s,
         u"documentary"_s,
         u"Documentary — Balanced"_s,
         u"Field Documentary Team"_s,
         false,
         u"Conservative grading, dialog-prioritized mix targets for field documentaries."_s,
         622,
         4.4,
         87,
         thresholds(-52, -20, 0.92, 3, 3, 0.65, 0.78, u"cut"_s),
         {},
         u"2026-04-02T09:15:00Z"_s},
        {u"market.shorts-hype"_s,
         u"music_video"_s,
         u"Shorts — Hype"_s,
         u"Beat Cut Collective"_s,
         true,
         u"High-energy vertical-cutdown defaults with heavy beat-sync emphasis."_s,
         2310,
         4.7,
         478,
         thresholds(-38, -9, 1.5, 9, 20, 0.25, 0.85, u"flash"_s),
         {},
         u"2026-03-22T18:00:00Z"_s},
        {u"market.wedding-soft"_s,
         u"wedding"_s,
         u"Wedding — Soft Pastel"_s,
         u"Ceremony Film Team"_s,
         true,
         u"Soft pastel grade, longer transitions, gentle pacing for ceremonies."_s,
         1102,
         4.9,
         201,
         thresholds(-46, -19, 0.8, 5, 5, 0.75, 0.55, u"crossfade"_s),
         {},
         u"2026-01-10T12:00:00Z"_s},
    };
    return offers;
}

LearningModule LearningModuleMarketplace::moduleFor(const MarketplaceModule& offer)
{
    LearningModule module;
    // The prefix keeps an import apart from the bundled modules: market.nomad-vlog becomes
    // imported.market.nomad-vlog and cannot collide with the bundled vlog key.
    module.key = u"imported."_s + offer.id;
    module.displayName = offer.name + u" (Imported)"_s;
    module.icon = u"square.and.arrow.down.fill"_s;
    module.description = offer.description + u" — by "_s + offer.author;
    module.thresholds = offer.thresholds;
    module.seedEvents = offer.seedEvents;
    return module;
}

LearningModule LearningModuleMarketplace::importModule(const MarketplaceModule& offer, LearningModuleStore& store)
{
    LearningModule module = moduleFor(offer);
    // The result is ignored: a second import of the same offer changes nothing in the store, emits
    // no signal and still returns a newly built module.
    store.addModule(module);
    return module;
}

// The two-string arg call fills %1 and %2 in one pass, and the count then takes %3. The fixed
// single decimal means an average of 4 shows as 4.0.
QString LearningModuleMarketplace::ratingLine(const MarketplaceModule& offer)
{
    // not a count: an average rating, "4.5 stars"
    return u"by %1 · %2 stars (%3)"_s.arg(offer.author, QString::number(offer.ratingAvg, 'f', 1))
        .arg(offer.ratingCount);
}

} // namespace oryn
