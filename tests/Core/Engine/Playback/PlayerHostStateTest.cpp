/*
 * Feeds PlayerHostState a run of updates, each with an item, a file, a playing flag and a time,
 * and checks whether it answers with a reload, playback or a seek. The host remembers the item and
 * file of the last update and judges the next one against them, so the order of calls within a
 * test matters. viewerPictureSource is checked apart from the host, from its two arguments alone.
 */
#include "Core/Engine/Playback/PlayerHostState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace oryn {
namespace {

// Has no data of its own, so the tests tell two of these apart by address.
struct Item final : TimelinePlayerItem { };

using Reload = PlayerHostState::Reload;

TEST(ViewerPictureSourceTest, AnItemWinsThenTheFileThenThePlaceholder)
{
    const auto item = std::make_shared<Item>();
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/media/a.mov"));
    EXPECT_EQ(viewerPictureSource(item, file), ViewerPictureSource::timelineItem);
    EXPECT_EQ(viewerPictureSource(item, std::nullopt), ViewerPictureSource::timelineItem);
    EXPECT_EQ(viewerPictureSource(nullptr, file), ViewerPictureSource::clipFile);
    EXPECT_EQ(viewerPictureSource(nullptr, std::nullopt), ViewerPictureSource::placeholder);
}

TEST(PlayerHostStateTest, ReloadsOnlyForANewItemObjectOrAnotherFile)
{
    PlayerHostState host;
    EXPECT_FALSE(host.hasPlayer());
    const auto item = std::make_shared<Item>();

    EXPECT_EQ(host.update(item, std::nullopt, false, 0).reload, Reload::loadItem);
    EXPECT_EQ(host.update(item, std::nullopt, true, 0).reload, Reload::keep);
    EXPECT_EQ(host.update(item, std::nullopt, false, 3).reload, Reload::keep);

    // The copy has the same content at a new address, and that alone must cause a load: items are
    // compared by identity.
    const auto equalButDistinct = std::make_shared<Item>(*item);
    EXPECT_EQ(host.update(equalButDistinct, std::nullopt, false, 3).reload, Reload::loadItem);

    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/media/a.mov"));
    // An item wins over a file; dropping the item loads the file.
    EXPECT_EQ(host.update(equalButDistinct, a, false, 0).reload, Reload::keep);
    EXPECT_EQ(host.update(nullptr, a, false, 0).reload, Reload::loadURL);
    EXPECT_EQ(host.currentURL(), a);
    EXPECT_FALSE(host.currentItem());
    // This URL is built afresh but equals the current one, so it is kept: files are compared by
    // value, unlike items. The change to playing causes no reload either.
    EXPECT_EQ(host.update(nullptr, QUrl::fromLocalFile(QStringLiteral("/media/a.mov")), true, 0).reload, Reload::keep);
    EXPECT_EQ(host.update(nullptr, QUrl::fromLocalFile(QStringLiteral("/media/b.mov")), true, 0).reload,
              Reload::loadURL);
}

TEST(PlayerHostStateTest, GoingFromAFileOrAnItemToNothingDropsThePlayer)
{
    PlayerHostState host;
    host.update(nullptr, QUrl::fromLocalFile(QStringLiteral("/media/a.mov")), false, 0);
    ASSERT_TRUE(host.hasPlayer());
    // Going to nothing is reported as loadURL with no URL to load. Repeating the empty update is
    // no change, hence keep.
    EXPECT_EQ(host.update(nullptr, std::nullopt, false, 0).reload, Reload::loadURL);
    EXPECT_FALSE(host.hasPlayer());
    EXPECT_EQ(host.update(nullptr, std::nullopt, false, 0).reload, Reload::keep);

    host.update(std::make_shared<Item>(), std::nullopt, false, 0);
    ASSERT_TRUE(host.hasPlayer());
    EXPECT_EQ(host.update(nullptr, std::nullopt, false, 0).reload, Reload::loadURL);
    EXPECT_FALSE(host.hasPlayer());
}

TEST(PlayerHostStateTest, HoldingSeeksOnEveryUpdateAndPlayingNever)
{
    PlayerHostState host;
    const auto item = std::make_shared<Item>();

    auto held = host.update(item, std::nullopt, false, 12.5);
    EXPECT_FALSE(held.play);
    ASSERT_TRUE(held.seekTime);
    // 12.5 seconds at 600 units a second is 12.5 * 600 = 7500.
    EXPECT_EQ(held.seekTime->value, 7500);
    EXPECT_EQ(held.seekTime->timescale, 600);

    held = host.update(item, std::nullopt, false, 12.5); // same target: sought again
    ASSERT_TRUE(held.seekTime);
    EXPECT_EQ(held.seekTime->value, 7500);

    // The time is still passed while playing, but no seek comes back, so running playback is not
    // pulled to it.
    const auto playing = host.update(item, std::nullopt, true, 12.5);
    EXPECT_TRUE(playing.play);
    EXPECT_FALSE(playing.seekTime);

    // NaN has no position on the timeline, so the seek is left out although the player is held.
    const auto notANumber = host.update(item, std::nullopt, false, std::nan(""));
    EXPECT_FALSE(notANumber.play);
    EXPECT_FALSE(notANumber.seekTime);

    EXPECT_EQ(PlayerHostState::kToleranceBefore.seconds(), 0.0);
    EXPECT_EQ(PlayerHostState::kToleranceAfter.seconds(), 0.04);
}

} // namespace
} // namespace oryn
