/*
 * Checks the property rows, copied text and notes shown for the selected clip. The clip's own
 * times come from the timeline, the rest from a background read of its media file, so a test
 * selects a clip, lets the load settle and then looks up rows by label. Expected file values come
 * from ffprobe or from the options the file was made with. Notes belong to the media asset and are
 * saved with the project.
 */
#include "Core/Store/ClipMetadata/ClipInfoStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"

#include <QEventLoop>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// The fallback text differs from "—", the value of a row that has nothing to show, so a missing
// row cannot pass for an empty one.
QString valueOf(const QList<ClipProperty>& rows, const char* label)
{
    for (const ClipProperty& row : rows)
        if (row.label == QLatin1String(label))
            return row.value;
    return QStringLiteral("(no row)");
}

void settle(ClipInfoStore& info)
{
    // The state is checked before waiting, since with nothing loading no signal might come to end
    // the loop. It is checked again afterwards because a change need not mean that loading is
    // over. Making the loop the receiver drops the connection at the end of each round.
    while (info.isLoading()) {
        QEventLoop loop;
        QObject::connect(&info, &ClipInfoStore::changed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

class ClipInfo : public StoreTest {
protected:
    QString taggedMovie()
    {
        // Each option backs an expected row: 16-bit PCM gives the bit depth, "-ac 2" turns the
        // mono tone into two channels, and the tags fill date, camera, reel, scene and take.
        return fixtures.make(QStringLiteral("clipinfo_tagged_v1.mkv"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",        "lavfi",
                                          "-i",        "testsrc=s=320x240:r=25:d=2",
                                          "-f",        "lavfi",
                                          "-i",        "sine=f=440:r=48000:d=2",
                                          "-ac",       "2",
                                          "-c:v",      "libx264",
                                          "-pix_fmt",  "yuv420p",
                                          "-c:a",      "pcm_s16le",
                                          "-metadata", "creation_time=2024-05-06T07:08:09Z",
                                          "-metadata", "make=Canon",
                                          "-metadata", "model=EOS R5",
                                          "-metadata", "reel_name=A001",
                                          "-metadata", "scene=12",
                                          "-metadata", "take=3",
                                          out});
        });
    }
    std::unique_ptr<EditorStore> storeWith(const QString& path)
    {
        // Clip "c" covers timeline frames 30 to 80. Only it points at the media asset; "first" has
        // none, which the notes test relies on.
        Clip c = clip(QStringLiteral("c"), 30, 50);
        c.name = QStringLiteral("Opening");
        c.assetId = QStringLiteral("M1");
        c.sourceInFrame = 12;
        Project p = project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("first"), 0, 30), c})});
        MediaAsset media;
        media.id = QStringLiteral("M1");
        media.filePath = path;
        media.assetNotes = QStringLiteral("Earlier note");
        p.mediaAssets = {media};
        return makeStore(p);
    }
    MediaFixtures fixtures{fixtureCacheDir()};
    JobRegistry jobs{1};
};

TEST_F(ClipInfo, ShowsTheSelectedClipsFileAsFfprobeReadsIt)
{
    const QString path = taggedMovie();
    ASSERT_FALSE(path.isEmpty());
    auto store = storeWith(path);
    // Declared after the editor store it refers to, so it is destroyed before it.
    ClipInfoStore info(*store, &jobs);
    EXPECT_EQ(info.clipName(), QString()) << "nothing selected";
    store->setSelectedClipIDs({QStringLiteral("c")});
    settle(info);
    const QList<ClipProperty> rows = info.properties();
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(valueOf(rows, "Clip Name"), "Opening");
    // Times count at the timeline's 30 fps, not the file's 25: 50 frames are 1 s and 20 frames,
    // the start at frame 30 is 1 s, and the end at frame 80 is 2 s and 20 frames.
    EXPECT_EQ(valueOf(rows, "Duration"), "00:00:01:20");
    EXPECT_EQ(valueOf(rows, "Start TC"), "00:00:01:00");
    EXPECT_EQ(valueOf(rows, "End TC"), "00:00:02:20");
    EXPECT_EQ(valueOf(rows, "Media Start"), "00:00:00:12");
    const auto probe = [&](const char* entries) { return MediaFixtures::ffprobe(path, QString::fromLatin1(entries)); };
    // FFmpeg reads Matroska and WebM with one demuxer ("Matroska / WebM"): the row
    // names the one the file is.
    ASSERT_EQ(probe("format=format_long_name"), "Matroska / WebM");
    EXPECT_EQ(valueOf(rows, "Format"), "Matroska");
    EXPECT_EQ(valueOf(rows, "Video Codec"),
              MediaFixtures::ffprobe(path, "stream=codec_long_name", {"-select_streams", "v:0"}));
    EXPECT_EQ(valueOf(rows, "Audio Format"),
              MediaFixtures::ffprobe(path, "stream=codec_long_name", {"-select_streams", "a:0"}));
    EXPECT_EQ(valueOf(rows, "Frame Size"), "320 × 240");
    EXPECT_EQ(valueOf(rows, "Frame Rate"), "25 fps");
    EXPECT_EQ(valueOf(rows, "Field Order"), "Progressive");
    EXPECT_EQ(valueOf(rows, "Alpha"), "No");
    // The video stream comes first in the file, so the last line is the audio stream's rate.
    EXPECT_EQ(valueOf(rows, "Sample Rate"), probe("stream=sample_rate").split(u'\n').last() + " Hz");
    EXPECT_EQ(valueOf(rows, "Bit Depth"), "16-bit");
    EXPECT_EQ(valueOf(rows, "Channels"), "2");
    EXPECT_NE(valueOf(rows, "File Size"), "—");
    EXPECT_EQ(valueOf(rows, "Date Created"), "2024-05-06 07:08:09 UTC");
    // Make and model are separate tags joined into one row.
    EXPECT_EQ(valueOf(rows, "Camera"), "Canon EOS R5");
    EXPECT_EQ(valueOf(rows, "Reel"), "A001");
    EXPECT_EQ(valueOf(rows, "Scene"), "12");
    EXPECT_EQ(valueOf(rows, "Take"), "3");
    EXPECT_EQ(valueOf(rows, "Color Space"), "—") << "the file leaves it unspecified";
}

// The container is the one the file is, not the name of the demuxer FFmpeg reads a
// family with ("QuickTime / MOV" for MP4, 3GPP and M4A alike, "Matroska / WebM"):
// one generated file of each kind, its brand as ffprobe reads it.
TEST_F(ClipInfo, NamesTheContainerTheFileIs)
{
    struct Case {
        const char* file;
        QStringList muxing;
        const char* brand; ///< ffprobe's major_brand; "" for a container without one
        const char* shown;
    };
    const QStringList picture{"-f",   "lavfi",   "-i",       "testsrc=s=64x48:r=25:d=0.4",
                              "-c:v", "libx264", "-pix_fmt", "yuv420p"};
    // Sound only: the M4A case must have no picture.
    const QStringList tone{"-f", "lavfi", "-i", "sine=f=440:r=48000:d=0.4", "-c:a", "aac"};
    const Case cases[] = {
        {"container_v1.mp4", picture + QStringList{"-f", "mp4"}, "isom", "MPEG-4"},
        {"container_v1.mov", picture + QStringList{"-f", "mov"}, "qt", "QuickTime"},
        {"container_v1.3gp", picture + QStringList{"-f", "3gp"}, "3gp6", "3GPP"},
        {"container_v1.m4a", tone + QStringList{"-f", "ipod"}, "M4A", "MPEG-4 Audio"},
        {"container_v1.mkv", picture + QStringList{"-f", "matroska"}, "", "Matroska"},
        {"container_v1.webm",
         QStringList{"-f", "lavfi", "-i", "testsrc=s=64x48:r=25:d=0.4", "-c:v", "libvpx-vp9", "-f", "webm"}, "",
         "WebM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = fixtures.make(QString::fromLatin1(c.file), [&](const QString& out) {
            return MediaFixtures::ffmpeg(c.muxing + QStringList{out});
        });
        ASSERT_FALSE(path.isEmpty());
        // Shows first that the muxer wrote the brand this case is about, so a wrong name further
        // down is the store's. Brands are padded to four characters ("qt" has two spaces after
        // it), hence the trim.
        EXPECT_EQ(MediaFixtures::ffprobe(path, QStringLiteral("format_tags=major_brand")).trimmed(),
                  QString::fromLatin1(c.brand));
        // A new project and store for each file, so no value of the previous container can linger.
        auto store = storeWith(path);
        ClipInfoStore info(*store, &jobs);
        store->setSelectedClipIDs({QStringLiteral("c")});
        settle(info);
        EXPECT_EQ(valueOf(info.properties(), "Format"), QString::fromLatin1(c.shown));
    }
}

TEST_F(ClipInfo, CopiesTheListedRowsAndFiltersByCategory)
{
    // The path leads nowhere on purpose: rows and categories must be there even without a readable
    // file.
    auto store = storeWith(QStringLiteral("/nonexistent/file.mov"));
    ClipInfoStore info(*store, &jobs);
    struct Case {
        const char* category;
        qsizetype rows;
        // Nothing is selected yet, so values are "—" while the rows remain. Video, Audio and
        // Metadata cover 17 of the 22 rows. "media" is no category and gives no rows, and its
        // empty text still splits into one empty part, so first() has something to return.
        const char* first;
    } cases[] = {{"All", 22, "Clip Name: —"},
                 {"Video", 7, "Format: —"},
                 {"Audio", 4, "Audio Format: —"},
                 {"Metadata", 6, "File Size: —"},
                 {"media", 0, ""}};
    for (const Case& c : cases) {
        info.setSelectedCategory(QString::fromLatin1(c.category));
        const QString text = info.copyText();
        EXPECT_EQ(info.filteredProperties().size(), c.rows) << c.category;
        EXPECT_EQ(text.split(u'\n').first(), QString::fromUtf8(c.first)) << c.category;
        EXPECT_FALSE(text.endsWith(u'\n'));
        EXPECT_EQ(info.status(), QStringLiteral("Copied %1 properties").arg(c.rows));
    }
    // The loop ended on "media", which would leave the copied text empty.
    info.setSelectedCategory(QStringLiteral("All"));
    store->setSelectedClipIDs({QStringLiteral("c")});
    settle(info);
    EXPECT_TRUE(info.status().contains(QStringLiteral("could not be read"))) << info.status().toStdString();
    EXPECT_EQ(valueOf(info.properties(), "Format"), "—") << "a missing file gives no values";
    // Name and times come from the timeline, so they are filled in although the file could not be
    // read.
    EXPECT_TRUE(info.copyText().startsWith(QStringLiteral("Clip Name: Opening\nDuration: 00:00:01:20")));
}

TEST_F(ClipInfo, NotesAreTheAssetsAndSaveWithTheProject)
{
    auto store = storeWith(QStringLiteral("/nonexistent/file.mov"));
    ClipInfoStore info(*store, &jobs);
    store->setSelectedClipIDs({QStringLiteral("c")});
    // No settling is needed: notes come from the asset, not from the file being read.
    EXPECT_EQ(info.notes(), "Earlier note");
    info.setNotes(QStringLiteral("Use the second half"));
    // Taken after setNotes, so the single change counted below belongs to saveNotes.
    const qint64 count = store->mutationCount();
    info.saveNotes();
    EXPECT_EQ(info.status(), "Notes saved");
    EXPECT_EQ(store->mutationCount(), count + 1);
    EXPECT_EQ(store->mediaAssets()[0].assetNotes, QStringLiteral("Use the second half"));
    Project reopened;
    ASSERT_TRUE(fromJson(toJson(*store->project()), reopened));
    EXPECT_EQ(reopened.mediaAssets[0].assetNotes, QStringLiteral("Use the second half"));

    // This clip has no asset id.
    store->setSelectedClipIDs({QStringLiteral("first")});
    info.setNotes(QStringLiteral("x"));
    info.saveNotes();
    EXPECT_NE(info.status(), "Notes saved") << "a clip without media has nowhere to keep notes";
}

} // namespace
} // namespace oryn
