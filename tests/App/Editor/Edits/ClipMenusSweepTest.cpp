// Every item the user can choose from a clip's context menu, and every menu-bar
// item the timeline's edit handlers carry out, chosen on a timeline of generated
// media: it makes one named step that changes the document, or records nothing
// and says why (or opens the sheet that asks for its value); a status that says
// it did something is backed by a step; an item whose title names an organising
// edit (nesting, storylines, labels, roles, keywords, locks, blades) keeps the
// programme's picture as it was. The items come from the menus themselves.

#include "EditActionsFixture.h"

#include "App/Menus/MenuModel.h"
#include "Core/Models/Workspace/WorkspaceActionTone.h"
#include "Core/Store/AttributeClipboard.h"
#include "TimelineCanvas/ClipContextMenu.h"
#include "Views/Panels/Sweep/NothingChangedReason.h"
#include "support/ImageCompare.h"
#include "support/TimelinePictures.h"

#include <QRegularExpression>

#include <iostream>

namespace oryn::test {
namespace {

using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

/// Frames looked at (25 fps): inside a, the title over a, either side of the cut
/// from a to b, inside b under k, and inside c under k.
constexpr qint64 kFrames[] = {10, 40, 98, 102, 170, 240};
constexpr QSize kPictureSize(160, 90);
/// A picture differs when at least this many of its pixels do.
constexpr qint64 kChangedPixels = 8;

/// Titles of edits that organise the programme without changing what it shows.
bool keepsThePicture(const QString& path)
{
    static const QRegularExpression organising(
        uR"(^(New Compound Clip|Create Storyline|Break Apart|Blade|Lock|Unlock|Color Label|Keywords|Add Keyword|)"
        uR"(Remove Keyword|Clear (All )?Keywords|Assign Role|Assign Subrole|Role|Copy Attributes|Reveal|Rename))"_s);
    return organising.match(path).hasMatch();
}

/// One item the user can choose, and how to choose it.
struct MenuCase {
    QString path; ///< "Clip b › Color Label › Red", "Clip › New Compound Clip"
    QString title; ///< the item's own path inside its menu
    QString clipID; ///< the clip right-clicked; empty for a menu-bar item
    std::optional<ClipContextAction> action;
    QString slot;
};

/// What one choice did.
struct Outcome {
    qsizetype steps = 0;
    QString stepName;
    std::optional<WorkspaceActionStatus> status; ///< a status the choice set
    bool documentChanged = false;
    bool pictureChanged = false;
    bool sheetOpened = false;
    bool clipboardFilled = false;
    bool browserMoved = false;
    bool selectionChanged = false;
    bool playheadMoved = false;
    bool viewChanged = false; ///< what the timeline shows of the clips (their audio expanded)
};

class ClipMenusSweep : public EditActionsTest {
protected:
    ClipMenusSweep()
    {
        m_movie = fixtures.make(u"clip_menus_sweep.mkv"_s, [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=25", "-t", "12", "-c:v", "ffv1",
                                          "-pix_fmt", "yuv420p", out});
        });
        actions.setClipSheetOpener([this](const QString&, K) { m_sheetOpened = true; });
    }

    /// The fixture's timeline, its three media files real, b selected and the
    /// playhead inside b and k.
    void open(const QString& selected)
    {
        load(fixtureTimeline());
        Project p = *store().project();
        for (const char* id : {"A1", "A2", "A3"}) {
            MediaAsset a;
            a.id = QString::fromLatin1(id);
            a.name = a.id;
            a.filePath = m_movie;
            a.frameRate = 25;
            a.durationFrames = 300;
            a.width = 160;
            a.height = 90;
            p.mediaAssets.append(a);
        }
        store().setProject(p);
        store().setSelectedTimelineID(u"t1"_s);
        store().seek(150);
        select(selected.isEmpty() ? QSet<QString>{} : QSet<QString>{selected});
    }

    QList<QImage> pictures()
    {
        QHash<QString, MediaAsset> assets;
        for (const MediaAsset& a : store().project()->mediaAssets)
            assets.insert(a.id, a);
        TimelinePictures drawn(current(), assets, kPictureSize);
        QList<QImage> out;
        for (const qint64 frame : kFrames)
            out.append(drawn.frame(frame));
        return out;
    }

    Outcome choose(const MenuCase& c)
    {
        open(c.clipID.isEmpty() ? u"b"_s : c.clipID);
        const Timeline before = current();
        const QList<QImage> picturesBefore = pictures();
        const qsizetype stepsBefore = store().undoStack().size();
        const auto statusBefore = session->workspaceStatus();
        const QString browserBefore = session->windowState().selectedBrowserAssetID;
        const QSet<QString> selectionBefore = store().selectedClipIDs();
        const qint64 playheadBefore = store().playheadFrame();
        m_sheetOpened = false;
        bool copied = false;
        const QMetaObject::Connection copying = QObject::connect(
            &AttributeClipboard::of(store()), &AttributeClipboard::changed, [&copied] { copied = true; });
        bool viewed = false;
        const QMetaObject::Connection viewing =
            QObject::connect(&actions, &TimelineEditActions::expandedAudioClipIDsChanged, [&viewed] { viewed = true; });
        if (c.action)
            actions.handleClipContextAction(c.clipID, *c.action);
        else
            commands.call(c.slot);
        QObject::disconnect(copying);
        QObject::disconnect(viewing);
        Outcome o;
        o.steps = store().undoStack().size() - stepsBefore;
        if (o.steps > 0)
            o.stepName = store().undoStack().last()->name();
        if (session->workspaceStatus() && session->workspaceStatus() != statusBefore)
            o.status = session->workspaceStatus();
        o.documentChanged = current() != before;
        const QList<QImage> picturesAfter = pictures();
        for (qsizetype i = 0; i < picturesAfter.size(); ++i)
            o.pictureChanged = o.pictureChanged || changedPixels(picturesAfter[i], picturesBefore[i]) >= kChangedPixels;
        o.sheetOpened = m_sheetOpened;
        o.clipboardFilled = copied;
        o.viewChanged = viewed;
        o.browserMoved = session->windowState().selectedBrowserAssetID != browserBefore;
        o.selectionChanged = store().selectedClipIDs() != selectionBefore;
        o.playheadMoved = store().playheadFrame() != playheadBefore;
        return o;
    }

    /// The rule every choice is held to.
    static void expectHonest(const MenuCase& c, const Outcome& o)
    {
        const std::string said = o.status ? o.status->message.toStdString() : std::string("(nothing)");
        EXPECT_LE(o.steps, 1) << "one choice, one undo step";
        if (o.steps == 1) {
            EXPECT_TRUE(o.documentChanged) << "the step \"" << o.stepName.toStdString() << "\" changed nothing";
            EXPECT_FALSE(o.stepName.trimmed().isEmpty());
            EXPECT_NE(o.stepName, u"Edit"_s) << "the step is named after what it did";
            if (o.status) {
                EXPECT_FALSE(saysNothingChanged(o.status->message)) << "says " << said << " but recorded a step";
            }
            if (keepsThePicture(c.title)) {
                EXPECT_FALSE(o.pictureChanged) << "an organising edit changed the programme's picture";
            }
            return;
        }
        EXPECT_FALSE(o.documentChanged) << "changed the document without a step";
        // A sheet that asks for the value, or a new selection or playhead, is the answer.
        if (o.sheetOpened || ((o.selectionChanged || o.playheadMoved) && !o.status))
            return;
        // What is done outside the document says so: copied, revealed.
        if (o.status && o.status->tone == WorkspaceActionTone::success) {
            EXPECT_TRUE(o.clipboardFilled || o.browserMoved || o.selectionChanged || o.playheadMoved || o.viewChanged)
                << "says " << said << " yet nothing was done";
            return;
        }
        ASSERT_TRUE(o.status) << "changed nothing and said nothing";
        if (saysNothingChanged(o.status->message)) {
            EXPECT_TRUE(saysWhy(o.status->message)) << "says nothing changed without the reason: " << said;
        }
    }

    QString m_movie;
    bool m_sheetOpened = false;
};

void collectItems(const QList<ClipMenuEntry>& entries, const QString& path, const QString& clipID, QList<MenuCase>& out)
{
    for (const ClipMenuEntry& e : entries) {
        if (!e.enabled)
            continue;
        const QString title = path.isEmpty() ? e.title : path + u" › "_s + e.title;
        if (e.type == ClipMenuEntry::Type::submenu)
            collectItems(e.children, title, clipID, out);
        else if (e.type == ClipMenuEntry::Type::item && e.action)
            out.append({u"Clip "_s + clipID + u" › "_s + title, title, clipID, e.action, {}});
    }
}

void collectItems(const QList<MenuEntry>& entries, const QString& path, const EditorCommandCenter& commands,
                  QList<MenuCase>& out)
{
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::submenu) {
            collectItems(e.children, path + u" › "_s + e.submenuTitle, commands, out);
        } else if (e.kind == MenuEntry::Kind::item && !e.item.textArgument && !e.item.presetArgument
                   && commands.hasAction(e.item.slot)) {
            out.append({path + u" › "_s + e.item.title, e.item.title, {}, std::nullopt, e.item.slot});
        }
    }
}

TEST_F(ClipMenusSweep, EveryContextMenuItemDoesWhatItSays)
{
    open({});
    QList<MenuCase> cases;
    // A clip of the storyline, a connected clip and a title, each right-clicked alone.
    for (const QString& id : {u"b"_s, u"k"_s, u"t"_s}) {
        const Clip* clip = clipByID(id);
        ASSERT_TRUE(clip) << id.toStdString();
        const ClipMenuContext context{{}, EditorTool::select, false, {id}};
        QList<ClipMenuEntry> menu = ClipContextMenu::build(*clip, context);
        ClipContextMenu::applyAvailability(menu, &TimelineEditActions::handles);
        collectItems(menu, {}, id, cases);
    }
    ASSERT_FALSE(cases.isEmpty());
    int edits = 0;
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome o = choose(c);
        expectHonest(c, o);
        edits += int(o.steps);
    }
    std::cout << "context menus: " << cases.size() << " items chosen, " << edits << " edited the document\n";
}

TEST_F(ClipMenusSweep, EveryMenuBarItemOfTheTimelinesEditsDoesWhatItSays)
{
    QList<MenuCase> cases;
    for (const Menu& menu : menuBarModel())
        collectItems(menu.entries, menu.title, commands, cases);
    ASSERT_FALSE(cases.isEmpty());
    int edits = 0;
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome o = choose(c);
        expectHonest(c, o);
        edits += int(o.steps);
    }
    std::cout << "menu bar: " << cases.size() << " items chosen, " << edits << " edited the document\n";
}

} // namespace
} // namespace oryn::test
