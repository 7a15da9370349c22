/*
 * Drives the role assignment panel over a real editor store, from grouping clips by role to
 * exporting one stem per role. The fixture lays four audio clips end to end, which start out under
 * Mixed and are sorted by auto-assign. One test works through the panel's own buttons and reads
 * the result from the labels, the role store and the editor store. The other passes in a folder
 * chooser and a stems writer, so a real export runs without a dialog. Rows are looked up again
 * after changes, because the panel rebuilds them.
 */
#include "Core/Store/Audio/RoleAssignmentStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/StemsExportRun.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Audio/RoleAssignment/ORYNRoleAssignmentPanel.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

class RoleAssignmentPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Project p;
        p.id = QStringLiteral("P");
        p.name = QStringLiteral("Roles");
        p.frameRate = 30;
        Timeline t = timeline(QStringLiteral("T"), {});
        // The names decide what auto-assign does: the two interviews become Dialogue, "BGM cue 1"
        // becomes Music and "Room tone" becomes Ambience. Each pitch also gives its clip a fixture
        // file of its own, such as "role330".
        const struct {
            const char* id;
            const char* name;
            int hz;
        } rows[] = {
            {"A1", "Interview A", 330}, {"A2", "BGM cue 1", 550}, {"A3", "Room tone", 770}, {"A4", "Interview B", 440}};
        qint64 start = 0;
        for (const auto& r : rows) {
            MediaAsset asset;
            asset.id = QStringLiteral("asset-") + QString::fromLatin1(r.id);
            asset.name = QString::fromLatin1(r.name);
            asset.type = NLEMediaAssetType::audio;
            asset.filePath = fixtures.expressionWav(QStringLiteral("role%1").arg(r.hz),
                                                    QStringLiteral("0.4*sin(2*PI*%1*t)").arg(r.hz), 2);
            // 60 frames at 30 frames per second are two seconds, the length of the generated tone.
            asset.durationFrames = 60;
            asset.frameRate = 30;
            p.mediaAssets.append(asset);
            Clip c = clip(QString::fromLatin1(r.id), start, 60, NLEClipType::audio);
            c.name = QString::fromLatin1(r.name);
            c.assetId = asset.id;
            t.primaryStoryline.append(c);
            // The clips start at frames 0, 60, 120 and 180, so the timeline ends at 240, which is
            // eight seconds. "Interview B" begins at frame 180, or six seconds.
            start += 60;
        }
        t.durationFrames = start;
        p.timelines = {t};
        store = makeStore(p);
    }
    // Both callbacks may stay empty for a test that never exports.
    std::unique_ptr<ORYNRoleAssignmentPanel> open(MediaPathChooser chooser = {},
                                                  ORYNRoleAssignmentPanel::StemsWriter writer = {})
    {
        return std::make_unique<ORYNRoleAssignmentPanel>(std::make_unique<RoleAssignmentStore>(*store),
                                                         std::move(chooser), std::move(writer));
    }
    QWidget* row(ORYNRoleAssignmentPanel& panel, const QString& role)
    {
        // Rows dropped by a rebuild stay children of the panel until their deferred deletion runs,
        // and nothing here returns to an event loop between clicks. Without this line the search
        // could find an outdated row. For the same reason a returned row should not be kept across
        // a rebuild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : panel.findChildren<QWidget*>(QStringLiteral("roleGroupRow")))
            if (w->property("role").toString() == role)
                return w;
        return nullptr;
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
};

TEST_F(RoleAssignmentPanel, ShowsTheSixRolesAndDrivesTheStore)
{
    auto panel = open();
    test::renderToGallery(panel.get(), QStringLiteral("role-assignment-mixed"));
    QStringList counts;
    for (const char* role : {"Dialogue", "Music", "Effects", "Narration", "Ambience", "Mixed"}) {
        QWidget* r = row(*panel, QString::fromLatin1(role));
        ASSERT_NE(r, nullptr) << role;
        counts << r->findChild<QLabel*>(QStringLiteral("roleClipCount"))->text();
    }
    // Before auto-assign no clip has a role, so all four count as Mixed.
    EXPECT_EQ(counts, QStringList({"0", "0", "0", "0", "0", "4"}));

    panel->findChild<QPushButton*>(QStringLiteral("rolesAutoAssign"))->click();
    QWidget* music = row(*panel, QStringLiteral("Music"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->findChild<QLabel*>(QStringLiteral("roleClipCount"))->text(), QStringLiteral("1"));
    music->findChild<QCheckBox*>(QStringLiteral("roleEnable"))->click();
    // Groups keep the order of the list above: index 1 is Music and, further down, index 3 is
    // Narration.
    EXPECT_FALSE(panel->roles().roleGroups()[1].isEnabled);
    row(*panel, QStringLiteral("Ambience"))->findChild<QPushButton*>(QStringLiteral("roleSolo"))->click();
    // Solo is read from the editor store's view state, which shows that the button reaches beyond
    // the panel.
    EXPECT_EQ(store->viewState().assignmentMonitoring().soloed, QSet<QString>({"Ambience"}));
    row(*panel, QStringLiteral("Dialogue"))->findChild<QPushButton*>(QStringLiteral("roleExpand"))->click();
    QWidget* dialogue = row(*panel, QStringLiteral("Dialogue"));
    // An expanded row has one reassign button per clip, here one for each interview.
    ASSERT_EQ(dialogue->findChildren<QPushButton*>(QStringLiteral("roleReassign")).size(), 2);
    test::renderToGallery(panel.get(), QStringLiteral("role-assignment-groups"));

    // The last button belongs to the later clip, "Interview B", as the picker's title confirms.
    dialogue->findChildren<QPushButton*>(QStringLiteral("roleReassign")).last()->click();
    QWidget* picker = panel->rolePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("rolePickerTitle"))->text(),
              QStringLiteral("Assign Role to \"Interview B\""));
    test::renderToGallery(panel.get(), QStringLiteral("role-assignment-picker"));
    // If no button carried this text, nothing would be clicked and the checks below would fail.
    for (QPushButton* b : picker->findChildren<QPushButton*>(QStringLiteral("rolePickerRole")))
        if (b->text() == QLatin1String("Narration"))
            b->click();
    // Runs pending events, so that anything the choice has posted is done before the picker is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->rolePicker(), nullptr);
    // Assigning a role is a document edit and can be undone, unlike the custom role list of the
    // roles editor.
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Assign Role"));
    EXPECT_EQ(panel->roles().roleGroups()[3].clips.size(), 1) << "the groups are rebuilt after the choice";
    EXPECT_TRUE(
        row(*panel, QStringLiteral("Dialogue"))->findChildren<QPushButton*>(QStringLiteral("roleReassign")).size() == 1)
        << "the expanded row stays expanded across the rebuild";
}

TEST_F(RoleAssignmentPanel, ExportStemsByRoleWritesOneFilePerHeardRole)
{
    const auto out = makeTempDir();
    // The export runs in the background and its callbacks hold references to these locals, so they
    // must live until the wait below is over.
    JobRegistry jobs{2};
    QString said;
    QFuture<void> running;
    QObject guard;
    auto panel =
        open([&](QWidget*, const QString&, bool folder) { return folder ? out->path() : QString(); },
             [&](const Timeline& regrouped, const QList<AudioStem>& stems, const QString& folder) {
                 StemsExportReport report;
                 report.guard = &guard;
                 // Success and failure write to the same string, so a failed export also ends the
                 // wait and its message appears in the comparison.
                 report.reportDone = [&](const QString& m) { said = m; };
                 report.reportFailures = [&](const QString& m) { said = m; };
                 report.closePanel = [] {};
                 running = StemsExportRun::startWith(*store, jobs, report, regrouped, stems, StemFormat::wav, folder);
             });
    panel->roles().autoAssignRoles();
    auto* option = panel->findChild<QCheckBox*>(QStringLiteral("rolesStemOption"));
    auto* exportButton = panel->findChild<QPushButton*>(QStringLiteral("rolesStemExport"));
    // isHidden reads the widget's own hidden state, so the check does not depend on the panel
    // being on screen.
    EXPECT_TRUE(exportButton->isHidden());
    option->click();
    EXPECT_TRUE(panel->roles().stemExportEnabled());
    EXPECT_FALSE(exportButton->isHidden());
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("rolesStemCaption"))->isHidden());
    test::renderToGallery(panel.get(), QStringLiteral("role-assignment-stems"));
    // Auto-assign has filled Dialogue, Music and Ambience. Switching off Ambience leaves the two
    // stems expected below.
    panel->roles().toggleEnable(QStringLiteral("Ambience"));
    exportButton->click();
    // Both conditions are needed, since the future may finish before the message has been
    // delivered. qWaitFor keeps events running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.isFinished() && !said.isEmpty(); }, 600'000));
    EXPECT_EQ(said, QStringLiteral("Exported 2 stems to %1.").arg(QDir(out->path()).dirName()));
    const QStringList files = QDir(out->path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"Dialogue.wav", "Music.wav"}));
    // Dialogue holds the two interviews: four seconds from the timeline's start.
    const double seconds =
        MediaFixtures::ffprobe(out->filePath(QStringLiteral("Dialogue.wav")), QStringLiteral("format=duration"))
            .toDouble();
    // The stem keeps the gap between the interviews: the second ends at 6 + 2 = 8 seconds, and 7.9
    // leaves a little tolerance. Clips packed together would give only four.
    EXPECT_GT(seconds, 7.9) << "the interviews lie at 0 s and 6 s";
}

} // namespace
} // namespace oryn::test
