/*
 * Drives the sheet that adds a channel to the style library, from typing a name and choosing files
 * to the profile it leaves behind. A rig joins the sheet to a real library and learning store over
 * temporary settings and replaces the file dialog with a prepared answer. Saving without files
 * ends within the click, while an analysis goes on in the event loop, so those tests wait for a
 * condition and then check the result. The outcome is read from the library and not from the
 * sheet, which may be gone by then.
 */
#include "Views/Creator/StyleLibrary/AddChannelSheet.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/GalleryRender.h"
#include "support/MediaFixtures.h"
#include "support/TempDefaults.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using State = ChannelStyleProfile::AnalysisState;

/// A sheet over its own library and learning store; the file dialog is a list the
/// test hands over (none: the user cancelled).
struct AddChannelRig {
    // The order of the members matters. They are destroyed from last to first, so the sheet goes
    // before the library, the learning store and the settings, and its callbacks never outlive the
    // members they use.
    test::TempDefaults defaults;
    LearningModuleStore learning{defaults.defaults.get()};
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    std::optional<QStringList> nextChoice;
    int dismissals = 0;
    std::unique_ptr<AddChannelSheet> sheet;

    AddChannelRig()
    {
        OrynSymbols::installTheme();
        // Connects the two stores, so that thresholds found by an analysis in the library end up
        // in the learning store.
        library.setLearningStore(&learning);
        // std::exchange hands the prepared answer over once and leaves none behind, so a click
        // without a new answer counts as a cancelled dialog.
        sheet = std::make_unique<AddChannelSheet>(
            library, nullptr, [this] { ++dismissals; }, [this](QWidget*) { return std::exchange(nextChoice, {}); });
    }

    void choose(const QStringList& files)
    {
        // Must be set before the click, because the sheet asks for the files while handling it.
        nextChoice = files;
        sheet->chooseButton()->click();
    }

    std::optional<ChannelStyleProfile> profileNamed(const QString& name) const
    {
        // The match is returned as a copy, so a test can keep it while the library changes its
        // list.
        for (const ChannelStyleProfile& p : library.userProfiles())
            if (p.channelName == name)
                return p;
        return std::nullopt;
    }

    /// Runs the event loop until `done` holds (60 s against a hang only).
    template <class Done>
    static void waitFor(Done done)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(5);
        // Giving up looks the same to the caller as success, so tests check the condition again
        // afterwards. With the loop as its context, the timer dies with it.
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        // The condition may already hold, and then the loop is not entered at all.
        if (!done())
            loop.exec();
    }
};

// Whether the primary button is filled with the primary colour at `opacity`.
bool primaryFilledAt(const AddChannelSheet& sheet, double opacity)
{
    // The closing semicolon is part of the search, so a longer value that merely starts the same
    // way does not match.
    return sheet.primaryButton()->styleSheet().contains(
        QStringLiteral("background:") + PanelKit::css(ZODColor::withOpacity(ZODColor::primary(), opacity)) + u';');
}

TEST(AddChannelSheet, ABlankNameKeepsTheButtonDimmedAndSavingWithoutFilesClosesAtOnce)
{
    AddChannelRig rig;
    EXPECT_EQ(rig.sheet->size(), QSize(480, 560));
    EXPECT_EQ(rig.sheet->nichePicker()->count(), 26);
    EXPECT_EQ(rig.sheet->nichePicker()->currentText(), QStringLiteral("Vlog"));
    EXPECT_EQ(rig.sheet->primaryButton()->text(), QStringLiteral("Save (no clips)"));
    // The sheet itself has not been shown, so isVisible() would be false for all its parts.
    // isVisibleTo() tells whether this one would appear along with the sheet.
    EXPECT_FALSE(rig.sheet->fileList()->isVisibleTo(rig.sheet.get()));
    EXPECT_FALSE(rig.sheet->progressStrip()->isVisibleTo(rig.sheet.get()));
    test::renderToGallery(rig.sheet.get(), QStringLiteral("add-channel-empty"));

    // Spaces alone count as no name, although the field is not empty.
    QTest::keyClicks(rig.sheet->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(rig.sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(primaryFilledAt(*rig.sheet, 0.4));
    // click() does nothing on a disabled button, so no profile may appear.
    rig.sheet->primaryButton()->click();
    EXPECT_TRUE(rig.library.userProfiles().isEmpty());

    rig.sheet->nameField()->setText(QStringLiteral("  My Tech Channel  "));
    EXPECT_TRUE(rig.sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(primaryFilledAt(*rig.sheet, 1.0));
    // Looked up by its text, so the test does not depend on the order of the niches.
    rig.sheet->nichePicker()->setCurrentIndex(rig.sheet->nichePicker()->findText(QStringLiteral("Real Estate")));
    rig.sheet->primaryButton()->click();
    // No event loop has run since the click: without files the sheet saves and closes within it.
    EXPECT_EQ(rig.dismissals, 1);
    const auto made = rig.profileNamed(QStringLiteral("My Tech Channel"));
    ASSERT_TRUE(made);
    // No handle was typed, so it is made from the name: trimmed, in lower case, without spaces and
    // with @ in front.
    EXPECT_EQ(made->youtubeHandle, QStringLiteral("@mytechchannel"));
    EXPECT_EQ(made->niche, ChannelNiche::realEstate);
    EXPECT_EQ(made->state, State::empty);
    EXPECT_EQ(made->id, rig.sheet->createdProfileID());
}

TEST(AddChannelSheet, ChoosingFilesListsThemAndACancelledChoiceKeepsThem)
{
    AddChannelRig rig;
    QStringList seven;
    // The paths need not exist, since nothing in this test waits for a file to be read.
    for (int i = 1; i <= 7; ++i)
        seven.append(QStringLiteral("/videos/clip %1.mov").arg(i));
    rig.choose(seven.mid(0, 2));
    // Contains the two files already chosen. The list must end as these seven and not as nine with
    // two repeated.
    rig.choose(seven);
    EXPECT_EQ(rig.sheet->importedFiles(), seven);
    rig.sheet->chooseButton()->click(); // cancelled
    EXPECT_EQ(rig.sheet->importedFiles(), seven);
    EXPECT_TRUE(rig.sheet->fileList()->isVisibleTo(rig.sheet.get()));
    // Five names are listed and the other 7 - 5 = 2 are summed up in a single line.
    EXPECT_EQ(rig.sheet->fileList()->findChildren<QLabel*>(QStringLiteral("addChannelFile")).size(), 5);
    auto* more = rig.sheet->fileList()->findChild<QLabel*>(QStringLiteral("addChannelMoreFiles"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("+ 2 more files"));
    EXPECT_EQ(rig.sheet->primaryButton()->text(), QStringLiteral("Analyze Style"));
    rig.sheet->nameField()->setText(QStringLiteral("Travel Diaries"));
    test::renderToGallery(rig.sheet.get(), QStringLiteral("add-channel-files"));
}

// The chosen videos are measured for what they are: two two-second orange clips give
// a two-second cut length and warm colour, not ten-second cuts.
TEST(AddChannelSheet, AnalysisMeasuresTheChosenFilesAndClosesWhenItEnds)
{
    test::MediaFixtures media(test::fixtureCacheDir());
    const QString orange = media.colourToneMp4(QStringLiteral("orange"), 440, 2);
    ASSERT_FALSE(orange.isEmpty());
    AddChannelRig rig;
    rig.sheet->nameField()->setText(QStringLiteral("Sunset Cuts"));
    rig.sheet->handleField()->setText(QStringLiteral("@sunset"));
    // The same file given twice counts as two clips, which the clip count below relies on.
    rig.choose({orange, orange});
    rig.sheet->primaryButton()->click();
    // Read straight after the click, before the test waits: the sheet must enter its busy state
    // within the click itself.
    EXPECT_TRUE(rig.sheet->isAnalyzing());
    EXPECT_FALSE(rig.sheet->primaryButton()->isEnabled());
    EXPECT_EQ(rig.sheet->primaryButton()->text(), QStringLiteral("Analyzing…"));
    EXPECT_TRUE(rig.sheet->progressStrip()->isVisibleTo(rig.sheet.get()));
    EXPECT_TRUE(rig.sheet->progressLabel()->text().startsWith(QStringLiteral("Analyzing style… ")));
    // The button keeps its full fill while it waits.
    EXPECT_TRUE(primaryFilledAt(*rig.sheet, 1.0));
    test::renderToGallery(rig.sheet.get(), QStringLiteral("add-channel-analyzing"));

    // Nobody closes the sheet here. It calls its dismiss callback itself when the analysis ends.
    rig.waitFor([&] { return rig.dismissals > 0; });
    EXPECT_EQ(rig.dismissals, 1);
    EXPECT_FALSE(rig.sheet->isAnalyzing());
    const auto made = rig.profileNamed(QStringLiteral("Sunset Cuts"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->youtubeHandle, QStringLiteral("@sunset"));
    EXPECT_EQ(made->clipCount, 2);
    // The length is measured from the video, so it is compared with a tolerance of a tenth of a
    // second.
    EXPECT_NEAR(made->avgCutLengthSecs, 2.0, 0.1);
    EXPECT_GT(made->colorWarmth, 0.3);
    // The thresholds the analysis merged are what a restarted editor tunes by.
    ASSERT_TRUE(rig.learning.thresholdOverride());
    // Starts from nothing but the same settings, so an override found here was saved and not just
    // held in memory.
    LearningModuleStore restarted(rig.defaults.defaults.get());
    ASSERT_TRUE(restarted.thresholdOverride());
    EXPECT_EQ(*restarted.thresholdOverride(), *rig.learning.thresholdOverride());
}

TEST(AddChannelSheet, ClosingEarlyLetsTheAnalysisFinish)
{
    test::MediaFixtures media(test::fixtureCacheDir());
    const QString orange = media.colourToneMp4(QStringLiteral("orange"), 440, 2);
    AddChannelRig rig;
    rig.sheet->nameField()->setText(QStringLiteral("Early Exit"));
    rig.choose({orange});
    rig.sheet->primaryButton()->click();
    // Taken now because the sheet, which knows the id, is destroyed before the wait.
    const QString id = rig.sheet->createdProfileID();
    rig.sheet->cancelButton()->click();
    EXPECT_EQ(rig.dismissals, 1);
    // The analysis belongs to the library and has to go on without the sheet, so it must not
    // depend on anything the sheet owned.
    rig.sheet.reset();
    rig.waitFor([&] {
        const auto p = rig.profileNamed(QStringLiteral("Early Exit"));
        // Waits for the run to end as well as for the count, so the rig is not torn down in the
        // middle of an analysis.
        return p && p->clipCount == 1 && !rig.library.isAnalyzing(id);
    });
    const auto made = rig.profileNamed(QStringLiteral("Early Exit"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->clipCount, 1);
}

// A full library is said so and nothing is created; the sheet stays open.
TEST(AddChannelSheet, AFullLibrarySaysSoAndCreatesNothing)
{
    AddChannelRig rig;
    // Fills the library to its limit. Each call must return an id, otherwise the refusal below
    // could come from a library that is not full.
    for (qsizetype i = 0; i < LocalCreatorStyleLibrary::kMaxUserProfiles; ++i)
        ASSERT_FALSE(rig.library.addChannel(QStringLiteral("C%1").arg(i), QString(), ChannelNiche::vlog).isEmpty());
    rig.sheet->nameField()->setText(QStringLiteral("One Too Many"));
    // With a file chosen the button starts an analysis, so this shows that the limit also stops
    // that path before anything begins.
    rig.choose({QStringLiteral("/nowhere/a.mp4")});
    rig.sheet->primaryButton()->click();
    EXPECT_EQ(rig.dismissals, 0);
    EXPECT_FALSE(rig.sheet->isAnalyzing());
    EXPECT_TRUE(rig.sheet->problemLabel()->isVisibleTo(rig.sheet.get()));
    EXPECT_EQ(rig.sheet->problemLabel()->text(), QStringLiteral("Your library is full (26 channels)."));
    EXPECT_FALSE(rig.profileNamed(QStringLiteral("One Too Many")));
    EXPECT_EQ(rig.library.userProfiles().size(), LocalCreatorStyleLibrary::kMaxUserProfiles);
    test::renderToGallery(rig.sheet.get(), QStringLiteral("add-channel-full"));
}

// Chosen files without pictures are listed as left out, and the analysis runs on the rest.
TEST(AddChannelSheet, FilesWithoutPicturesAreListedAsLeftOut)
{
    test::MediaFixtures media(test::fixtureCacheDir());
    const QString orange = media.colourToneMp4(QStringLiteral("orange"), 440, 2);
    auto dir = test::makeTempDir();
    const QString notes = dir->filePath(QStringLiteral("notes.mp4"));
    {
        // The inner scope closes the file, so its text has reached the disk before the sheet looks
        // at it.
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text");
    }
    AddChannelRig rig;
    rig.choose({orange, notes});
    // The files are looked into after the click has returned, so the refused line appears only
    // once the event loop has run.
    rig.waitFor([&] { return rig.sheet->fileList()->findChild<QLabel*>(QStringLiteral("addChannelRefusedFile")); });
    auto* refused = rig.sheet->fileList()->findChild<QLabel*>(QStringLiteral("addChannelRefusedFile"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->text(), QStringLiteral("notes.mp4 — no video, left out"));
    // The refused file leaves the normal list and is not shown in both places.
    EXPECT_EQ(rig.sheet->fileList()->findChildren<QLabel*>(QStringLiteral("addChannelFile")).size(), 1);
    rig.sheet->nameField()->setText(QStringLiteral("Mixed Bag"));
    rig.sheet->primaryButton()->click();
    rig.waitFor([&] { return rig.dismissals > 0; });
    const auto made = rig.profileNamed(QStringLiteral("Mixed Bag"));
    ASSERT_TRUE(made);
    // Two files were chosen but only the one with pictures is counted.
    EXPECT_EQ(made->clipCount, 1);
}

} // namespace
} // namespace oryn
