#pragma once

#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"

#include <QCoreApplication>
#include <QWidget>

namespace oryn::test {

/// A project with four media assets on a timeline of three clips, markers and a
/// caption, for the clip metadata panels.
class ClipMetadataPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        package = m_dir->path() + QStringLiteral("/Film.oryn");
        QDir().mkpath(package);
        Project p = project({timeline(QStringLiteral("T1"), {})});
        const struct {
            const char* id;
            const char* name;
            qint64 frames;
            AssetRangeRating rating;
        } media[] = {{"M1", "Interview_A", 3600, AssetRangeRating::favorite},
                     {"M2", "City Skyline", 900, AssetRangeRating::unrated},
                     {"M3", "Office b-roll", 450, AssetRangeRating::rejected},
                     {"M4", "Product close-up", 300, AssetRangeRating::unrated}};
        for (const auto& m : media) {
            MediaAsset a;
            a.id = QString::fromLatin1(m.id);
            a.name = QString::fromLatin1(m.name);
            a.filePath = QStringLiteral("/media/") + a.name + QStringLiteral(".mov");
            a.durationFrames = m.frames;
            a.assetRating = m.rating;
            a.height = 1080;
            a.frameRate = 23.976;
            a.assetKeywords = {QStringLiteral("Interview")};
            p.mediaAssets.append(a);
        }
        Timeline& t = p.timelines[0];
        const struct {
            const char* id;
            const char* name;
            const char* asset;
            const char* role;
            qint64 start, length;
        } clips[] = {{"c1", "Interview_A", "M1", "Dialogue", 0, 120},
                     {"c2", "City Skyline", "M2", "Effects", 120, 90},
                     {"c3", "Office b-roll", "M3", "Music", 210, 60}};
        for (const auto& c : clips) {
            Clip placed = clip(QString::fromLatin1(c.id), c.start, c.length);
            placed.name = QString::fromLatin1(c.name);
            placed.assetId = QString::fromLatin1(c.asset);
            placed.editDetails().audio.role = QString::fromLatin1(c.role);
            placed.editDetails().keywords = QList<QString>{QStringLiteral("Wide"), QStringLiteral("Handheld")};
            t.primaryStoryline.append(placed);
        }
        Clip caption = connected(QStringLiteral("cap"), 10, 60, QStringLiteral("c1"), 3);
        caption.type = NLEClipType::title;
        caption.editDetails().semanticRole = QStringLiteral("caption");
        t.connectedClips.append(caption);
        Marker marker;
        marker.id = QStringLiteral("mk1");
        marker.frame = 150;
        marker.name = QStringLiteral("Check the skyline exposure");
        marker.note = QStringLiteral("Sky clips at the top");
        marker.kind = MarkerKind::todoIncomplete;
        Marker chapter = marker;
        chapter.id = QStringLiteral("mk2");
        chapter.frame = 0;
        chapter.name = QStringLiteral("Opening");
        chapter.note.reset();
        chapter.kind = MarkerKind::chapter;
        t.markers = {chapter, marker};
        t.durationFrames = 270;
        store = makeStore(p);
    }
    void settleEvents()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template <class T>
    T* child(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    qsizetype count(QWidget* root, const char* name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return root->findChildren<QWidget*>(QString::fromLatin1(name)).size();
    }

    QString package;
    std::unique_ptr<EditorStore> store;
    JobRegistry jobs{2};
};

} // namespace oryn::test
