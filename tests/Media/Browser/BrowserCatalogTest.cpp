#include "Media/Browser/BrowserChoices.h"
#include "Media/Browser/BrowserTemplateCatalog.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/ORYNUtilityDragItem.h"
#include "Media/Browser/TimelineDropPayload.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Kind = ORYNBrowserTemplateKind;

TEST(BrowserTemplate, DecodeTable)
{
    struct Case {
        const char* text;
        std::optional<Kind> kind;
        const char* name;
    };
    const QList<Case> cases{
        {"template:title:Lower Third", Kind::title, "Lower Third"},
        {"template:soundEffect:UI Pop", Kind::soundEffect, "UI Pop"},
        {"template:musicBed:Epic Trailer", Kind::musicBed, "Epic Trailer"},
        {"template:title:Part 1: Intro", Kind::title, "Part 1: Intro"},
        {"template:title::Intro", Kind::title, ":Intro"},
        {"template::title:Intro", Kind::title, "Intro"},
        {":template:title:Intro", Kind::title, "Intro"},
        {"template:generator:a:b:c", Kind::generator, "a:b:c"},
        {"template:title:", std::nullopt, ""},
        {"template:title", std::nullopt, ""},
        {"Template:title:X", std::nullopt, ""},
        {"template:Title:X", std::nullopt, ""},
        {"template:titles:X", std::nullopt, ""},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"::::", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto t = ORYNBrowserTemplate::decodeDragID(QString::fromUtf8(c.text));
        ASSERT_EQ(t.has_value(), c.kind.has_value()) << c.text;
        if (t) {
            EXPECT_EQ(t->kind, *c.kind) << c.text;
            EXPECT_EQ(t->name, QString::fromUtf8(c.name)) << c.text;
            EXPECT_EQ(ORYNBrowserTemplate::decodeDragID(t->dragID()), t) << "round trip of " << c.text;
        }
    }
}

TEST(BrowserTemplate, DerivedFieldsByKindAndName)
{
    struct Case {
        Kind kind;
        const char* name;
        const char* duration;
        const char* symbol;
        const char* defaultText;
    };
    const QList<Case> cases{
        {Kind::title, "Lower Third", "0:05", "textformat", "Lower Third"},
        {Kind::title, "Broadcast Lower Third", "0:05", "textformat", "Lower Third"},
        {Kind::generator, "Lower Banner", "0:10", "sparkles.rectangle.stack", "Lower Third"},
        {Kind::title, "lower case", "0:05", "textformat", "lower case"},
        {Kind::soundEffect, "UI Pop", "0:01", "waveform.badge.plus", "UI Pop"},
        {Kind::soundEffect, "Wind Gust", "0:03", "waveform.badge.plus", "Wind Gust"},
        {Kind::soundEffect, "Crowd Applause", "0:03", "waveform.badge.plus", "Crowd Applause"},
        {Kind::soundEffect, "Keyboard Clack", "0:03", "waveform.badge.plus", "Keyboard Clack"},
        {Kind::soundEffect, "Uplifting Pop", "0:01", "waveform.badge.plus", "Uplifting Pop"},
        {Kind::musicBed, "Epic Trailer", "2:00", "music.note", "Epic Trailer"},
    };
    for (const Case& c : cases) {
        const auto t = ORYNBrowserTemplate::templateOf(c.kind, QString::fromUtf8(c.name));
        EXPECT_EQ(t.duration, QString::fromUtf8(c.duration)) << c.name;
        EXPECT_EQ(t.systemImage, QString::fromUtf8(c.symbol)) << c.name;
        EXPECT_EQ(t.defaultText, QString::fromUtf8(c.defaultText)) << c.name;
    }
    EXPECT_EQ(ORYNBrowserTemplate::templateOf(Kind::title, "Lower Third").dragID(),
              QStringLiteral("template:title:Lower Third"));
}

TEST(BrowserTemplate, CatalogueCountsAndShortSounds)
{
    EXPECT_EQ(BrowserTemplateCatalog::titles().size(), 12);
    EXPECT_EQ(BrowserTemplateCatalog::soundEffects().size(), 12);
    EXPECT_EQ(BrowserTemplateCatalog::musicBeds().size(), 8);
    EXPECT_EQ(BrowserTemplateCatalog::transitions().size(), 32);
    EXPECT_EQ(BrowserTemplateCatalog::generators().size(), 12);
    EXPECT_EQ(BrowserTemplateCatalog::plugins().size(), 6);
    EXPECT_EQ(BrowserTemplateCatalog::generative().size(), 6);
    EXPECT_EQ(BrowserTemplateCatalog::plugins()[4], QString::fromUtf8("Install Plugin\u2026"));
    QStringList shortOnes;
    for (const QString& n : BrowserTemplateCatalog::soundEffects() + BrowserTemplateCatalog::musicBeds())
        if (ORYNBrowserTemplate::sfxDuration(n) == QLatin1String("0:01"))
            shortOnes.append(n);
    EXPECT_EQ(shortOnes,
              (QStringList{"Whoosh Fast", "Whoosh Slow", "Transition Snap", "UI Click", "UI Pop", "Notification Ding",
                           "Uplifting Pop"}));
}

TEST(BrowserChoices, CasesInMenuOrder)
{
    QStringList collections, keys;
    for (auto c : allCases<SmartCollectionFilter>())
        collections.append(rawValue(c));
    for (auto k : allCases<BrowserSortKey>())
        keys.append(rawValue(k));
    EXPECT_EQ(collections, (QStringList{"All", "Favorites", "High Quality", "Unrated", "Rejected", "Video", "Audio"}));
    EXPECT_EQ(keys, (QStringList{"Name", "Duration", "Type", "Rating", "Date Added"}));
    EXPECT_TRUE(ORYNUtilityDragItem::transitionNames().contains("Dip To Black"));
    EXPECT_FALSE(ORYNUtilityDragItem::transitionNames().contains("Dip to Black"));
    EXPECT_FALSE(ORYNUtilityDragItem::transitionNames().contains("Fade to Black"));
}

// Dropped text may come from any program; only what the editor itself drags is taken.
TEST(TimelineDropPayload, AcceptsOnlyKnownIdentifiers)
{
    const auto known = [](const QString& id) { return id == QLatin1String("asset-1"); };
    using K = TimelineDropPayload::Kind;
    struct Case {
        const char* text;
        std::optional<K> kind;
        const char* value;
    };
    const QList<Case> cases{
        {"template:title:Lower Third", K::browserTemplate, ""},
        {"effect:Film Grain", K::effectPreset, "Film Grain"},
        {"effect:", std::nullopt, ""},
        {"asset-1", K::asset, "asset-1"},
        {"asset-1\n", std::nullopt, ""},
        {" asset-1", std::nullopt, ""},
        {"asset-2", std::nullopt, ""},
        {"/etc/passwd", std::nullopt, ""},
        {"file:///home/user/movie.mp4", std::nullopt, ""},
        {"https://example.com/a.mp4", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto p = TimelineDropPayload::decode(QString::fromUtf8(c.text), known);
        ASSERT_EQ(p.has_value(), c.kind.has_value()) << c.text;
        if (p) {
            EXPECT_EQ(p->kind, *c.kind) << c.text;
            if (*c.kind != K::browserTemplate) {
                EXPECT_EQ(p->value, QString::fromUtf8(c.value));
            }
        }
    }
    EXPECT_FALSE(TimelineDropPayload::decode("asset-1", {}));
}

} // namespace
} // namespace oryn
