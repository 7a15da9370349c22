/*
 * Checks that exporting separated stems places clips only when the file of each given stem exists.
 * One stem with a real file is exported beside one whose path is bad, then alone.
 */
#include "Actions/Handlers/RepairPanelCallbacks.h"
#include "Actions/PanelHandlerFixture.h"
#include "Core/Store/Audio/StemSepAudioStem.h"

#include <QFile>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class InsertHandlersStems : public PanelHandlerTest { };

TEST_F(InsertHandlersStems, StemsWhoseFilesAreMissingPlaceNothing)
{
    open(timeline(u"T"_s, {clip(u"c1"_s, 0, 30)}));
    const auto dir = makeTempDir();
    const QString written = dir->path() + u"/vocals.caf"_s;
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four bytes are enough, because the stem is placed on the strength of the file being there,
    // not of decodable audio.
    file.write("caff");
    file.close();
    StemSepAudioStem vocals;
    vocals.type = StemSepType::vocals;
    vocals.filePath = written;
    StemSepAudioStem drums;
    drums.type = StemSepType::drums;
    // Three ways to have no file: an empty path, a path nobody wrote, and a path that exists but
    // is a directory.
    for (const QString& missing : QStringList{QString(), dir->path() + u"/never-written.caf"_s, dir->path()}) {
        drums.filePath = missing;
        statuses.clear();
        // The good vocals stem is held back as well: one missing file stops the whole export, so
        // no partial set, asset or undo step is left behind.
        RepairPanelCallbacks::exportStems(context(u"c1"_s), {vocals, drums});
        EXPECT_TRUE(now().connectedClips.isEmpty()) << missing.toStdString();
        EXPECT_TRUE(store->mediaAssets().isEmpty());
        EXPECT_EQ(steps(), 0);
        EXPECT_EQ(statuses,
                  (QList<std::pair<QString, WorkspaceActionTone>>{
                      {u"No audio was produced for 'Drums / Percussion Stem'."_s, WorkspaceActionTone::warning}}));
    }
    RepairPanelCallbacks::exportStems(context(u"c1"_s), {vocals});
    EXPECT_EQ(now().connectedClips.size(), 1) << "a stem that was written is placed";
}

} // namespace
} // namespace oryn::test
