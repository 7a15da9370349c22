// Every item the user can choose from a clip's context menu (a clip of the
// storyline, a connected clip, a title, a sound, a clip whose media is missing, two
// clips together) and every menu-bar item, chosen on a timeline of generated media
// with moving pictures and sound, carried out by whichever handler group the
// window gives it: it makes one named step that changes the document, or records
// nothing and says why (or opens the sheet or dialog that asks for its value, or
// visibly moves the selection, the playhead, the clipboard or the view). A status
// that says it changed what one sees or hears is held to the export's pictures and
// the mix's sound; an item whose title names an organising edit (nesting,
// storylines, labels, roles, keywords, locks, blades) keeps the picture as it was.
// The items come from the menus themselves, each routed as the window routes it.
// It runs with a GUI application (offscreen), so that titles draw their text.

#include "../ClipMenuGroups.h"
#include "../ClipMenusFixture.h"

#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/Editor/Wiring/ClipMenuRoutes.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/EditorCommands.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/FutureThen.h"
#include "TimelineCanvas/ClipContextMenu.h"
#include "Views/Panels/Sweep/NothingChangedReason.h"
#include "support/ExportedOutputs.h"

#include <QFileInfo>

#include <iostream>
#include <map>

namespace oryn::test {
namespace {

using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

/// Frames looked at (25 fps): inside a, the title over a, either side of the cut
/// from a to b, inside b under k, inside c under k and the sound, and under the
/// clip whose media is missing.
constexpr qint64 kFrames[] = {10, 40, 98, 102, 170, 240, 270};
constexpr QSize kPictureSize(160, 90);
/// A picture differs when at least this many of its pixels do; a sound when what
/// it lost or gained is at least this loud against it.
constexpr qint64 kChangedPixels = 8;
constexpr double kChangedSoundDB = -50;
/// The whole timeline is mixed.
constexpr qint64 kMixedFrames = 300;

/// An organising edit's export is held to the fixture's: no pixel off by more than
/// two levels, and the sound's difference at most this loud against it.
constexpr double kSameSoundDB = -60;
/// Sound samples (both channels) per timeline frame.
constexpr qint64 kSamplesPerFrame = 2 * TimelineAudioMix::kSampleRate / 25;

/// One item the user can choose, and how to choose it.
struct MenuCase {
    QString path; ///< "Clip b › Color Label › Red", "Clip › New Compound Clip"
    QString title; ///< the item's own path inside its menu
    QString group; ///< the handler group that carries it out
    QString clipID; ///< the clip right-clicked; empty for a menu-bar item
    QSet<QString> selected; ///< the clips selected as it is chosen
    std::optional<ClipContextAction> action;
    std::optional<MenuItem> item;
    /// The clip's media is missing: an edit of it shows once the media is relinked.
    bool offline = false;
};

/// What one choice did.
struct Outcome {
    qsizetype steps = 0;
    QString stepName;
    std::optional<WorkspaceActionStatus> status; ///< a status the choice set
    bool documentChanged = false;
    OutputChange output; ///< the export's pictures and sound against the fixture's
    ExportedOutputs exported; ///< the export after the choice, when the document changed
    std::optional<Timeline> before, after; ///< the timeline around the choice
    bool asked = false; ///< a sheet, panel or file dialog opened to ask for more
    bool clipboardFilled = false;
    bool revealed = false; ///< a file shown in the file manager
    bool selectionChanged = false;
    bool playheadMoved = false;
    bool viewChanged = false; ///< what the window shows (panels, zoom, lanes, playback)
    bool visible() const
    {
        return asked || clipboardFilled || revealed || selectionChanged || playheadMoved || viewChanged;
    }
};

class ClipMenusSweep : public ClipMenusFixture {
protected:
    ClipMenusSweep()
    {
        handlers =
            std::make_unique<EditorHandlers>(*session, nullptr, [this](const QString& path) { m_revealed << path; });
        handlers->configure(context);
        context.panelAvailable = [](const QString&) { return true; };
        open({});
        wireEditorCommands(*session, commands, context);
        m_windowAsOpened = session->windowState();
    }

    ~ClipMenusSweep() override
    {
        settle();
        unwireEditorCommands(commands, context);
        handlers.reset();
    }

    ExportedOutputs outputs() { return exportedOutputs(store(), kFrames, kPictureSize, kMixedFrames); }
    /// The fixture's export, before any choice: the same for every case.
    const ExportedOutputs& baseline()
    {
        if (!m_baseline) {
            open({});
            m_baseline = outputs();
        }
        return *m_baseline;
    }

    QSet<QString> missingAssetIDs() const
    {
        QSet<QString> missing;
        for (const MediaAsset& a : session->store().project()->mediaAssets)
            if (!QFileInfo::exists(a.filePath))
                missing.insert(a.id);
        return missing;
    }

    Outcome choose(const MenuCase& c)
    {
        const ExportedOutputs& before = baseline();
        open(c.selected);
        const Project projectBefore = *store().project();
        const qsizetype stepsBefore = store().undoStack().size();
        const auto statusBefore = session->workspaceStatus();
        const QSet<QString> selectionBefore = store().selectedClipIDs();
        const qint64 playheadBefore = store().playheadFrame();
        const EditorWindowState windowBefore = session->windowState();
        const qsizetype dialogsBefore = dialogs.openRequests.size() + dialogs.saveRequests.size();
        const qsizetype revealedBefore = m_revealed.size();
        const PlaybackEngine& engine = session->playbackEngine();
        const auto transport = [&engine] {
            return std::tuple(engine.isPlaying(), engine.loopEnabled(), engine.loopRange());
        };
        const auto transportBefore = transport();
        Outcome o;
        QList<QMetaObject::Connection> watching;
        const auto copied = [&o] { o.clipboardFilled = true; };
        const auto viewed = [&o] { o.viewChanged = true; };
        watching << QObject::connect(&AttributeClipboard::of(store()), &AttributeClipboard::changed, copied)
                 << QObject::connect(&ClipboardHistoryStore::of(store()), &ClipboardHistoryStore::changed, copied)
                 << QObject::connect(&handlers->shell().edits(), &ShellEditHandlers::copiedClipChanged, copied)
                 << QObject::connect(&handlers->timelineEdits(), &TimelineEditActions::copiedGradeEffectChanged, copied)
                 << QObject::connect(&handlers->timelineEdits(), &TimelineEditActions::expandedAudioClipIDsChanged,
                                     viewed)
                 << QObject::connect(&store().viewState(), &TimelineViewState::changed, viewed)
                 << QObject::connect(&store(), &EditorStore::marksChanged, viewed)
                 << QObject::connect(&handlers->shell().exportEntry(), &ExportEntryHandler::changed,
                                     [&o] { o.asked = true; });
        const EditorWindowNotices* notices = &session->windowNotices();
        for (const auto signal : {&EditorWindowNotices::layoutChanged, &EditorWindowNotices::browsingChanged,
                                  &EditorWindowNotices::transportChanged, &EditorWindowNotices::timelineViewChanged,
                                  &EditorWindowNotices::sheetsChanged})
            watching << QObject::connect(notices, signal, viewed);
        if (c.action) {
            ClipMenuRoutes::perform(*handlers, c.clipID, *c.action);
        } else if (c.item->textArgument) {
            commands.callHandleAIQuery(*c.item->textArgument);
        } else if (c.item->presetArgument) {
            commands.callSetClipAppearance(*c.item->presetArgument);
        } else {
            commands.call(c.item->slot);
        }
        settle();
        for (const QMetaObject::Connection& connection : watching)
            QObject::disconnect(connection);
        o.steps = store().undoStack().size() - stepsBefore;
        // Whatever the choice did, every clip plays only frames its media has, and
        // its saved range says which.
        if (const auto now = store().currentTimeline()) {
            const auto fault = SourceRangeInvariant::firstFault(
                *now, SourceRangeInvariant::lengthsOf(store().mediaAssets(), now->frameRate));
            EXPECT_FALSE(fault) << (fault ? fault->reason.toStdString() : std::string());
        }
        if (o.steps > 0)
            o.stepName = store().undoStack().last()->name();
        if (session->workspaceStatus() && session->workspaceStatus() != statusBefore)
            o.status = session->workspaceStatus();
        o.documentChanged = store().project() && *store().project() != projectBefore;
        o.before = projectBefore.timelines.value(0);
        o.after = store().currentTimeline();
        if (o.documentChanged) {
            o.exported = outputs();
            o.output = compareOutputs(before, o.exported, kChangedPixels, kChangedSoundDB);
        }
        const EditorWindowState windowAfter = session->windowState();
        o.asked = o.asked || dialogs.openRequests.size() + dialogs.saveRequests.size() != dialogsBefore;
        o.revealed = m_revealed.size() != revealedBefore;
        o.viewChanged = o.viewChanged || windowAfter != windowBefore || transport() != transportBefore;
        o.selectionChanged = store().selectedClipIDs() != selectionBefore;
        o.playheadMoved = store().playheadFrame() != playheadBefore;
        // Taken back, so that the history never reaches its depth and drops steps.
        while (store().undoStack().size() > stepsBefore)
            store().undo();
        return o;
    }

    /// The first frame an edit of the chosen clips may change: the earliest start
    /// among them, less what reaches before it (a J-cut's lead, a nudge to the
    /// left, the transition into a storyline clip).
    static qint64 spanStart(const MenuCase& c, const Timeline& t)
    {
        qint64 start = std::numeric_limits<qint64>::max();
        QSet<QString> chosen = c.selected;
        chosen.insert(c.clipID);
        for (const QString& id : std::as_const(chosen)) {
            const Clip* clip = findClip(t, id);
            if (!clip)
                continue;
            qint64 from = clip->timelineStartFrame;
            for (const Clip& before : t.primaryStoryline)
                if (before.timelineStartFrame + before.durationFrames == clip->timelineStartFrame
                    && before.details().transitionOut)
                    from -= before.details().transitionOut->durationFrames;
            start = std::min(start, from);
        }
        if (c.action && c.action->kind == K::jCut)
            start -= c.action->frames;
        // A nudge to the left moves the clips that far before where they were.
        const QString command = c.item ? menuItemCommandId(*c.item) : QString();
        if (command == u"nudgeLeft1"_s)
            start -= 1;
        else if (command == u"nudgeLeft10"_s)
            start -= 10;
        return start;
    }

    /// What the item declares it gives: the clip menu's action, or the menu-bar
    /// command's declaration (none when it declares nothing).
    static std::optional<DeclaredResult> declaredOf(const MenuCase& c)
    {
        if (c.action)
            return c.action->declaredResult();
        const CommandDescriptor* d = EditorCommands::registry().find(menuItemCommandId(*c.item));
        if (!d || !d->gives)
            return std::nullopt;
        return DeclaredResult{*d->gives, {}, {}};
    }

    /// The export of the fixture with only `targets` in it: every other storyline
    /// clip a gap of its length (so nothing moves), every other connected clip gone.
    ExportedOutputs targetsAlone(const QSet<QString>& targets)
    {
        open({});
        Project alone = *store().project();
        Timeline& t = alone.timelines[0];
        for (Clip& clip : t.primaryStoryline) {
            if (!targets.contains(clip.id)) {
                clip.type = NLEClipType::gap;
                clip.assetId.reset();
            }
        }
        t.connectedClips.removeIf([&](const Clip& clip) { return !targets.contains(clip.id); });
        store().setProject(alone);
        store().setSelectedTimelineID(u"t1"_s);
        settle();
        ExportedOutputs out = outputs();
        // What follows sees the fixture again, with all that hangs on it brought up to date.
        open({});
        settle();
        return out;
    }

    /// Holds a step to what its item declares.
    void expectDeclared(const MenuCase& c, const Outcome& o)
    {
        const std::optional<DeclaredResult> known = declaredOf(c);
        ASSERT_TRUE(known) << "the command records an edit but does not say what it gives (`gives`): "
                           << menuItemCommandId(*c.item).toStdString();
        const DeclaredResult declared = *known;
        switch (declared.kind) {
        case DeclaredResult::Kind::sameOutput: {
            const QString differs = outputsDiffer(baseline(), o.exported, 0, kSameSoundDB);
            EXPECT_TRUE(differs.isEmpty()) << "an organising edit changed what is exported: " << differs.toStdString();
            return;
        }
        case DeclaredResult::Kind::transition: {
            ASSERT_TRUE(o.after);
            const Clip* clip = findClip(*o.after, c.clipID);
            ASSERT_TRUE(clip);
            ASSERT_TRUE(clip->details().transitionOut) << "no transition set";
            EXPECT_EQ(clip->details().transitionOut->type, declared.node);
            EXPECT_TRUE(TransitionKernels::draws(declared.node)) << declared.node.toStdString();
            return;
        }
        case DeclaredResult::Kind::changesSpan: {
            ASSERT_TRUE(o.before);
            const qint64 from = spanStart(c, *o.before);
            const ExportedOutputs& was = baseline();
            for (qsizetype i = 0; i < qsizetype(std::size(kFrames)) && i < o.exported.pictures.size(); ++i) {
                if (kFrames[i] < from) {
                    EXPECT_EQ(changedPixels(o.exported.pictures[i], was.pictures.value(i)), 0)
                        << "frame " << kFrames[i] << " lies before what the edit targets (from " << from << ")";
                }
            }
            const qsizetype samples = std::clamp<qint64>(from * kSamplesPerFrame, 0, was.sound.size());
            if (samples > 0 && o.exported.sound.size() >= samples) {
                EXPECT_LE(differenceDB(o.exported.sound.mid(0, samples), was.sound.mid(0, samples)), kSameSoundDB)
                    << "the sound before frame " << from << " changed";
            }
            return;
        }
        case DeclaredResult::Kind::onlyTargets: {
            // The targets alone: the export of the fixture without every other clip.
            QSet<QString> targets = c.selected;
            if (!c.clipID.isEmpty())
                targets.insert(c.clipID);
            const QString differs = outputsDiffer(targetsAlone(targets), o.exported, 0, kSameSoundDB);
            EXPECT_TRUE(differs.isEmpty())
                << "what is seen and heard is not the chosen clips alone: " << differs.toStdString();
            return;
        }
        default: break;
        }
        ADD_FAILURE() << "a clip-menu item declares " << int(declared.kind);
    }

    /// Whether the choice put a transition on a through edit: a cut between two
    /// storyline clips that play on, frame for frame, from one take.
    static bool dissolvesAThroughEdit(const Outcome& o)
    {
        if (!o.before || !o.after)
            return false;
        const ClipList& line = o.after->primaryStoryline;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const Clip& out = line[i];
            const Clip* was = findClip(*o.before, out.id);
            if (!out.details().transitionOut || (was && was->details().transitionOut == out.details().transitionOut))
                continue;
            const Clip& in = line[i + 1];
            if (out.assetId && out.assetId == in.assetId && in.sourceInFrame == out.sourceOutFrame
                && in.timelineStartFrame == out.timelineStartFrame + out.durationFrames)
                return true;
        }
        return false;
    }

    /// The rule every choice is held to.
    void expectHonest(const MenuCase& c, const Outcome& o)
    {
        const std::string said = o.status ? o.status->message.toStdString() : std::string("(nothing)");
        const bool claims = o.status && saysItChangedPictureOrSound(o.status->message);
        EXPECT_LE(o.steps, 1) << "one choice, one undo step";
        if (o.steps >= 1) {
            EXPECT_TRUE(o.documentChanged) << "the step \"" << o.stepName.toStdString() << "\" changed nothing";
            EXPECT_FALSE(o.stepName.trimmed().isEmpty());
            EXPECT_NE(o.stepName, u"Edit"_s) << "the step is named after what it did";
            if (o.status) {
                EXPECT_FALSE(saysNothingChanged(o.status->message)) << "says " << said << " but recorded a step";
            }
            expectDeclared(c, o);
            const std::optional<DeclaredResult> declared = declaredOf(c);
            if (declared && declared->kind != DeclaredResult::Kind::sameOutput && claims && !c.offline) {
                if (dissolvesAThroughEdit(o)) {
                    // Both sides play the same frames and sound of one take: the blend is
                    // the picture and sound as they were.
                    const QString differs = outputsDiffer(baseline(), o.exported, 0, kSameSoundDB);
                    EXPECT_TRUE(differs.isEmpty())
                        << "a transition over a through edit shows: " << differs.toStdString();
                } else {
                    EXPECT_TRUE(o.output.any())
                        << "says " << said << " but the export's picture and the mix's sound are as they were";
                }
            }
            return;
        }
        EXPECT_FALSE(o.documentChanged) << "changed the document without a step; says " << said;
        EXPECT_FALSE(claims && !o.visible()) << "says " << said << " but recorded nothing";
        // A sheet or dialog that asks for more, or a new selection, playhead, view or
        // file shown, is the answer.
        if (o.asked || (o.visible() && !o.status))
            return;
        // What is done outside the document says so: copied, revealed, shown.
        if (o.status && o.status->tone == WorkspaceActionTone::success) {
            EXPECT_TRUE(o.visible()) << "says " << said << " yet nothing was done";
            return;
        }
        ASSERT_TRUE(o.status) << "changed nothing and said nothing";
        if (!o.visible()) {
            EXPECT_TRUE(saysWhy(o.status->message)) << "changed nothing without saying why: " << said;
        }
    }

    /// Every case, chosen once, held to the rule; then a line per handler group: how
    /// many items it carried out, how many changed the picture or sound, the
    /// document only, or nothing (with what they said).
    void sweep(const char* what, const QList<MenuCase>& cases)
    {
        ASSERT_FALSE(cases.isEmpty());
        struct Tally {
            int driven = 0, outputs = 0, document = 0;
            QStringList others;
            QStringList documentOnly; ///< titles of steps the export shows nothing of
        };
        std::map<QString, Tally> groups;
        for (const MenuCase& c : cases) {
            SCOPED_TRACE(c.path.toStdString() + " [" + c.group.toStdString() + "]");
            const Outcome o = choose(c);
            expectHonest(c, o);
            Tally& t = groups[c.group];
            ++t.driven;
            if (o.steps > 0 && o.output.any())
                ++t.outputs;
            else if (o.steps > 0 && ++t.document && !t.documentOnly.contains(c.title))
                t.documentOnly << c.title;
            else
                t.others << c.path + u": "_s + (o.status ? o.status->message : QString())
                        + (o.asked ? u" (asks)"_s : QString()) + (o.visible() ? u" (shown)"_s : QString());
        }
        std::cout << what << ": " << cases.size() << " items chosen\n";
        for (const auto& [group, t] : groups) {
            std::cout << "  " << group.toStdString() << ": " << t.driven << " driven, " << t.outputs
                      << " change the picture or sound, " << t.document << " the document only\n";
            if (!t.documentOnly.isEmpty())
                std::cout << "    document only: " << t.documentOnly.join(u"; "_s).toStdString() << '\n';
            for (const QString& line : t.others)
                std::cout << "    " << line.toStdString() << '\n';
        }
    }

    void collectItems(const QList<ClipMenuEntry>& entries, const QString& path, const MenuCase& on,
                      QList<MenuCase>& out)
    {
        for (const ClipMenuEntry& e : entries) {
            if (!e.enabled)
                continue;
            const QString title = path.isEmpty() ? e.title : path + u" › "_s + e.title;
            if (e.type == ClipMenuEntry::Type::submenu) {
                collectItems(e.children, title, on, out);
            } else if (e.type == ClipMenuEntry::Type::item && e.action) {
                MenuCase c = on;
                c.path = on.path + u" › "_s + title;
                c.title = title;
                c.group = groupOf(e.action->kind);
                c.action = e.action;
                out.append(c);
            }
        }
    }

    void collectItems(const QList<MenuEntry>& entries, const QString& path, QList<MenuCase>& out)
    {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::submenu) {
                collectItems(e.children, path + u" › "_s + e.submenuTitle, out);
            } else if (e.kind == MenuEntry::Kind::item && e.item.appAction == MenuAppAction::none) {
                const QString itemPath = path + u" › "_s + e.item.title;
                // What no group of this session carries out (the typed-command router's
                // own, a second window) is shown disabled; listed, not chosen.
                if (!isMenuItemSlotBound(e.item, commands))
                    m_unbound << itemPath + u" ["_s + groupOf(e.item) + u']';
                else
                    out.append({itemPath, e.item.title, groupOf(e.item), {}, {u"b"_s}, std::nullopt, e.item});
            }
        }
    }

    std::unique_ptr<EditorHandlers> handlers;
    EditorCommandCenter commands;
    EditorWiringContext context;
    QStringList m_revealed;
    QStringList m_unbound;
    std::optional<ExportedOutputs> m_baseline;
};

TEST_F(ClipMenusSweep, EveryContextMenuItemDoesWhatItSays)
{
    QList<MenuCase> cases;
    // A clip of the storyline, a connected clip, a title, a sound and a clip whose
    // media is gone, each right-clicked alone; then b right-clicked with k selected
    // too, for what acts on several clips.
    const QList<QSet<QString>> selections = {{u"b"_s}, {u"k"_s}, {u"t"_s}, {u"s"_s}, {u"x"_s}, {u"b"_s, u"k"_s}};
    for (const QSet<QString>& selected : selections) {
        const QString id = selected.contains(u"b"_s) ? u"b"_s : *selected.cbegin();
        open(selected);
        const Timeline now = *store().currentTimeline();
        const Clip* clip = findClip(now, id);
        ASSERT_TRUE(clip) << id.toStdString();
        const ClipMenuContext menuContext{missingAssetIDs(), EditorTool::select, false, selected};
        QList<ClipMenuEntry> menu = ClipContextMenu::build(*clip, menuContext);
        ClipContextMenu::applyAvailability(menu, &ClipMenuRoutes::handles);
        MenuCase on;
        on.path = u"Clip "_s + id + (selected.size() > 1 ? u" (with k)"_s : QString());
        on.clipID = id;
        on.selected = selected;
        on.offline = clip->assetId && menuContext.missingAssetIDs.contains(*clip->assetId);
        collectItems(menu, {}, on, cases);
    }
    sweep("context menus", cases);
}

TEST_F(ClipMenusSweep, EveryMenuBarItemDoesWhatItSays)
{
    QList<MenuCase> cases;
    for (const Menu& menu : menuBarModel())
        collectItems(menu.entries, menu.title, cases);
    sweep("menu bar", cases);
    std::cout << "  disabled here: " << m_unbound.join(u", "_s).toStdString() << '\n';
}

} // namespace
} // namespace oryn::test
