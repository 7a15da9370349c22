/*
 * Checks that the brief writer fills a fixed template from its input fields and exports it as
 * Markdown. The store holds the inputs as plain members; generate() builds a ProductionBrief from
 * them, exportText() renders that brief, and clearBrief() drops it while leaving the inputs alone.
 * The clock is passed in as a function, which lets two runs be compared for equality. The codec
 * test sends a generated brief through JSON and back.
 */
#include "Creator/AIBriefWriterStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// A fixed time, so that no result depends on the day the tests run.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

TEST(BriefWriter, DefaultInputsGiveTheFixedBriefAndItsMarkdown)
{
    AIBriefWriterStore store([] { return kNow; });
    // Before generate() there is no brief, and the export is empty text rather than an error.
    EXPECT_TRUE(store.exportText().isEmpty());
    store.generate();
    ASSERT_TRUE(store.brief());
    const ProductionBrief& b = *store.brief();
    EXPECT_EQ(b.projectName, QStringLiteral("Untitled Project"));
    EXPECT_EQ(b.tone, QStringLiteral("Professional & Authoritative"));
    // The budget and the shooting schedule are checked on the brief itself because the Markdown
    // below contains neither.
    EXPECT_EQ(b.budget, QString::fromUtf8("Mid-range ($1k–$10k)"));
    EXPECT_EQ(b.duration, QStringLiteral("10 minutes"));
    EXPECT_EQ(b.shootingSchedule.size(), 2);
    EXPECT_FALSE(store.isGenerating());

    // The whole text is compared, so blank lines, the order of sections and the single line break
    // at the end all count. It goes through fromUtf8 because of its dashes, arrow and
    // multiplication sign.
    const QString golden = QString::fromUtf8(
        "# PRODUCTION BRIEF: Untitled Project\n\n"
        "**Logline:** A compelling video exploring the intersection of technology and creativity, designed to "
        "inspire and educate audiences.\n\n"
        "**Audience:** Tech-savvy professionals aged 25–40 interested in productivity and creative tools.\n\n"
        "**Tone:** Professional & Authoritative | **Platform:** YouTube | **Duration:** 10 minutes\n\n"
        "## Deliverables\n"
        "- Main edit (10 min, YouTube optimized)\n"
        "- Short-form cut (60s for Shorts/Reels)\n"
        "- Thumbnail options (3 variations)\n"
        "- Captions/subtitles (SRT)\n"
        "- Raw project archive\n\n"
        "## Technical Specs\n"
        "Camera: Cinema Camera or similar\n"
        "Resolution: 4K (3840×2160) → 1080p delivery\n"
        "Audio: Lavalier + shotgun mic, 48kHz/24-bit\n\n"
        "## Distribution Plan\n"
        "- Upload to YouTube with SEO-optimized metadata\n"
        "- Cross-post short-form to Instagram Reels / TikTok\n"
        "- Share to LinkedIn if B2B-relevant\n"
        "- Email newsletter embed for subscriber base\n"
        "- Paid promotion: YouTube Ads targeting look-alike audiences\n");
    EXPECT_EQ(store.exportText(), golden);
}

TEST(BriefWriter, InputsPassThroughUnchanged)
{
    AIBriefWriterStore store([] { return kNow; });
    // A name of blanks counts as given and does not fall back to "Untitled Project".
    store.projectName = QStringLiteral("   ");
    // Markdown marks, quotes and tags must reach the export unescaped.
    store.logline = QStringLiteral("**Bold** \"quoted\" <b>");
    store.targetDurationMinutes = 1;
    store.selectedPlatform = QStringLiteral("TikTok");
    store.generate();
    const ProductionBrief first = *store.brief();
    EXPECT_EQ(first.projectName, QStringLiteral("   "));
    // The number is put into fixed wording, so one minute still reads "1 minutes".
    EXPECT_EQ(first.duration, QStringLiteral("1 minutes"));
    EXPECT_EQ(first.deliverables.first(), QStringLiteral("Main edit (1 min, TikTok optimized)"));
    EXPECT_TRUE(store.exportText().contains(QStringLiteral("**Logline:** **Bold** \"quoted\" <b>\n")));
    // With the same inputs and the same clock a second run must equal the copy taken from the
    // first.
    store.generate();
    EXPECT_EQ(*store.brief(), first);
    store.clearBrief();
    EXPECT_FALSE(store.brief());
    EXPECT_EQ(store.projectName, QStringLiteral("   "));
}

TEST(BriefWriter, CodecNeedsEveryKey)
{
    AIBriefWriterStore store([] { return kNow; });
    store.generate();
    const Json j = toJson(*store.brief());
    ProductionBrief back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, *store.brief());
    // Pins the number of keys, so that a field added to the codec makes this test fail and gets
    // looked at.
    ASSERT_EQ(j.size(), 12u);
    for (const auto& [key, value] : j.items()) {
        // Drops one key at a time from a fresh copy, so a failure names the key that the decoder
        // would do without.
        Json missing = j;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    Json badDay = j;
    // The rule also holds one level down: one day without its crew makes the whole brief
    // undecodable.
    badDay["shootingSchedule"][0].erase("crew");
    EXPECT_FALSE(fromJson(badDay, back));
    Json extra = j;
    // Unknown keys are tolerated, in contrast to missing ones.
    extra["more"] = true;
    EXPECT_TRUE(fromJson(extra, back));
}

} // namespace
} // namespace oryn
