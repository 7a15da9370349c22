// The stores of the lens flare, texture overlay and video filters panels, which
// keep their settings in the panel and say so.
#include "Core/Store/Looks/LensFlarePanelModel.h"
#include "Core/Store/Looks/TextureOverlayStore.h"
#include "Core/Store/Looks/VideoFiltersStore.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// The loop goes through the three flare types on one model, so each pass starts from the status
// and settings the pass before it left. No store or clip takes part; the model alone keeps the
// values.
TEST(LensFlare, ApplyKeepsTheSettingsAndSaysNoClipChanged)
{
    LensFlarePanelModel model;
    EXPECT_EQ(model.values(), LensFlarePanelModel::Values{});
    EXPECT_TRUE(model.status().isEmpty());
    QSignalSpy spy(&model, &LensFlarePanelModel::changed);
    for (const LensFlareType type : {LensFlareType::none, LensFlareType::sun, LensFlareType::anamorphic}) {
        model.edit([type](auto& v) {
            v.flareType = type;
            v.intensity = 72.9;
        });
        // In the first pass this is the empty status of a new model. In later passes it is the
        // sentence from the previous apply(), so the check below covers both an empty and a filled
        // status.
        const QString before = model.status();
        model.edit([](auto& v) { v.radius = 10; });
        EXPECT_EQ(model.status(), before) << "editing leaves the status until Apply";
        model.apply();
        EXPECT_EQ(model.status(), u"Flare settings kept; no clip was changed."_s);
    }
    // The count so far includes whatever the edits in the loop notified, so only the difference
    // made by one more apply() is checked.
    const int count = int(spy.count());
    // Neither the values nor the status text change here, which shows that apply() does not
    // compare before it notifies.
    model.apply();
    EXPECT_EQ(spy.count(), count + 1) << "every press notifies";
    model.edit([](auto& v) { v.flareType = LensFlareType::none; });
    // The 72.9 was set in the loop and is compared exactly, because the model stores the number
    // without rounding it.
    EXPECT_EQ(model.values().intensity, 72.9) << "choosing None keeps the flare's parameters";
    EXPECT_EQ(enumFromRaw<LensFlareType>("Anamorphic"), LensFlareType::anamorphic);
    // The raw text is matched with its case. The enumerator's own spelling is not accepted, and a
    // text without a match gives an empty optional instead of a default.
    EXPECT_FALSE(enumFromRaw<LensFlareType>("anamorphic").has_value());
    EXPECT_EQ(enumFromRaw<LensCorrectionMode>("Neutral"), LensCorrectionMode::neutral);
}

TEST(TextureOverlay, TheCatalogueAndItsCategories)
{
    TextureOverlayStore store;
    // A fatal check, because front() is called on this list further down and must not meet an
    // empty one.
    ASSERT_EQ(store.presets().size(), 18);
    QSet<QString> ids;
    for (const TexturePreset& p : store.presets())
        ids.insert(p.id);
    EXPECT_EQ(ids.size(), 18);
    TextureOverlayStore other;
    // Ids differ from store to store while names agree. An id taken from one store therefore does
    // not select the same preset in another.
    EXPECT_NE(other.presets().front().id, store.presets().front().id);
    EXPECT_EQ(other.presets().front().name, store.presets().front().name);
    QStringList film;
    // No category is chosen here, so this is what a new store shows. The list comparison also
    // fixes the order of the four names.
    for (const TexturePreset& p : store.filteredPresets())
        film.append(p.name);
    EXPECT_EQ(film, (QStringList{u"Super 8 Grain"_s, u"16mm Natural"_s, u"35mm Fine"_s, u"VHS Static"_s}));
    store.edit([](auto& v) { v.selectedCategory = TextureCategory::custom; });
    // No built-in preset belongs to the custom category, so an empty result is normal and must be
    // handled by callers.
    EXPECT_TRUE(store.filteredPresets().isEmpty());
    EXPECT_EQ(enumFromRaw<TextureCategory>("Dust & Scratches"), TextureCategory::dust);
    EXPECT_FALSE(enumFromRaw<TextureCategory>("dust").has_value());
    EXPECT_EQ(rawValue(TextureBlendMode::softLight), u"Soft Light"_s);
}

TEST(TextureOverlay, ApplyAndRemoveSayWhatWasDone)
{
    TextureOverlayStore store;
    // A new store has no preset selected. The refusal is reported through the status alone and
    // leaves the applied flag unset.
    store.applyTexture();
    EXPECT_EQ(store.status(), u"Select a texture first."_s);
    EXPECT_FALSE(store.isApplied());
    const QString super8 = store.presets().front().id;
    store.edit([&](auto& v) {
        v.selectedPresetId = super8;
        // The filtered list would not show this preset under smoke, but applyTexture() needs just
        // the selected id.
        v.selectedCategory = TextureCategory::smoke; // chosen elsewhere, applied all the same
        v.offsetX = 5; // not the controls' to change
    });
    // The same callback set the preset id, which is kept, while the offset is still 0: edit() does
    // not take over every member the callback writes.
    EXPECT_EQ(store.values().offsetX, 0);
    store.applyTexture();
    EXPECT_TRUE(store.isApplied());
    EXPECT_EQ(store.status(),
              u"Texture settings kept in this panel; no clip was changed: clips do not take these settings."_s);
    // A later edit does not withdraw the applied flag; removeTexture() does.
    store.edit([](auto& v) { v.opacity = 0.9; });
    EXPECT_TRUE(store.isApplied());
    store.removeTexture();
    EXPECT_FALSE(store.isApplied());
    EXPECT_FALSE(store.values().selectedPresetId.has_value());
    EXPECT_EQ(store.status(), u"Texture removed"_s);
    // Removing also cleared the selection, so applying again is refused just as it was on the new
    // store.
    store.applyTexture();
    EXPECT_EQ(store.status(), u"Select a texture first."_s);
    struct Case {
        double opacity;
        int percent;
    };
    // The percentage is cut off, not rounded: 0.29 * 100 is slightly below 29 in a double and
    // gives 28. Not-a-number gives 0 and 1e300 stops at the largest int, since converting such
    // values directly to int would be undefined.
    for (const Case& c : {Case{0.29, 28}, {1.0, 100}, {0.0, 0}, {0.4, 40}, {std::nan(""), 0}, {1e300, 2147483647}})
        EXPECT_EQ(TextureOverlayStore::percentOf(c.opacity), c.percent) << c.opacity;
}

QStringList names(const QList<VideoFilter>& filters)
{
    QStringList out;
    for (const VideoFilter& f : filters)
        out.append(f.name);
    return out;
}

TEST(VideoFiltersStore, FilteringByCategoryAndName)
{
    VideoFiltersStore store;
    EXPECT_EQ(store.filteredFilters().size(), 26);
    struct Case {
        VideoFilterCategory category;
        QString search;
        QStringList expected;
    };
    // Category and search text must both match. The search ignores case and looks at names only,
    // so "stylize" finds nothing although it is a category. A single space is not trimmed away: it
    // selects the names that contain a space. Results keep the order of the built-in list.
    const QList<Case> cases{
        {VideoFilterCategory::blur, {}, {u"Gaussian Blur"_s, u"Motion Blur"_s, u"Prism Blur"_s, u"Zoom Blur"_s}},
        {VideoFilterCategory::tile, {}, {u"Checker"_s, u"Kaleidoscope"_s}},
        {VideoFilterCategory::all, u"BLUR"_s, {u"Gaussian Blur"_s, u"Motion Blur"_s, u"Prism Blur"_s, u"Zoom Blur"_s}},
        {VideoFilterCategory::all, u"key"_s, {u"Chromakey"_s, u"Luma Key"_s, u"Keyer"_s}},
        {VideoFilterCategory::all, u"stylize"_s, {}},
        {VideoFilterCategory::distort, u"blur"_s, {}},
        {VideoFilterCategory::all,
         u" "_s,
         {u"Brightness & Contrast"_s, u"Gaussian Blur"_s, u"Motion Blur"_s, u"Prism Blur"_s, u"Zoom Blur"_s,
          u"Comic Book"_s, u"Luma Key"_s, u"Color Solid"_s}},
    };
    for (const Case& c : cases) {
        store.setSelectedCategory(c.category);
        store.setSearchText(c.search);
        EXPECT_EQ(names(store.filteredFilters()), c.expected) << c.search.toStdString();
    }
    QMap<VideoFilterCategory, int> counts;
    for (const VideoFilter& f : VideoFiltersStore::builtInFilters())
        ++counts[f.category];
    EXPECT_EQ(counts.value(VideoFilterCategory::basics), 6);
    EXPECT_EQ(counts.value(VideoFilterCategory::stylize), 5);
    EXPECT_EQ(counts.value(VideoFilterCategory::generate), 2);
}

TEST(VideoFiltersStore, AppliedListAndFavourites)
{
    VideoFiltersStore store;
    // Ids are copied out before the list changes; positions 0 and 6 are Brightness & Contrast and
    // Gaussian Blur.
    const QString a = store.filters().at(0).id, b = store.filters().at(6).id;
    store.applyFilter(a);
    store.applyFilter(b);
    // Applying a filter twice adds no second entry and does not move the first one.
    store.applyFilter(a);
    EXPECT_EQ(names(store.appliedFilters()), (QStringList{u"Brightness & Contrast"_s, u"Gaussian Blur"_s}));
    EXPECT_TRUE(store.filters().at(0).isApplied);
    store.removeApplied(a);
    EXPECT_FALSE(store.filters().at(0).isApplied);
    // After a removal the filter joins the end, so the applied list follows the order of applying
    // and not that of the catalogue.
    store.applyFilter(a);
    EXPECT_EQ(names(store.appliedFilters()), (QStringList{u"Gaussian Blur"_s, u"Brightness & Contrast"_s}));
    const QList<VideoFilter> before = store.appliedFilters();
    // The filter at position 3 was not applied, so removing it must leave the list as it is.
    store.removeApplied(store.filters().at(3).id);
    EXPECT_EQ(store.appliedFilters(), before);
    store.toggleFavorite(b);
    EXPECT_TRUE(store.filters().at(6).isFavorite);
    store.toggleFavorite(b);
    EXPECT_FALSE(store.filters().at(6).isFavorite);
    QSignalSpy spy(&store, &VideoFiltersStore::changed);
    const QList<VideoFilter> filters = store.filters();
    // The three methods share one signature, so member pointers can run them through the same
    // check: an unknown id changes nothing and sends no notification.
    for (const auto& op :
         {&VideoFiltersStore::applyFilter, &VideoFiltersStore::removeApplied, &VideoFiltersStore::toggleFavorite})
        (store.*op)(u"no-such-id"_s);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(store.filters(), filters);
}

TEST(VideoFiltersStore, AFilterReadsBackAsWrittenAndAFlawFailsTheRead)
{
    VideoFilter f = VideoFiltersStore::builtInFilters().at(7);
    f.isFavorite = true;
    const QByteArray text = f.toJson();
    EXPECT_TRUE(text.contains(R"("category":"blur")"));
    EXPECT_EQ(VideoFilter::fromJson(text), f);
    // The replacements below rely on compact JSON and on this filter having two parameters. Were a
    // pattern not found, the text would stay valid and the expected failure would not occur.
    QByteArray noCount = text, badCategory = text;
    noCount.replace(R"(,"parameterCount":2)", "");
    badCategory.replace(R"("blur")", R"("Blur")");
    EXPECT_FALSE(VideoFilter::fromJson(noCount));
    EXPECT_FALSE(VideoFilter::fromJson(badCategory));
}

} // namespace
} // namespace oryn
