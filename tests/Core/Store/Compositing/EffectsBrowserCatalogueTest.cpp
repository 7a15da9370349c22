// The effects browser's catalogue: its rows, how the browser narrows them, and
// what each row does through the engine that draws it.
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Store/Compositing/GeneratorCatalog.h"

#include <QSet>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using Tab = EffectBrowserTab;
namespace Catalogue = EffectsBrowserCatalogue;

QStringList names(const QList<EffectEntry>& rows)
{
    QStringList out;
    for (const EffectEntry& e : rows)
        out.append(e.name);
    return out;
}

TEST(EffectsBrowserCatalogue, EachTabHoldsItsCategoriesTogetherInOrder)
{
    const QList<EffectEntry>& rows = Catalogue::catalog();
    ASSERT_EQ(rows.size(), 54);
    QSet<QString> ids;
    for (const EffectEntry& e : rows)
        ids.insert(e.id);
    EXPECT_EQ(ids.size(), 54) << "ids are unique";
    // Rows of one tab, and of one category within it, are contiguous.
    QList<std::pair<Tab, QString>> runs;
    for (const EffectEntry& e : rows)
        if (runs.isEmpty() || runs.last() != std::pair{e.tab, e.category})
            runs.append({e.tab, e.category});
    QSet<std::pair<int, QString>> seen;
    for (const auto& [tab, category] : runs)
        EXPECT_TRUE(Q_LIKELY(!seen.contains({int(tab), category}))) << category.toStdString() << " comes back later";
    for (const auto& [tab, category] : runs)
        seen.insert({int(tab), category});

    const struct {
        Tab tab;
        QStringList categories;
        qsizetype rows;
        const char* first;
        const char* last;
    } cases[] = {
        {Tab::video,
         {u"All"_s, u"Blur"_s, u"Sharpen"_s, u"Color"_s, u"Stylize"_s, u"Light"_s, u"Distortion"_s, u"Keying"_s,
          u"Masks"_s, u"Tracking"_s, u"Stabilize"_s, u"Utility"_s},
         25,
         "Gaussian Blur",
         "Noise Reduction"},
        {Tab::audio,
         {u"All"_s, u"EQ"_s, u"Dynamics"_s, u"Repair"_s, u"Reverb & Space"_s, u"Delay"_s, u"Pitch"_s, u"AI Audio"_s,
          u"Utility"_s, u"Stereo"_s},
         12,
         "Channel EQ",
         "Stereo Spread"},
        {Tab::transitions,
         {u"All"_s, u"Dissolve"_s, u"Wipe"_s, u"Slide"_s, u"3D"_s, u"Scale"_s, u"Optical"_s},
         10,
         "Cross Dissolve",
         "Flow"},
        {Tab::generators, {u"All"_s, u"Elements"_s, u"Texture"_s, u"Text & Shape"_s}, 7, "Color Bars", "Shapes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Catalogue::categories(c.tab), c.categories) << rawValue(c.tab).toStdString();
        const QList<EffectEntry> all = Catalogue::filtered(c.tab, u"All"_s, {});
        ASSERT_EQ(all.size(), c.rows) << rawValue(c.tab).toStdString();
        EXPECT_EQ(all.first().name, QString::fromLatin1(c.first));
        EXPECT_EQ(all.last().name, QString::fromLatin1(c.last));
    }
    EXPECT_EQ(names(Catalogue::filtered(Tab::generators, u"All"_s, {})),
              (QStringList{u"Color Bars"_s, u"Countdown"_s, u"Custom Color"_s, u"Gradient"_s, u"Noise"_s, u"Caustics"_s,
                           u"Shapes"_s}));
    EXPECT_EQ(enumFromRaw<Tab>(u"Transitions"), Tab::transitions);
    EXPECT_FALSE(enumFromRaw<Tab>(u"video"));
}

TEST(EffectsBrowserCatalogue, FiltersByTabCategoryAndNameOrCategory)
{
    const struct {
        Tab tab;
        const char* category;
        const char* search;
        QStringList expected;
    } cases[] = {
        {Tab::video, "Utility", "", {u"Broadcast Safe"_s, u"Noise Reduction"_s}},
        {Tab::audio, "Utility", "", {u"Loudness"_s}},
        {Tab::audio, "All", "ai", {u"Noise Removal"_s, u"Hum Removal"_s, u"Vocal Clarity"_s}},
        {Tab::transitions, "All", "3d", {u"Flip"_s, u"Spin"_s}},
        {Tab::video, "All", "UTILITY", {u"Broadcast Safe"_s, u"Noise Reduction"_s}},
        {Tab::video, "All", "blur", {u"Gaussian Blur"_s, u"Directional Blur"_s, u"Zoom Blur"_s}},
        {Tab::transitions, "All", "blur", {}},
        {Tab::generators, "All", "gen", {}},
        {Tab::video, "All", "blur_", {}},
        {Tab::video, "All", "blur ", {}},
        {Tab::audio, "Blur", "", {}},
        {Tab::audio, "Dynamics", "", {u"Compressor"_s, u"Limiter"_s, u"Noise Gate"_s}},
        {Tab::video, "All", "noise", {u"Noise Reduction"_s}},
        {Tab::audio, "All", "noise", {u"Noise Gate"_s, u"Noise Removal"_s}},
        {Tab::generators, "All", "noise", {u"Noise"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(Catalogue::filtered(c.tab, QString::fromLatin1(c.category), QString::fromLatin1(c.search))),
                  c.expected)
            << rawValue(c.tab).toStdString() << " / " << c.category << " / '" << c.search << "'";
}

TEST(EffectsBrowserCatalogue, EveryRowWithAnActionIsDrawnByItsEngine)
{
    // Rows made in a panel of their own open it and say what it does; so do the
    // tools that start neutral (a grade, flat EQ bands, no pitch shift), which
    // added as they start would change nothing.
    const QSet<QString> panelRows{u"lut"_s,         u"lens_flare"_s, u"light_leak"_s, u"mask"_s, u"object_tracker"_s,
                                  u"color_grade"_s, u"eq"_s,         u"pitch_shift"_s};
    using Kind = EffectBrowserAction::Kind;
    for (const EffectEntry& row : Catalogue::catalog()) {
        const std::optional<EffectBrowserAction> action = Catalogue::action(row.id);
        const std::string label = row.id.toStdString();
        ASSERT_TRUE(action) << label << ": every row applies or opens its panel";
        EXPECT_EQ(Catalogue::isDrawn(row.id), bool(action)) << label;
        EXPECT_EQ(action->kind == Kind::panel, panelRows.contains(row.id)) << label;
        if (action->kind == Kind::panel) {
            EXPECT_TRUE(action->type.startsWith(u"show"_s)) << label;
            EXPECT_FALSE(action->note.isEmpty()) << label;
            continue;
        }
        switch (row.tab) {
        case Tab::video: {
            ASSERT_EQ(action->kind, Kind::videoEffect) << label;
            const EffectNode* node = EffectNodeRegistry::shared().find(action->effectType);
            ASSERT_NE(node, nullptr) << label;
            EXPECT_EQ(node->role, EffectNode::Role::effect) << label;
            break;
        }
        case Tab::audio: {
            ASSERT_EQ(action->kind, Kind::audioEffect) << label;
            Effect effect;
            effect.type = action->effectType;
            effect.enabled = true;
            effect.parameters = action->parameters;
            EXPECT_TRUE(AudioEffectRegistry::shared().make(effect).processed) << label << ": heard in the mix";
            break;
        }
        case Tab::transitions: {
            ASSERT_EQ(action->kind, Kind::transition) << label;
            const EffectNode* node = EffectNodeRegistry::shared().find(action->type);
            ASSERT_NE(node, nullptr) << label;
            EXPECT_EQ(node->role, EffectNode::Role::transition) << label;
            break;
        }
        case Tab::generators: {
            ASSERT_EQ(action->kind, Kind::generator) << label;
            EXPECT_EQ(action->type, row.id) << label;
            break;
        }
        }
    }
    const struct {
        const char* row;
        const char* type;
    } mapped[] = {
        {"crossfade", "crossfade"},
        {"dip_to_black", "dip_black"},
        {"dip_to_white", "dip_white"},
        {"wipe", "wipe_right"},
        {"push", "push_right"},
        {"slide", "slide"},
        {"flip", "flip"},
        {"spin", "spin_zoom"},
        {"zoom", "zoom"},
        {"flow", "flow"},
        {"keyer", "chroma_key"},
        {"luma_keyer", "luma_key"},
        {"blur_gaussian", "gaussian_blur"},
        {"grain", "film_grain"},
        {"noise_gate", "audio_gate"},
    };
    for (const auto& m : mapped) {
        // A transition row names its transition; an effect row, the effect it adds.
        const EffectBrowserAction action =
            Catalogue::action(QString::fromLatin1(m.row)).value_or(EffectBrowserAction{});
        const QString named = action.kind == Kind::transition ? action.type : action.effectType.name();
        EXPECT_EQ(named, QString::fromLatin1(m.type)) << m.row;
    }
    EXPECT_FALSE(Catalogue::action(u"no_such_row"_s));
    // The generator rows share their ids with the generators panel's templates.
    for (const EffectEntry& row : Catalogue::filtered(Tab::generators, u"All"_s, {})) {
        const QList<GeneratorClipTemplate>& generators = GeneratorCatalog::catalog();
        EXPECT_TRUE(std::any_of(generators.cbegin(), generators.cend(), [&](const GeneratorClipTemplate& g) {
            return g.id == row.id && g.name == row.name;
        })) << row.id.toStdString();
    }
}

} // namespace
} // namespace oryn
