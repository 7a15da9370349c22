/*
 * Checks that an audio mixdown leaves alone a recording that a clip plays, and that another file
 * standing where a stem would go is replaced only after a yes. The fixture builds a one-clip
 * project around its own WAV and keeps that file's digest, which the tests compare again after the
 * attempts. Refusals are tested on the store's startExport and then on AudioMixdown::run directly.
 * The replace question goes from the store's answer through the panel's message box to a real
 * bounce. Where stems are written, the mixdown is narrowed to Dialogue, so a single known stem
 * name is in play.
 */
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Panels/Audio/Mixdown/ORYNAudioMixdownPanel.h"
#include "support/MediaFixtures.h"
#include "support/PanelShots.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace oryn;
using namespace oryn::test;

namespace {

// An unopenable file gives an empty array, while a readable one, even with no bytes in it, gives a
// 32-byte hash. A file that has vanished therefore also fails a comparison with its earlier
// digest.
QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

/// A project whose one dialogue clip plays a recording of its own in a scratch
/// folder (a copy of a generated tone, so a fault replaces nothing shared).
class MixdownNeverReplacesSources : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        folder = m_dir->filePath(QStringLiteral("Session"));
        QDir().mkpath(folder);
        MediaFixtures fixtures(fixtureCacheDir());
        recording = QDir(folder).filePath(QStringLiteral("Interview.wav"));
        // QFile::copy fails when the target already exists. A failed assertion here ends SetUp
        // early and skips the test body, but TearDown still runs, with store still null.
        ASSERT_TRUE(QFile::copy(
            fixtures.expressionWav(QStringLiteral("mixdown-voice"), QStringLiteral("0.3*sin(2*PI*330*t)"), 1),
            recording));
        before = digest(recording);
        Clip voice = clip(QStringLiteral("voice"), 0, 30, NLEClipType::audio);
        voice.assetId = QStringLiteral("voice");
        // The asset is called "voice", so the expected messages show that a refusal quotes the
        // clip's name and not the asset's.
        voice.name = QStringLiteral("Interview Take 3");
        // The role puts the clip into the Dialogue stem, the one that onlyDialogueStem leaves on.
        voice.editDetails().audio.role = QStringLiteral("dialogue");
        Project p = project({timeline(QStringLiteral("T1"), {voice})});
        MediaAsset asset;
        asset.id = QStringLiteral("voice");
        asset.name = asset.id;
        asset.filePath = recording;
        asset.audioChannels = 1;
        p.mediaAssets.append(asset);
        store = makeStore(p);
    }
    void TearDown() override
    {
        // The store goes first, so that it does not outlive what the base class tears down.
        store.reset();
        StoreTest::TearDown();
    }
    std::optional<AudioMixdownRequest> base() const
    {
        return AudioMixdownStore::snapshot(*store, AudioPostModel::defaults());
    }
    // Returns at once when no bounce runs. Otherwise it checks isExporting again after each
    // changed signal, because one signal need not mean the end. The limit of 600,000 ms, ten
    // minutes, applies to each wait and not to the whole bounce. The assertion leaves only this
    // function, so the caller carries on after a timeout.
    static void settle(AudioMixdownStore& mix)
    {
        QSignalSpy changed(&mix, &AudioMixdownStore::changed);
        while (mix.isExporting())
            ASSERT_TRUE(changed.wait(600'000)) << "the bounce never ended";
    }
    // The five other stems are toggled, not set, so this relies on them being on and must run once
    // per store: a second call would switch them back on.
    static void onlyDialogueStem(AudioMixdownStore& mix, bool fullMix)
    {
        mix.setNormalizeOutput(false);
        mix.setExportFullMix(fullMix);
        mix.setExportStems(true);
        for (const StemType other :
             {StemType::music, StemType::sfx, StemType::ambience, StemType::voiceover, StemType::room})
            mix.toggleEnabled(other);
    }

    QString folder;
    QString recording;
    QByteArray before;
    std::unique_ptr<EditorStore> store;
};

TEST_F(MixdownNeverReplacesSources, AMixdownOntoAFileAClipPlaysIsRefusedWithTheReason)
{
    const QString symlink = QDir(folder).filePath(QStringLiteral("Link.wav"));
    ASSERT_TRUE(QFile::link(recording, symlink));
    const QString hardlink = QDir(folder).filePath(QStringLiteral("Hard.wav"));
    // A hard link is a second name for the same file data. Resolving symbolic links does not
    // reveal it, so this case needs a comparison of file identity. Both names lie in one folder
    // because a hard link cannot cross file systems.
    ASSERT_EQ(::link(QFile::encodeName(recording).constData(), QFile::encodeName(hardlink).constData()), 0);
    // The stem of "Take.wav" is "Take_Dialogue.wav": here that name leads to the recording.
    ASSERT_TRUE(QFile::link(recording, QDir(folder).filePath(QStringLiteral("Take_Dialogue.wav"))));
    struct Case {
        const char* what;
        QString destination;
        // With stems set, the full mix is off, so the refusal can only come from the derived name:
        // "Take.wav" gives "Take_Dialogue.wav", which links to the recording.
        bool stems;
        QString message;
    };
    const QString plays = QStringLiteral("the clip “Interview Take 3” plays");
    const QList<Case> cases{
        {"the recording itself", recording, false,
         QStringLiteral("Cannot mix down onto “Interview.wav”: %1 it. Choose another name or folder.").arg(plays)},
        {"a link to it", symlink, false,
         QStringLiteral("Cannot mix down onto “Link.wav”: %1 it. Choose another name or folder.").arg(plays)},
        {"a hard link of it", hardlink, false,
         QStringLiteral("Cannot mix down onto “Hard.wav”: %1 it. Choose another name or folder.").arg(plays)},
        {"a stem whose name leads to it", QDir(folder).filePath(QStringLiteral("Take.wav")), true,
         QStringLiteral("Cannot write the stem “Take_Dialogue.wav”: %1 that file. Choose another name or folder.")
             .arg(plays)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case keeps an error left by the previous one from satisfying the
        // checks.
        AudioMixdownStore mix;
        if (c.stems)
            onlyDialogueStem(mix, false);
        else
            mix.setNormalizeOutput(false);
        const auto answer = mix.startExport(base(), c.destination);
        EXPECT_FALSE(answer.started);
        EXPECT_TRUE(answer.wouldReplace.isEmpty()) << "a source is refused, not offered for replacing";
        EXPECT_FALSE(mix.isExporting());
        ASSERT_TRUE(mix.exportError().has_value());
        EXPECT_EQ(*mix.exportError(), c.message);
        // Normally returns at once. Had a bounce started despite the refusal, this would wait for
        // it, so that the digest below is taken after its writes.
        settle(mix);
        EXPECT_FALSE(mix.lastExportPath().has_value());
        EXPECT_EQ(digest(recording), before);
        // Swapping the link for a new regular file would leave the recording's digest intact, so
        // the link itself is checked as well.
        EXPECT_TRUE(QFileInfo(symlink).isSymLink());
    }
    // The bounce itself refuses too, whoever calls it.
    AudioMixdownRequest request = *base();
    request.normalize = false;
    request.destination = symlink;
    // The flag stays false, so the failure below cannot be a cancellation.
    const std::atomic<bool> cancel{false};
    const AudioMixdown::MixdownOutcome outcome = AudioMixdown::run(request, {}, cancel);
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().message.startsWith(u"Cannot mix down onto “Link.wav”"))
        << outcome.error().message.toStdString();
    EXPECT_EQ(digest(recording), before);
}

TEST_F(MixdownNeverReplacesSources, AStemNamedAsAnExistingFileAsksBeforeReplacingIt)
{
    const QString mixFile = QDir(folder).filePath(QStringLiteral("Show.wav"));
    const QString existing = QDir(folder).filePath(QStringLiteral("Show_Dialogue.wav"));
    {
        // The enclosing block closes the file, which flushes its bytes before the digest is taken.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier stem the user kept");
    }
    const QByteArray kept = digest(existing);

    // The store answers "would replace" and starts nothing.
    {
        AudioMixdownStore mix;
        onlyDialogueStem(mix, true);
        const auto answer = mix.startExport(base(), mixFile);
        EXPECT_FALSE(answer.started);
        EXPECT_EQ(answer.wouldReplace, QStringList{QStringLiteral("Show_Dialogue.wav")});
        EXPECT_FALSE(mix.isExporting());
        // The missing error is what tells this answer from a refusal: here the caller may ask and
        // go on, there it has to pick another name.
        EXPECT_FALSE(mix.exportError().has_value());
        EXPECT_EQ(digest(existing), kept);
        EXPECT_FALSE(QFileInfo::exists(mixFile));
    }

    // The panel turns it into a question; "Cancel" keeps the file, "Replace" bounces.
    QString handed;
    ORYNAudioMixdownPanel panel(
        *store, [] { return AudioPostModel::defaults(); }, [&](const QString& path) { handed = path; });
    panel.setChooser([&](const QString&) { return mixFile; });
    panel.show();
    // Done once before the loop, since both passes share the panel's store and a second round of
    // toggles would undo the first.
    onlyDialogueStem(panel.mixStore(), true);
    // Keeping has to come first: replacing overwrites the old stem and writes "Show.wav", after
    // which the checks for an untouched folder could not hold.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        // The call returns with the question still open, so the test can find the box among the
        // panel's children and click it.
        panel.exportMix();
        auto* question = panel.findChild<QMessageBox*>(QStringLiteral("replaceStemsQuestion"));
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
        EXPECT_EQ(question->text(),
                  QStringLiteral("“Show_Dialogue.wav” already exists beside “Show.wav”. Replace it "
                                 "with the new stem?"));
        EXPECT_FALSE(panel.mixStore().isExporting());
        if (replace)
            savePanelShots(question, QStringLiteral("mixdown-replace-stem-question"));
        auto* button =
            question->findChild<QPushButton*>(replace ? QStringLiteral("replaceStems") : QStringLiteral("keepStems"));
        ASSERT_NE(button, nullptr);
        // The pointer turns null when the box is destroyed. Waiting for that also keeps the second
        // pass from finding the first pass's box.
        const QPointer<QMessageBox> asked = question;
        QTest::mouseClick(button, Qt::LeftButton);
        // Answered, the question closes and goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.isNull(); }, 600'000));
        if (!replace) {
            EXPECT_FALSE(panel.mixStore().isExporting());
            EXPECT_EQ(digest(existing), kept);
            EXPECT_FALSE(QFileInfo::exists(mixFile));
            continue;
        }
        EXPECT_TRUE(panel.mixStore().isExporting());
        settle(panel.mixStore());
        EXPECT_FALSE(panel.mixStore().exportError().has_value()) << panel.mixStore().exportError()->toStdString();
        EXPECT_EQ(handed, mixFile);
        EXPECT_NE(digest(existing), kept);
        // The placeholder text is 29 bytes and a plain WAV header is 44, so a size above 1000
        // means that audio was written.
        EXPECT_GT(QFileInfo(existing).size(), 1000);
    }
    EXPECT_EQ(digest(recording), before);
}

} // namespace
