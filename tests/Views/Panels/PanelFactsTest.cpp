// Small facts the panels show, each read from a project made of media generated
// here (a 25 fps picture with a mono tone, imported as the editor imports) and
// compared with what the file and the project really hold: sound tracks, recent
// imports, seconds and timecode at the timeline's rate, the sound's channels,
// role and outline. Every panel is the real one on the offscreen platform.

#include "AI/Search/SmartCollectionsStore.h"
#include "Core/Learning/LearningModule.h"
#include "Core/Store/Captions/TimecodeStore.h"
#include "Core/Store/ClipMetadata/IndexPanelStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/Palette/CommandPaletteCatalogue.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/Subclips/SubclipStore.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Export/ProxyGenerator.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Media/Management/MediaConsolidatorStore.h"
#include "Media/MediaImportRules.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Inspector/ORYNAudioInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineModeStrip.h"
#include "Views/Panels/AI/SmartCollections/ORYNSmartCollectionsPanel.h"
#include "Views/Panels/Captions/Timecode/ORYNTimecodePanel.h"
#include "Views/Panels/Media/Consolidator/ORYNMediaConsolidatorPanel.h"
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"
#include "Views/Panels/Organization/IndexPanel/ORYNIndexPanel.h"
#include "Views/Panels/Organization/ProjectInfo/ORYNProjectInfoPanel.h"
#include "Views/Panels/Organization/Subclip/ORYNSubclipPanel.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace oryn {
namespace {

using namespace test;

// A wait only a fault runs out of.
constexpr int kPatienceMs = 600'000;

class PanelFacts : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        movie = fixtures.make(QStringLiteral("facts_25fps_mono_tone_v1.mp4"), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f",      "lavfi",     "-i",        "testsrc=s=160x90:r=25:d=2",
                 "-f",      "lavfi",     "-i",        "sine=frequency=440:sample_rate=48000:duration=2",
                 "-ac",     "1",         "-c:v",      "libx264",
                 "-preset", "ultrafast", "-pix_fmt",  "yuv420p",
                 "-c:a",    "aac",       "-shortest", out});
        });
        ASSERT_FALSE(movie.isEmpty());
        // Imported as the editor imports: probed, then made an asset.
        const MediaProbe::Result probe = MediaProbe::probeNow(QUrl::fromLocalFile(movie));
        ASSERT_TRUE(probe.has_value());
        asset = MediaImportRules::assetFor(movie, *probe);
        asset.id = QStringLiteral("M");
        // Placed as the libraries place a movie: in the storyline, role "video".
        Clip placed = clip(QStringLiteral("c"), 0, asset.durationFrames);
        placed.assetId = asset.id;
        placed.editDetails().semanticRole = QStringLiteral("video");
        Timeline t = timeline(QStringLiteral("Main"), {placed});
        t.frameRate = 25;
        // Twelve seconds long, as the timeline counts them.
        t.durationFrames = 300;
        Project p = project({t});
        p.mediaAssets = {asset};
        store = makeStore(p);
    }

    /// ffprobe's count of the file's sound channels.
    int channels() const
    {
        return MediaFixtures::ffprobe(movie, QStringLiteral("stream=channels"), {"-select_streams", "a:0"}).toInt();
    }

    QString projectInfoAudioTracks()
    {
        ORYNProjectInfoPanel panel(*store, std::make_unique<ProjectInfoStore>(QString(), &jobs), {});
        while (panel.infoStore().isMeasuring()) {
            QEventLoop loop;
            QObject::connect(&panel.infoStore(), &ProjectInfoStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        for (const auto& [label, value] : panel.statTexts())
            if (label == QStringLiteral("Audio Tracks"))
                return value;
        return {};
    }

    QString recentThisWeek()
    {
        ORYNSmartCollectionsPanel panel(*store, {}, m_defaults.get());
        const auto summary = [&] {
            panel.syncNow();
            for (const SmartCollection& c : panel.collectionsStore().collections())
                if (c.name == QStringLiteral("Recent (This Week)"))
                    return ORYNSmartCollectionsPanel::summary(c);
            return QString();
        };
        const QString expected = QStringLiteral("1 rule \u00b7 1 clip");
        // The count arrives from the search worker.
        return QTest::qWaitFor([&] { return summary() == expected; }, kPatienceMs) ? expected : summary();
    }

    QString subclipDuration()
    {
        ORYNSubclipPanel panel(*store, std::make_unique<SubclipStore>(QString()), {});
        panel.syncNow();
        auto* line = panel.findChild<QLabel*>(QStringLiteral("subclipDuration"));
        return line ? line->text() : QString();
    }

    QString timecodeAtTwelveSeconds()
    {
        store->seek(12 * 25);
        ORYNTimecodePanel panel(store.get(), {}, {});
        panel.syncNow();
        auto* header = panel.findChild<QLabel*>(QStringLiteral("headerTimecode"));
        return header ? header->text() : QString();
    }

    /// A picture stream's counted frames and rate, as ffprobe reads them.
    static QString framesAndRate(const QString& path)
    {
        const QStringList video{"-select_streams", "v:0"};
        return MediaFixtures::ffprobe(path, QStringLiteral("stream=nb_read_frames"),
                                      QStringList{"-count_frames"} + video)
            + QStringLiteral(" frames at ")
            + MediaFixtures::ffprobe(path, QStringLiteral("stream=r_frame_rate"), video);
    }
    QString proxyFramesAndRate()
    {
        ProxyGenerator generator(m_dir->path() + QStringLiteral("/Proxies"), &jobs);
        const std::optional<QString> proxy = generator.generate(asset, {}).result();
        return proxy ? framesAndRate(*proxy) : QStringLiteral("no proxy");
    }

    /// The palette rows that show the key which opens the palette.
    static QString rowsClaimingThePalettesKey()
    {
        QStringList titles;
        for (const CommandPaletteItem& item : CommandPaletteCatalogue::allItems({}))
            if (item.shortcut == QStringLiteral("⌘K"))
                titles << item.title;
        return titles.join(u", ");
    }

    /// How many buttons of the timeline's AI tab assistive tools can name, of how many.
    static QString namedAITabButtons()
    {
        ORYNTimelineModeStrip strip(ORYNTimelineModeTab::ai, true, {});
        qsizetype named = 0;
        const QList<QAbstractButton*> buttons = strip.findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons)
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                a && !a->text(QAccessible::Name).trimmed().isEmpty())
                ++named;
        return QStringLiteral("%1 of %2").arg(named).arg(buttons.size());
    }

    /// The audio tab of the real inspector over the selected movie clip.
    ORYNAudioInspector* audioTab()
    {
        if (!inspector) {
            flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
            inspector =
                std::make_unique<ORYNInspectorPanel>(*store, Binding<ORYNInspectorTab>::to(tab), clock, flags.get());
            inspector->resize(300, 1400);
            inspector->show();
            store->setSelectedClipIDs({QStringLiteral("c")});
            inspector->syncNow();
        }
        return inspector->audioInspector();
    }
    QString audioFace(const QString& name)
    {
        ORYNAudioInspector* audio = audioTab();
        QAbstractButton* b = audio ? audio->button(name) : nullptr;
        return b ? b->text() : QString();
    }
    /// The audio tab's verdict on the tone and the noise removal it recommends.
    QString toneVerdict()
    {
        audioTab();
        const bool measured = QTest::qWaitFor(
            [&] {
                inspector->syncNow();
                return inspector->audioAnalysis().analysis(QStringLiteral("c")).has_value();
            },
            kPatienceMs);
        if (!measured)
            return QStringLiteral("not measured");
        const ClipAudioAnalysis a = *inspector->audioAnalysis().analysis(QStringLiteral("c"));
        return (a.label.startsWith(QStringLiteral("Noisy")) ? QStringLiteral("noisy") : QStringLiteral("not noisy"))
            + QStringLiteral(", noise removal %1").arg(a.recNoiseRemoval);
    }
    QString waveformShown()
    {
        const bool shown = QTest::qWaitFor(
            [&] {
                inspector->syncNow();
                ORYNAudioInspector* audio = audioTab();
                return audio && audio->sectionTitles().contains(QStringLiteral("WAVEFORM"));
            },
            kPatienceMs);
        return shown ? QStringLiteral("outline") : QStringLiteral("empty");
    }

    /// The index over the movie's clip with its sound's role set to dialogue: the
    /// role filter's choices and every label that names a role.
    QString indexRoleNames()
    {
        Project p = *store->project();
        p.timelines.first().primaryStoryline.first().editDetails().audio.role = QStringLiteral("dialogue");
        auto withRole = makeStore(p);
        ORYNIndexPanel panel(std::make_unique<IndexPanelStore>(withRole.get()));
        panel.syncNow();
        QStringList shown;
        if (auto* filter = panel.findChild<QComboBox*>(QStringLiteral("indexRole")))
            for (int i = 0; i < filter->count(); ++i)
                shown << filter->itemText(i);
        // The clip's line and the roles tab's line (each tab is built, shown or not).
        for (const QLabel* label : panel.findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("ialogue"), Qt::CaseInsensitive))
                shown << label->text();
        return shown.join(u", ");
    }

    /// The consolidator's line for the movie (a file of some kilobytes) and its total.
    QString consolidatorSizes()
    {
        ORYNMediaConsolidatorPanel panel(*store, jobs);
        if (!QTest::qWaitFor([&] { return !panel.consolidator().isScanning(); }, kPatienceMs))
            return QStringLiteral("still scanning");
        panel.syncNow();
        auto* line = panel.findChild<QLabel*>(QStringLiteral("fileSize"));
        auto* total = panel.findChild<QLabel*>(QStringLiteral("consolidatorTotal"));
        return (line ? line->text() : QString()) + QStringLiteral(", ") + (total ? total->text() : QString());
    }
    /// The movie's size in whole kilobytes, as a file manager writes it.
    QString movieKilobytes() const
    {
        const qint64 bytes = QFileInfo(movie).size();
        return bytes < 999'500 ? QStringLiteral("%1 KB").arg((bytes + 500) / 1000) : QStringLiteral("not under 1 MB");
    }

    /// Batch Rename over the project's movie and two more assets, with one clip
    /// selected on the timeline: its header's count, then how many Rename renamed.
    std::pair<QString, QString> batchRenameCountAndRenamed()
    {
        QList<MediaAsset> assets = store->mediaAssets();
        for (const char* id : {"M2", "M3"}) {
            MediaAsset more = asset;
            more.id = QString::fromLatin1(id);
            assets.append(more);
        }
        store->setSelectedClipIDs({QStringLiteral("c")});
        qsizetype renamed = -1;
        ORYNBatchRenameSheet sheet(
            assets, [&](const QList<std::pair<QString, QString>>& names) { renamed = names.size(); }, {});
        BatchRenameSettings numbered;
        numbered.pattern = QStringLiteral("Take {index}");
        sheet.setSettings(numbered);
        sheet.syncNow();
        auto* count = sheet.findChild<QLabel*>(QStringLiteral("renameAssetCount"));
        if (auto* rename = sheet.findChild<QPushButton*>(QStringLiteral("renameConfirm")))
            rename->click();
        return {count ? count->text() : QString(), QStringLiteral("%1 media assets").arg(renamed)};
    }

    QString movie;
    MediaAsset asset;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
    FakeScheduler clock;
    ORYNInspectorTab tab = ORYNInspectorTab::audio;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNInspectorPanel> inspector;
};

TEST_F(PanelFacts, EachFactIsReadFromTheProjectAndItsMedia)
{
    ASSERT_EQ(channels(), 1);
    ASSERT_TRUE(asset.hasAudio.value_or(false));
    struct Case {
        const char* fact;
        std::function<QString()> shown;
        std::function<QString()> truth;
    };
    const Case cases[] = {
        // One lane, and its movie carries sound: one audio track.
        {"project info counts the storyline's sound as a track", [&] { return projectInfoAudioTracks(); },
         [] { return QStringLiteral("1"); }},
        // Made and imported just now.
        {"a file imported now is recent", [&] { return recentThisWeek(); },
         [] { return QStringLiteral("1 rule \u00b7 1 clip"); }},
        // No clip selected: the marks 0…300 count the 25 fps timeline's frames.
        {"subclip seconds at the timeline's rate", [&] { return subclipDuration(); },
         [] { return QStringLiteral("Duration: 300 frames (%1s)").arg(300.0 / 25.0, 0, 'f', 2); }},
        {"burn-in preview shows the playhead", [&] { return timecodeAtTwelveSeconds(); },
         [] { return QStringLiteral("00:00:12:00"); }},
        {"a proxy keeps every frame at the source's rate", [&] { return proxyFramesAndRate(); },
         [&] { return framesAndRate(movie); }},
        {"no palette row claims the palette's own key", [] { return rowsClaimingThePalettesKey(); },
         [] { return QString(); }},
        {"every button of the timeline's AI tab has a name", [] { return namedAITabButtons(); },
         [] {
             const ORYNTimelineModeStrip strip(ORYNTimelineModeTab::ai, true, {});
             const qsizetype all = strip.findChildren<QAbstractButton*>().size();
             return all > 0 ? QStringLiteral("%1 of %1").arg(all) : QStringLiteral("no buttons");
         }},
        {"audio tab channels from the file", [&] { return audioFace(QStringLiteral("Channel")); },
         [&] { return channels() == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"); }},
        {"audio tab role of a movie's sound", [&] { return audioFace(QStringLiteral("Role")); },
         [] { return QStringLiteral("Unassigned"); }},
        {"a clean tone is not called noisy", [&] { return toneVerdict(); },
         [] { return QStringLiteral("not noisy, noise removal 0"); }},
        {"audio tab draws the file's outline", [&] { return waveformShown(); },
         [] { return QStringLiteral("outline"); }},
        // The sound's role by the name the editor gives it everywhere, not its key.
        {"the index names a role as the editor does", [&] { return indexRoleNames(); },
         [] { return QStringLiteral("All, Dialogue, Dialogue, Dialogue"); }},
        {"the consolidator writes a small file's size in kilobytes", [&] { return consolidatorSizes(); },
         [&]() -> QString {
             return movieKilobytes() + QStringLiteral(", ") + movieKilobytes() + QStringLiteral(" total");
         }},
        // It names what it counts, and Rename renames just as many.
        {"batch rename's header counts the media Rename renames", [&] { return batchRenameCountAndRenamed().first; },
         [&] { return batchRenameCountAndRenamed().second; }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(), c.truth()) << c.fact;
}

} // namespace
} // namespace oryn
