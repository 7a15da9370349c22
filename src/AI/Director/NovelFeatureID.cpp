/*
 * Holds the fixed wording, symbol name and tier of each hub feature, and the lists the grid is
 * built from. The four per-feature getters read one private table, entry(), so a feature's card
 * data is edited in a single place. The lists walk EnumTraits<NovelFeatureID>::cases instead,
 * which sets their order and membership; a new feature therefore needs a case there and one in
 * entry().
 */
#include "AI/Director/NovelFeatureID.h"

namespace oryn::NovelFeatureCatalogue {

using namespace Qt::StringLiterals;

namespace {

// Points at string literals, which live as long as the program, so an Entry can be returned by
// value without owning text.
struct Entry {
    const char16_t* title;
    const char16_t* subtitle;
    const char16_t* icon;
    int tier;
};

// The switch has no default, which lets a compiler with switch warnings point out a feature
// without an entry.
Entry entry(NovelFeatureID feature)
{
    using F = NovelFeatureID;
    switch (feature) {
    case F::emotionalArc:
        return {u"Emotional Arc", u"Map 6 emotional channels to timeline segments", u"waveform.path.ecg", 2};
    case F::ghostCursor:
        return {u"Audience Ghosts", u"Predict audience attention with 5 persona ghosts", u"person.3.sequence", 1};
    case F::editLikeThis:
        return {u"Edit Like This", u"Derive full editing DNA from any YouTube video", u"arrow.triangle.2.circlepath",
                1};
    case F::retentionOptimizer:
        return {u"Retention Fix", u"Detect and auto-fix retention risk zones", u"chart.line.downtrend.xyaxis", 1};
    case F::narrativeIntel:
        return {u"Narrative Intel", u"Analyze story structure and narrative gaps", u"text.book.closed", 2};
    case F::creatorFingerprint:
        return {u"Brand Guard", u"Guard brand consistency against channel style", u"shield.checkered", 2};
    case F::energyBudget:
        return {u"Energy Budget", u"Control intensity distribution across segments", u"bolt.horizontal", 3};
    case F::localization: return {u"Localization", u"Multi-language localization beyond subtitles", u"globe", 3};
    case F::versionArchaeology:
        return {u"Version Diff", u"Visual diff map of timeline version changes", u"clock.arrow.2.circlepath", 3};
    case F::collaborativeAI:
        return {u"Collaborate", u"Multiplayer AI-directed production sessions", u"person.2.wave.2", 3};
    }
    // Reached only by a value outside the enum. Tier 0 matches none of the three tiers, and its
    // label is empty.
    return {u"", u"", u"", 0};
}

} // namespace

QString title(NovelFeatureID feature)
{
    return QString::fromUtf16(entry(feature).title);
}

QString subtitle(NovelFeatureID feature)
{
    return QString::fromUtf16(entry(feature).subtitle);
}

QString icon(NovelFeatureID feature)
{
    return QString::fromUtf16(entry(feature).icon);
}

int tier(NovelFeatureID feature)
{
    return entry(feature).tier;
}

QList<NovelFeatureID> all()
{
    QList<NovelFeatureID> list;
    for (const auto& c : EnumTraits<NovelFeatureID>::cases)
        list.append(c.value);
    return list;
}

// Tier 1 gives ghostCursor, editLikeThis and retentionOptimizer; a tier no feature has gives an
// empty list.
QList<NovelFeatureID> filtered(std::optional<int> wanted)
{
    QList<NovelFeatureID> list;
    for (const auto& c : EnumTraits<NovelFeatureID>::cases) {
        // The parameter is called wanted because the name tier would hide the function called
        // here.
        if (!wanted || tier(c.value) == *wanted)
            list.append(c.value);
    }
    return list;
}

QString tierLabel(int level)
{
    switch (level) {
    case 1: return u"Flagship"_s;
    case 2: return u"Intelligence"_s;
    case 3: return u"Production"_s;
    default: return {};
    }
}

// Stays empty for a level without a label; level 2 gives "INTELLIGENCE".
QString tierBadge(int level)
{
    return tierLabel(level).toUpper();
}

} // namespace oryn::NovelFeatureCatalogue
