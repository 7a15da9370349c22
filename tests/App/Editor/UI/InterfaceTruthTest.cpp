// What the editor shows is what happens: muted sound stays silent when played and
// exported, the movie keeps the project's frame rate unless the sheet says
// otherwise, and no figure is shown that nothing measured.

#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/Audio/RoleAssignmentStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/ExportDestination.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Sheets/ExportSheetWindowFixture.h"
#include "Views/Components/ORYNMetricTile.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/ORYNCreatorDashboardSidebarPanel.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/Editor/Browser/ORYNSidebarGroup.h"
#include "Views/Editor/Browser/ORYNSidebarItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace oryn {
namespace {

constexpr double kSilentDB = -70.0;
constexpr double kHeardDB = -20.0;

QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

// ffmpeg's volumedetect over [from, to) seconds of a file's sound: the loudest
// sample in dBFS (−91 for digital silence); NaN when it could not be measured.
double maxVolumeDB(const QString& path, double from, double to)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-hide_banner", "-nostats", "-i", path, "-map", "0:a:0", "-af",
                   QStringLiteral("atrim=start=%1:end=%2,volumedetect").arg(from).arg(to), "-f", "null", "-"});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nan("");
    const auto match = QRegularExpression(QStringLiteral("max_volume:\\s+(-?[0-9.]+|-inf) dB"))
                           .match(QString::fromUtf8(process.readAll()));
    if (!match.hasMatch())
        return std::nan("");
    return match.captured(1) == QLatin1String("-inf") ? -200.0 : match.captured(1).toDouble();
}

// The loudest sample the player's audio renderer gives for [from, to) seconds, in dBFS.
/// The peak in dB of what playback plays between two times: the timeline mix of
/// the player's sound, as its audio thread makes it.
double playedPeakDB(const TimelineSoundSnapshot& sound, double from, double to)
{
    TimelineAudioMix::Input input;
    input.timeline = &sound.timeline;
    input.nested = sound.nested;
    input.assetPaths = sound.assetPaths;
    input.post = &sound.post;
    input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
    auto mix = TimelineAudioMix::make(std::move(input));
    if (!mix)
        return 300.0;
    const qint64 start = qint64(from * TimelineAudioMix::kSampleRate);
    const int count = int((to - from) * TimelineAudioMix::kSampleRate);
    std::vector<float> out(size_t(count) * size_t((*mix)->channelCount()));
    (*mix)->render(start, count, out.data());
    float peak = 0;
    for (float sample : out)
        peak = std::max(peak, std::abs(sample));
    return peak > 0 ? 20.0 * std::log10(double(peak)) : -200.0;
}

class TruthWindowTest : public test::ExportSheetWindowTest {
protected:
    void open(const Project& project, QSize size = QSize(1400, 860))
    {
        openForExport(project, size);
        window->syncNow();
    }

    /// File → Export through the readiness sheet to the destination sheet.
    ORYNExportDestinationSheet* openDestinationSheet()
    {
        if (!commands.call(QStringLiteral("exportProject")))
            return nullptr;
        auto* readiness = shown<ORYNExportReadinessSheet>();
        if (!readiness)
            return nullptr;
        readiness->primaryButton()->click();
        return shown<ORYNExportDestinationSheet>();
    }

    /// From the destination sheet, with the destination named `card`, to a finished movie at `output`.
    void exportWith(const QString& card, const QString& output)
    {
        auto* sheet = shown<ORYNExportDestinationSheet>();
        ASSERT_NE(sheet, nullptr);
        QAbstractButton* button = cardNamed(card);
        ASSERT_NE(button, nullptr);
        button->click();
        QSignalSpy finished(&entry(), &ExportEntryHandler::exportFinished);
        dialogs.saveAnswers = {output};
        sheet->nextButton()->click();
        clock.advance(ExportEntryHandler::kConfirmDelayMs);
        ASSERT_TRUE(finished.wait(kWaitMs));
        ASSERT_FALSE(entry().exportError()) << entry().exportError()->toStdString();
    }

    /// The player's composition once the build for the current state has finished.
    const TimelineSoundSnapshot* playedSound()
    {
        TimelinePlayerCache& cache = session->playerCache();
        if (!QTest::qWaitFor([&] { return !cache.isBuilding() && cache.playerItem(); }, kWaitMs))
            return nullptr;
        const auto* item = dynamic_cast<const TimelineCompositionPlayerItem*>(cache.playerItem().get());
        return item ? item->sound().get() : nullptr;
    }

    /// What the status line says while the session's follow-ups after opening run.
    QStringList statusesWhileIdle()
    {
        QStringList said;
        const QMetaObject::Connection listening =
            QObject::connect(&session->statusBanner(), &WorkspaceStatusBanner::statusChanged, [&] {
                if (const auto& status = session->workspaceStatus())
                    said << status->message;
            });
        clock.advance(EditorSession::kSuggestionDelayMs + EditorSession::kReadinessCheckDelayMs);
        window->syncNow();
        QObject::disconnect(listening);
        return said;
    }

    /// A project of tone clips (a flat picture with a sine each), `seconds` apiece, at `rate`.
    Project toneProject(int clips, int seconds, double rate, const QString& name = QStringLiteral("Harbour"))
    {
        const QStringList colours{QStringLiteral("blue"), QStringLiteral("orange"), QStringLiteral("green")};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = name;
        project.width = 1920;
        project.height = 1080;
        project.frameRate = rate;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = rate;
        qint64 start = 0;
        for (int i = 0; i < clips; ++i) {
            MediaAsset asset;
            asset.id = QStringLiteral("tone%1").arg(i);
            asset.filePath = fixtures.colourToneMp4(colours[i % colours.size()], 330 + 110 * i, seconds + 1);
            asset.name = colours[i % colours.size()];
            asset.durationFrames = qint64((seconds + 1) * rate);
            asset.frameRate = rate;
            project.mediaAssets.append(asset);
            Clip clip;
            clip.id = QStringLiteral("clip%1").arg(i);
            clip.assetId = asset.id;
            clip.name = asset.name;
            clip.timelineStartFrame = start;
            clip.durationFrames = qint64(seconds * rate);
            clip.sourceOutFrame = clip.durationFrames;
            start += clip.durationFrames;
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = start;
        project.timelines = {timeline};
        return project;
    }
};

class InterfaceTruthMute : public TruthWindowTest { };
class InterfaceTruthExportRate : public TruthWindowTest { };
class InterfaceTruthFigures : public TruthWindowTest { };

// Clip 0 is muted, clip 1 has the role "music", clip 2 is plain dialogue; each is 2 s.
TEST_F(InterfaceTruthMute, ClipAndRoleMutesAreSilentInPlaybackAndInTheExportedMovie)
{
    Project project = toneProject(3, 2, 30);
    ClipList& clips = project.timelines[0].primaryStoryline;
    clips[0].editDetails().audio.muted = true;
    clips[1].editDetails().audio.role = QStringLiteral("music");
    open(project);
    session->store().viewState().setAudioRoleMuted({QStringLiteral("music")});

    struct Span {
        const char* what;
        double from, to;
        bool heard;
    };
    const Span spans[] = {
        {"muted clip", 0.2, 1.8, false}, {"clip of a muted role", 2.2, 3.8, false}, {"audible clip", 4.2, 5.8, true}};
    const TimelineSoundSnapshot* played = playedSound();
    ASSERT_NE(played, nullptr);
    for (const Span& s : spans) {
        const double db = playedPeakDB(*played, s.from, s.to);
        if (s.heard)
            EXPECT_GT(db, kHeardDB) << "played " << s.what;
        else
            EXPECT_LT(db, kSilentDB) << "played " << s.what;
    }

    ASSERT_NE(openDestinationSheet(), nullptr);
    const QString output = dir->filePath(QStringLiteral("muted.mp4"));
    exportWith(QStringLiteral("H.264 Web"), output);
    // The movie keeps its sound track, silent where the timeline is.
    EXPECT_EQ(test::MediaFixtures::ffprobe(output, QStringLiteral("stream=codec_name")), QStringLiteral("h264\naac"));
    for (const Span& s : spans) {
        const double db = maxVolumeDB(output, s.from, s.to);
        ASSERT_FALSE(std::isnan(db)) << s.what;
        if (s.heard)
            EXPECT_GT(db, kHeardDB) << "exported " << s.what;
        else
            EXPECT_LT(db, kSilentDB) << "exported " << s.what;
    }

    // Unmuting the role is heard at once, without an edit.
    session->store().viewState().setAudioRoleMuted({});
    played = playedSound();
    ASSERT_NE(played, nullptr);
    EXPECT_GT(playedPeakDB(*played, 2.2, 3.8), kHeardDB);
    EXPECT_LT(playedPeakDB(*played, 0.2, 1.8), kSilentDB);
}

// The role assignment's enable and solo are heard in playback at once and change
// no document: clip 0 is dialogue, clip 1 music, clip 2 a picture with sound.
TEST_F(InterfaceTruthMute, RoleAssignmentEnableAndSoloAreHeardInPlayback)
{
    Project project = toneProject(3, 2, 30);
    ClipList& clips = project.timelines[0].primaryStoryline;
    clips[0].type = NLEClipType::audio;
    clips[0].editDetails().subrole = QStringLiteral("Dialogue");
    clips[1].type = NLEClipType::audio;
    clips[1].editDetails().subrole = QStringLiteral("Music");
    open(project);
    const qint64 mutations = session->store().mutationCount();
    const auto heard = [&](std::initializer_list<bool> expected) {
        const TimelineSoundSnapshot* played = playedSound();
        ASSERT_NE(played, nullptr);
        int i = 0;
        for (const bool on : expected) {
            const double db = playedPeakDB(*played, 2.0 * i + 0.2, 2.0 * i + 1.8);
            if (on)
                EXPECT_GT(db, kHeardDB) << "clip " << i;
            else
                EXPECT_LT(db, -90.0) << "clip " << i;
            ++i;
        }
    };
    {
        RoleAssignmentStore roles(session->store());
        roles.refresh();
        roles.toggleEnable(QStringLiteral("Music"));
        heard({true, false, true});
        roles.toggleEnable(QStringLiteral("Music"));
        roles.soloRole(QStringLiteral("Music"));
        heard({false, true, false});
    }
    // The panel gone, everything is heard again; the document never changed.
    heard({true, true, true});
    EXPECT_EQ(session->store().mutationCount(), mutations);
}

// A 1080p25 project: the sheet opens on the destination that keeps it as it is,
// H.264 Web writes 25 fps, and a destination with a rate of its own says so first.
TEST_F(InterfaceTruthExportRate, KeepsTheProjectRateOrSaysWhyNot)
{
    open(toneProject(1, 4, 25));
    ORYNExportDestinationSheet* sheet = openDestinationSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(entry().selectedExportDestination());
    EXPECT_EQ(entry().selectedExportDestination()->id, QStringLiteral("h264_web"));
    ORYNExportDestinationPicker* picker = sheet->picker();
    EXPECT_TRUE(picker->parameterRows().contains(QStringLiteral("Frame Rate\t25 fps (project)")))
        << picker->parameterRows().join(u'|').toStdString();
    EXPECT_TRUE(picker->frameRateNotice().isEmpty());

    cardNamed(QStringLiteral("YouTube 4K"))->click();
    EXPECT_TRUE(picker->parameterRows().contains(QStringLiteral("Frame Rate\t60 fps")));
    EXPECT_EQ(picker->frameRateNotice(), QStringLiteral("Exports at 60 fps: the project is 25 fps."));
    QApplication::processEvents();
    auto* notice = picker->findChild<QLabel*>(QStringLiteral("frameRateNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(sheet));
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            window.get(), rendersDir() + QStringLiteral("/truth-export-rate-notice@%1x.png").arg(int(dpr)), dpr));

    const QString output = dir->filePath(QStringLiteral("web25.mp4"));
    exportWith(QStringLiteral("H.264 Web"), output);
    EXPECT_EQ(test::MediaFixtures::ffprobe(output, QStringLiteral("stream=r_frame_rate"),
                                           {QStringLiteral("-select_streams"), QStringLiteral("v:0")}),
              QStringLiteral("25/1"));
    EXPECT_EQ(test::MediaFixtures::ffprobe(
                  output, QStringLiteral("stream=nb_read_frames"),
                  {QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-count_frames")}),
              QStringLiteral("100"));
}

TEST(InterfaceTruthExportRatePlan, DestinationsTheSheetOpensOnForAProject)
{
    struct Case {
        qint64 width, height;
        double rate;
        const char* expected;
    };
    for (const Case& c :
         {Case{1920, 1080, 25, "h264_web"}, Case{1920, 1080, 29.97, "h264_web"}, Case{3840, 2160, 60, "youtube4k"},
          Case{1080, 1920, 30, "instagram_reels"}, Case{1280, 720, 30, "twitter_x"}, Case{0, 0, 30, "h264_web"}}) {
        EXPECT_EQ(ExportPlan::closestDestination(c.width, c.height, c.rate).id, QLatin1String(c.expected))
            << c.width << "x" << c.height << "@" << c.rate;
    }
    const ExportDestination web = ExportPlan::closestDestination(1920, 1080, 29.97);
    EXPECT_EQ(ExportPlan::movieFrameDuration(web, 30000.0 / 1001.0), MediaTime(1001, 30000));
    EXPECT_EQ(ExportPlan::frameRateNotice(web, 25), QString());
}

TEST_F(InterfaceTruthFigures, ANewProjectShowsNoMadeUpNumbers)
{
    Project empty = toneProject(0, 1, 30, QStringLiteral("Colour Bars"));
    ProjectCatalogItem other;
    other.id = QUuid::createUuid();
    other.name = QStringLiteral("Harbour Interviews");
    userProjects = {other};
    open(empty);
    const QStringList said = statusesWhileIdle();
    // Nothing on the timeline is nothing to warn about.
    for (const QString& message : said)
        EXPECT_FALSE(message.contains(QStringLiteral("export issue"))) << message.toStdString();

    auto* sidebar = window->findChild<ORYNSidebar*>();
    ASSERT_NE(sidebar, nullptr);
    sidebar->flush();
    ORYNCreatorDashboardSidebarPanel* card = sidebar->creatorPanel();
    // Replaced figures go at the next turn of the event loop.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card->healthPill()->isVisibleTo(card));
    const auto tiles = card->findChildren<ORYNMetricTile*>();
    ASSERT_EQ(tiles.size(), 1); // the clip count only
    // The libraries list the user's projects and the browser's own collections.
    QStringList groups, items;
    for (ORYNSidebarGroup* g : sidebar->groups()) {
        groups << g->title();
        for (ORYNSidebarItem* row : g->rows())
            items << row->name();
    }
    EXPECT_EQ(groups, (QStringList{"Projects", "Smart Collections"}));
    EXPECT_TRUE(items.contains(QStringLiteral("Harbour Interviews")));
    for (const char* sample : {"Summer Vlog", "Travel 2025", "Rally Racing"})
        EXPECT_FALSE(items.contains(QLatin1String(sample))) << sample;
    ORYNSidebarItem* project = sidebar->groups().first()->rows().first();
    QTest::mouseClick(project, Qt::LeftButton, {}, project->rect().center());
    EXPECT_EQ(openedProjects, QList<QUuid>{other.id});
    // Badges count what the project holds, or are not shown.
    for (ORYNSidebarSection section : allCases<ORYNSidebarSection>())
        EXPECT_EQ(sidebar->badgeCount(section), std::nullopt) << rawValue(section).toStdString();
    QApplication::processEvents();
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            window.get(), rendersDir() + QStringLiteral("/truth-new-project@%1x.png").arg(int(dpr)), dpr));
}

TEST_F(InterfaceTruthFigures, ColourBarsAreNotCalledSportsAndScoresComeWithClips)
{
    open(toneProject(2, 3, 30, QStringLiteral("Colour Bars")));
    // Nothing looked at the pictures: a 6 s timeline is no reason to call it sport.
    for (const QString& message : statusesWhileIdle())
        EXPECT_FALSE(message.contains(QStringLiteral("Suggested content type"))) << message.toStdString();

    auto* sidebar = window->findChild<ORYNSidebar*>();
    ASSERT_NE(sidebar, nullptr);
    sidebar->flush();
    ORYNCreatorDashboardSidebarPanel* card = sidebar->creatorPanel();
    // Replaced figures go at the next turn of the event loop.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card->healthPill()->isVisibleTo(card));
    const auto tiles = card->findChildren<ORYNMetricTile*>();
    EXPECT_EQ(tiles.size(), 2);
    // No earlier score was kept, so no tile claims a change.
    for (const ORYNMetricTile* tile : tiles)
        EXPECT_TRUE(tile->trendText().isEmpty()) << tile->trendText().toStdString();
    EXPECT_EQ(sidebar->badgeCount(ORYNSidebarSection::libraries), 2);
    EXPECT_EQ(sidebar->badgeCount(ORYNSidebarSection::titles), std::nullopt);
}

} // namespace
} // namespace oryn
