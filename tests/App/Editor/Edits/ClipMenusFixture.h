#pragma once

// The project the clip-menu tests choose items on: the edit-actions fixture's
// timeline with real media (moving pictures over pink noise, so every frame and
// every stretch of sound is its own), a sound clip under c and a clip whose file
// is gone, opened in a session as a fresh window shows it.

#include "EditActionsFixture.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Platform/Foundation/FutureThen.h"

#include <QSet>
#include <QString>

#include <optional>

namespace oryn::test {

using namespace Qt::StringLiterals;

class ClipMenusFixture : public SessionHandlerTest {
protected:
    ClipMenusFixture()
    {
        m_movie = fixtures.make(u"clip_menus_sweep_av.mkv"_s, [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=25", "-f", "lavfi", "-i",
                                          "anoisesrc=color=pink:r=48000:a=0.3:seed=7", "-t", "12", "-c:v", "ffv1",
                                          "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ac", "2", out});
        });
        m_missing = dir->filePath(u"gone/missing.mkv"_s);
    }

    /// The fixture's timeline with real media: a, b and c on the storyline, k
    /// connected over b and c, the title t over a, the sound s under c, and x, whose
    /// file is gone, over c; the playhead inside b and k.
    void open(const QSet<QString>& selected)
    {
        Timeline t = EditActionsTest::fixtureTimeline();
        // k plays what b plays 20 frames later: something for a synchronise to line up.
        Clip& k = t.connectedClips[0];
        k.sourceInFrame = 130;
        k.sourceOutFrame = 230;
        Clip s = EditActionsTest::make(u"s"_s, 200, 90, u"A4"_s, 40, NLEClipType::audio);
        s.layerIndex = -1;
        s.parentClipId = u"c"_s;
        s.connectionFrame = 200;
        Clip x = EditActionsTest::make(u"x"_s, 260, 30, u"M1"_s);
        x.layerIndex = 3;
        x.parentClipId = u"c"_s;
        x.connectionFrame = 260;
        // The title says something, so that what is done to it shows.
        t.connectedClips[1].editDetails().titleText = u"Harbour at dawn"_s;
        t.connectedClips << s << x;
        Project p;
        p.id = u"p1"_s;
        p.name = u"P"_s;
        p.timelines = {t};
        for (const char* id : {"A1", "A2", "A3", "A4", "M1"}) {
            MediaAsset a;
            a.id = QString::fromLatin1(id);
            a.name = a.id;
            a.filePath = a.id == u"M1"_s ? m_missing : m_movie;
            a.frameRate = 25;
            a.durationFrames = 300;
            a.width = 160;
            a.height = 90;
            a.hasAudio = true;
            a.audioChannels = 2;
            a.type = a.id == u"A4"_s ? NLEMediaAssetType::audio : NLEMediaAssetType::video;
            p.mediaAssets.append(a);
        }
        store().setProject(p);
        store().setSelectedTimelineID(u"t1"_s);
        session->playbackEngine().configure(25, 300);
        if (m_windowAsOpened)
            session->updateWindowState([this](EditorWindowState& w) { w = *m_windowAsOpened; });
        if (session->playbackEngine().isPlaying())
            session->playbackEngine().pause();
        session->playbackEngine().setLoopEnabled(false);
        session->playbackEngine().setLoopRange(std::nullopt);
        store().clearInPoint();
        store().clearOutPoint();
        store().seek(150);
        store().setSelectedClipIDs(selected);
    }

    /// What a choice started has answered: its work has returned and its results
    /// have landed, a few hand-offs deep, whatever the machine's speed.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            for (JobRegistry* registry :
                 {&jobs, &JobRegistry::shared(), &JobRegistry::media(), &JobRegistry::serial(u"oryn.sceneDetection"_s)})
                registry->waitForIdle();
            session->waitForBackgroundWork();
            // A finished job's result reaches the main thread's queue through the
            // continuation thread: wait for it to have been posted.
            FutureThen::settleContinuations();
            QCoreApplication::processEvents();
            scheduler.advance(50);
        }
        QCoreApplication::processEvents();
    }

    QString m_movie;
    QString m_missing;
    /// The window as the session first showed it, put back by each open().
    std::optional<EditorWindowState> m_windowAsOpened;
};

} // namespace oryn::test
