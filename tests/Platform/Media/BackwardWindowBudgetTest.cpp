// Many generators' backward windows draw on one shared budget: together they never
// hold more than it, the window used least recently is given back first, and every
// request is still answered with the right picture.
#include "Platform/Media/BackwardWindowBudget.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <malloc.h>
#include <thread>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// 30 fps, asked in the middle of a frame's time on screen, as the renderer asks.
MediaTime middleOf(int index)
{
    return MediaTime(index * 20 + 10, 600);
}

constexpr int kFrames = 180; // key frames at 0, 60, 120
constexpr qint64 kOwnCap = qint64(64) * 1024 * 1024;

// Every picture of the file decoded forward by a generator of its own.
const std::vector<QImage>& forwardPictures()
{
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> all;
        auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
        if (!generator)
            return all;
        for (int index = 0; index < kFrames; ++index) {
            auto image = (*generator)->copyImage(middleOf(index));
            all.push_back(image ? *image : QImage());
        }
        return all;
    }();
    return pictures;
}

std::unique_ptr<VideoFrameGenerator> windowed(const std::shared_ptr<BackwardWindowBudget>& budget)
{
    auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
    if (!generator)
        return nullptr;
    (*generator)->setBackwardWindow(kOwnCap);
    (*generator)->setBackwardWindowBudget(budget);
    return std::move(*generator);
}

// True when `generator` answers `index` with the picture a forward decode gives.
bool answersRight(VideoFrameGenerator& generator, int index)
{
    const auto image = generator.copyImage(middleOf(index));
    return image && index < int(forwardPictures().size()) && *image == forwardPictures()[size_t(index)];
}

// The bytes a window holds after a reversed step into the last group.
qint64 oneWindowBytes()
{
    auto budget = std::make_shared<BackwardWindowBudget>(kOwnCap);
    auto generator = windowed(budget);
    if (!generator || !answersRight(*generator, 179) || !answersRight(*generator, 178))
        return 0;
    return generator->backwardWindowBytes();
}

TEST(BackwardWindowBudget, ReversedPassesSideBySideStayWithinTheBudgetAndAnswerEveryFrame)
{
    ASSERT_EQ(forwardPictures().size(), size_t(kFrames));
    const qint64 window = oneWindowBytes();
    ASSERT_GT(window, 0);
    // Room for one and a half windows: three reversed clips take turns, so each
    // step gives another clip's window back or cuts the clip's own.
    const auto budget = std::make_shared<BackwardWindowBudget>(window * 3 / 2);
    std::vector<std::unique_ptr<VideoFrameGenerator>> generators;
    for (int i = 0; i < 3; ++i) {
        generators.push_back(windowed(budget));
        ASSERT_TRUE(generators.back());
    }
    // The clips start at different places so their windows cover different groups.
    const int starts[] = {179, 150, 100};
    for (int step = 0; step * 5 <= 100; ++step) {
        for (size_t g = 0; g < generators.size(); ++g) {
            const int index = starts[g] - step * 5;
            EXPECT_TRUE(answersRight(*generators[g], index)) << "clip " << g << " frame " << index;
            qint64 together = 0;
            for (const auto& generator : generators)
                together += generator->backwardWindowBytes();
            EXPECT_LE(together, budget->bytes()) << "clip " << g << " frame " << index;
            EXPECT_EQ(together, budget->heldBytes()) << "clip " << g << " frame " << index;
        }
    }
    EXPECT_GT(budget->mostHeldBytes(), 0);
    EXPECT_LE(budget->mostHeldBytes(), budget->bytes());
    // A generator that goes away gives its window back.
    generators.clear();
    EXPECT_EQ(budget->heldBytes(), 0);
}

TEST(BackwardWindowBudget, TheLeastRecentlyUsedWindowIsGivenBackFirst)
{
    const qint64 window = oneWindowBytes();
    ASSERT_GT(window, 0);
    // Two windows fit, a third does not.
    const auto budget = std::make_shared<BackwardWindowBudget>(window * 5 / 2);
    auto a = windowed(budget);
    auto b = windowed(budget);
    auto c = windowed(budget);
    ASSERT_TRUE(a && b && c);
    for (auto* generator : {a.get(), b.get()}) {
        ASSERT_TRUE(answersRight(*generator, 179));
        ASSERT_TRUE(answersRight(*generator, 178));
        ASSERT_GT(generator->backwardWindowBytes(), 0);
    }
    // `a` steps back again, answered from its window: `b` is now the one used least recently.
    const qint64 decodedByA = a->picturesDecoded();
    ASSERT_TRUE(answersRight(*a, 177));
    EXPECT_EQ(a->picturesDecoded(), decodedByA);

    ASSERT_TRUE(answersRight(*c, 179));
    ASSERT_TRUE(answersRight(*c, 178));
    EXPECT_EQ(b->backwardWindowBytes(), 0) << "the least recently used window goes";
    EXPECT_GT(a->backwardWindowBytes(), 0);
    EXPECT_GT(c->backwardWindowBytes(), 0);
    EXPECT_LE(a->backwardWindowBytes() + c->backwardWindowBytes(), budget->bytes());
    // `a` still answers from memory; `b` decodes again and is right.
    ASSERT_TRUE(answersRight(*a, 176));
    EXPECT_EQ(a->picturesDecoded(), decodedByA);
    EXPECT_TRUE(answersRight(*b, 177));
}

TEST(BackwardWindowBudget, AWindowLargerThanTheBudgetKeepsThePicturesNearestTheOneAsked)
{
    const qint64 window = oneWindowBytes();
    ASSERT_GT(window, 0);
    const auto budget = std::make_shared<BackwardWindowBudget>(window / 3);
    auto generator = windowed(budget);
    ASSERT_TRUE(generator);
    ASSERT_TRUE(answersRight(*generator, 179));
    ASSERT_TRUE(answersRight(*generator, 178));
    EXPECT_GT(generator->backwardWindowBytes(), 0);
    EXPECT_LE(generator->backwardWindowBytes(), budget->bytes());
    // The pictures just before 178 were kept, the earliest of the group let go.
    const qint64 decoded = generator->picturesDecoded();
    for (int index = 177; index >= 170; --index)
        EXPECT_TRUE(answersRight(*generator, index)) << index;
    EXPECT_EQ(generator->picturesDecoded(), decoded);
    // Further back the window is built again, still within the budget and right.
    for (int index = 169; index >= 100; index -= 3)
        EXPECT_TRUE(answersRight(*generator, index)) << index;
    EXPECT_LE(budget->mostHeldBytes(), budget->bytes());
}

TEST(BackwardWindowBudget, GeneratorsOnSeveralThreadsShareOneBudget)
{
    ASSERT_EQ(forwardPictures().size(), size_t(kFrames));
    const qint64 window = oneWindowBytes();
    ASSERT_GT(window, 0);
    const auto budget = std::make_shared<BackwardWindowBudget>(window * 2);
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<VideoFrameGenerator>> generators;
    for (int i = 0; i < kThreads; ++i) {
        generators.push_back(windowed(budget));
        ASSERT_TRUE(generators.back());
    }
    std::atomic<int> wrong{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int index = kFrames - 1 - i * 7; index >= 0; index -= 4) {
                if (answersRight(*generators[size_t(i)], index))
                    ++answered;
                else
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(answered.load(), 0);
    EXPECT_GT(budget->mostHeldBytes(), 0);
    EXPECT_LE(budget->mostHeldBytes(), budget->bytes());
    qint64 together = 0;
    for (const auto& generator : generators)
        together += generator->backwardWindowBytes();
    EXPECT_EQ(together, budget->heldBytes());
}

using test::residentBytes;

TEST(BackwardWindowBudget, AWindowGivenBackReturnsItsMemory)
{
    // One long group of 1080p pictures (3 MB each decoded): the window fills its cap.
    const QString file = fixtures().testCard1080p(3);
    ASSERT_FALSE(file.isEmpty());
    auto generator = VideoFrameGenerator::open(file);
    ASSERT_TRUE(generator.has_value());
    constexpr qint64 kCap = qint64(96) * 1024 * 1024;
    (*generator)->setBackwardWindow(kCap);
    (*generator)->setBackwardWindowBudget(std::make_shared<BackwardWindowBudget>(kCap));
    ASSERT_TRUE((*generator)->copyImage(middleOf(89)).has_value());
    ASSERT_TRUE((*generator)->copyImage(middleOf(88)).has_value());
    const qint64 held = (*generator)->backwardWindowBytes();
    ASSERT_GT(held, kCap / 2);
    malloc_trim(0);
    const qint64 withWindow = residentBytes();
    ASSERT_GT(withWindow, 0);
    (*generator)->setBackwardWindow(0);
    EXPECT_EQ((*generator)->backwardWindowBytes(), 0);
    malloc_trim(0);
    // A window of references into the decoder's buffer pool would stay with the
    // decoder; pictures of their own go back.
    EXPECT_GT(withWindow - residentBytes(), held / 2);
    // The generator still decodes, forward and back.
    ASSERT_TRUE((*generator)->copyImage(middleOf(87)).has_value());
}

} // namespace
} // namespace oryn
