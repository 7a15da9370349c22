#include "Core/Models/Timeline/SemanticTrack.h"

#include <gtest/gtest.h>

#include <QSet>

namespace oryn {
namespace {

using T = SemanticTrack;
using C = NLEClipType;

TEST(SemanticTrack, ResolveTable)
{
    struct Case {
        std::optional<QString> role;
        NLEClipType type;
        qint64 layer;
        SemanticTrack expected;
    };
    const auto role = [](const char* r) { return std::optional<QString>(QString::fromUtf8(r)); };
    const Case cases[] = {
        // Roles win whatever the type and layer; matching is exact.
        {role("title"), C::audio, -1, T::titles},
        {role("Title"), C::video, 0, T::primary},
        {role("ai-broll"), C::audio, -1, T::broll},
        {role("broll"), C::video, 5, T::broll},
        {role("overlay"), C::gap, 0, T::overlay},
        {role("dialog"), C::video, 3, T::dialogue},
        {role("dialogue"), C::video, 0, T::dialogue},
        {role("music"), C::video, 1, T::music},
        {role("ai-audio"), C::title, 3, T::music},
        {role("sfx"), C::audio, 0, T::sfx},
        {role(" sfx"), C::audio, -2, T::music},
        {role(""), C::video, 2, T::overlay},
        // Title clips.
        {std::nullopt, C::title, -2, T::titles},
        {std::nullopt, C::title, 0, T::titles},
        // Other picture clips go by layer.
        {std::nullopt, C::video, -5, T::primary},
        {std::nullopt, C::video, 7, T::titles},
        {std::nullopt, C::video, 3, T::titles},
        {std::nullopt, C::compound, 1, T::broll},
        {std::nullopt, C::adjustment, 2, T::overlay},
        {std::nullopt, C::generator, 0, T::primary},
        {std::nullopt, C::multicam, -1, T::primary},
        // Sound clips always land on a sound lane.
        {std::nullopt, C::audio, -1, T::dialogue},
        {std::nullopt, C::audio, -2, T::music},
        {std::nullopt, C::audio, -3, T::sfx},
        {std::nullopt, C::audio, -4, T::sfx},
        {std::nullopt, C::audio, std::numeric_limits<qint64>::min(), T::sfx},
        {std::nullopt, C::audio, 0, T::dialogue},
        {std::nullopt, C::audio, std::numeric_limits<qint64>::max(), T::dialogue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveSemanticTrack(c.role, c.type, c.layer), c.expected)
            << (c.role ? c.role->toStdString() : "<none>") << " " << rawValueView(c.type) << " " << c.layer;
    }
}

TEST(SemanticTrack, HomeLayersResolveBack)
{
    EXPECT_EQ(allSemanticTracks().size(), 7);
    for (const auto track : allSemanticTracks()) {
        const auto type = semanticTrackKind(track) == SemanticTrackKind::audio ? C::audio : C::video;
        EXPECT_EQ(resolveSemanticTrack(std::nullopt, type, homeLayer(track)), track) << homeLayer(track);
    }
    EXPECT_EQ(homeLayer(T::titles), 3);
    EXPECT_EQ(homeLayer(T::sfx), -3);
    EXPECT_EQ(semanticTrackKind(T::primary), SemanticTrackKind::video);
    EXPECT_EQ(semanticTrackKind(T::dialogue), SemanticTrackKind::audio);
    EXPECT_EQ(rawValue(SemanticTrackKind::audio), QStringLiteral("audio"));
    const QSet<SemanticTrackKind> kinds{SemanticTrackKind::video, SemanticTrackKind::audio, SemanticTrackKind::video};
    EXPECT_EQ(kinds.size(), 2);
}

} // namespace
} // namespace oryn
