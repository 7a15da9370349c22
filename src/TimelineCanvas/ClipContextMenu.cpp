/*
 * Builds the context menu of a timeline clip as a tree of plain rows, and changes neither the clip
 * nor the timeline. `build` picks the sections by the clip's kind, its stored details and the
 * context, and the helpers in the unnamed namespace make single rows or whole submenus for it.
 * What a row would do is kept as data in its action: a kind, with a text, number, frame count or
 * label where the kind needs one. Rows leave `build` enabled, so `applyAvailability` has to run
 * afterwards on the finished tree to switch off what can't be done. `find` searches such a tree by
 * title.
 */
#include "TimelineCanvas/ClipContextMenu.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <algorithm>
#include <cmath>

namespace oryn::ClipContextMenu {

namespace {

using K = ClipContextAction::Kind;
using E = ClipMenuEntry;

// The one helper that gives a row an action. The type keeps its default, `item`, and `enabled`
// stays true until `applyAvailability` decides.
E item(const QString& title, const QString& icon, ClipContextAction action, bool destructive = false)
{
    E e;
    e.title = title;
    e.icon = icon;
    e.action = std::move(action);
    e.destructive = destructive;
    return e;
}
// For kinds that say everything by themselves. A kind that carries a value goes through `item`
// with the matching `ClipContextAction` factory.
E plain(const QString& title, const QString& icon, K kind, bool destructive = false)
{
    return item(title, icon, ClipContextAction::plain(kind), destructive);
}
// Has no title and no action, so `applyAvailability` passes over it.
E divider()
{
    E e;
    e.type = E::Type::divider;
    return e;
}
E header(const QString& title)
{
    E e;
    e.type = E::Type::header;
    e.title = title;
    return e;
}
// A submenu gets no action of its own; whether it is enabled follows from its children in
// `applyAvailability`.
E submenu(const QString& title, const QString& icon, QList<E> children)
{
    E e;
    e.type = E::Type::submenu;
    e.title = title;
    e.icon = icon;
    e.children = std::move(children);
    return e;
}
// Works on its own copy of the entry. The check mark takes the place of the row's icon, so the
// original icon shows only while the row is unchecked; a row made without an icon gains one when
// checked.
E checkedItem(E e, bool checked, const QString& checkIcon = QStringLiteral("checkmark"))
{
    e.checked = checked;
    if (checked)
        e.icon = checkIcon;
    return e;
}

// Lower-cases the rest as well as raising the first letter: "sfx" becomes "Sfx".
QString capitalized(const QString& s)
{
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1).toLower();
}

// The submenu's title doubles as the display of the current speed, since the rows of `speedMenu`
// carry no check marks. A speed of 2.0 reads "Speed (200%)"; -0.5 puts a left arrow before "50%".
QString speedTitle(const Clip& clip)
{
    // A missing speed and exactly 1.0 both count as unchanged. The test for a value comes first
    // because the second half dereferences the optional.
    if (!clip.details().speed || *clip.details().speed == 1.0)
        return QStringLiteral("Edit Speed");
    const double s = *clip.details().speed;
    const double percent = std::abs(s) * 100.0;
    // The cast drops the fraction, so 0.125 gives 12.5 and shows "12". The range is checked before
    // the cast because converting NaN, infinity or a value too large for qint64 is undefined;
    // those show "?".
    const QString digits =
        std::isfinite(percent) && percent < 1e15 ? QString::number(qint64(percent)) : QStringLiteral("?");
    return QStringLiteral("Speed (") + (s < 0 ? QStringLiteral("\u21D0") : QString()) + digits + QStringLiteral("%)");
}

// Takes no clip, so the rows are the same for any speed. The numbers are factors with 1.0 as
// normal, and a negative one means reverse: "Reverse Clip" carries a fixed -1.0, whatever speed
// the clip has now.
QList<E> speedMenu()
{
    auto speed = [](const QString& t, const QString& i, double v) {
        return item(t, i, ClipContextAction::withNumber(K::setSpeed, v));
    };
    return {speed(QStringLiteral("Slow Motion 12.5%"), QStringLiteral("tortoise"), 0.125),
            speed(QStringLiteral("Slow Motion 25%"), QStringLiteral("tortoise.fill"), 0.25),
            speed(QStringLiteral("Slow Motion 50%"), QStringLiteral("tortoise.fill"), 0.5),
            divider(),
            speed(QStringLiteral("Normal (100%)"), QStringLiteral("equal.circle"), 1.0),
            divider(),
            speed(QStringLiteral("Fast Forward 200%"), QStringLiteral("hare"), 2.0),
            speed(QStringLiteral("Fast Forward 400%"), QStringLiteral("hare.fill"), 4.0),
            speed(QStringLiteral("Fast Forward 800%"), QStringLiteral("hare.fill"), 8.0),
            divider(),
            speed(QStringLiteral("Reverse Clip"), QStringLiteral("arrow.uturn.backward.circle"), -1.0),
            divider(),
            plain(QStringLiteral("Freeze Frame (Hold)"), QStringLiteral("pause.circle"), K::freezeFrame),
            plain(QStringLiteral("Custom…"), QStringLiteral("slider.horizontal.3"), K::customSpeed)};
}

// Offers the suggestions the clip lacks, then its own keywords for removal. The match is exact, so
// a clip tagged "Hero" is still offered "hero". A missing keyword list is treated as an empty one
// and gives no Remove part.
QList<E> keywordMenu(const Clip& clip)
{
    static const QStringList suggestions = {QStringLiteral("wide-shot"), QStringLiteral("close-up"),
                                            QStringLiteral("interview"), QStringLiteral("broll"),
                                            QStringLiteral("reaction"),  QStringLiteral("establishing"),
                                            QStringLiteral("hero"),      QStringLiteral("cutaway")};
    const QList<QString> have = clip.details().keywords.value_or(QList<QString>{});
    QList<E> out{header(QStringLiteral("Add"))};
    for (const QString& k : suggestions)
        if (!have.contains(k))
            out.append(item(k, QStringLiteral("tag"), ClipContextAction::withText(K::addKeyword, k)));
    if (!have.isEmpty()) {
        // Sorted and freed of repeats in a copy, so the clip's own order stays as it is. A keyword
        // stored twice gives one Remove row. The sort goes by character code, which puts capitals
        // before small letters.
        QStringList distinct(have.begin(), have.end());
        distinct.removeDuplicates();
        std::sort(distinct.begin(), distinct.end());
        out.append(divider());
        out.append(header(QStringLiteral("Remove")));
        for (const QString& k : distinct)
            out.append(item(k, QStringLiteral("tag.slash"), ClipContextAction::withText(K::removeKeyword, k)));
        out.append(divider());
        out.append(
            plain(QStringLiteral("Clear All Keywords"), QStringLiteral("tag.slash.fill"), K::clearKeywords, true));
    }
    return out;
}

/// A second and half a second in frames of the timeline, counted as its timecode
/// counts them (30 at 29.97), and the rate as the labels name it.
struct MenuLengths {
    // The initial values are those of 30 frames a second; the constructor replaces all three.
    qint64 second = 30;
    qint64 half = 15;
    QString rate = QStringLiteral("30");

    explicit MenuLengths(double frameRate)
    {
        const RationalFrameRate exact = Timecode::editorRate(frameRate);
        // At least one frame, so that no length derived from it can be zero. It must be set before
        // `share` is called, because `share` multiplies by it.
        second = std::max<qint64>(1, exact.timecodeBase());
        // 15 frames at 30, and 13 at 25, where 12.5 is rounded up: (2 * 25 * 1 + 2) / 4 = 52 / 4 =
        // 13.
        half = share(1, 2);
        rate = exact.label();
    }

    /// `numerator / denominator` of a second in frames, half a frame rounded up
    /// (a quarter second is 8 frames at 30, 6 at 25); at least one.
    qint64 share(qint64 numerator, qint64 denominator) const
    {
        // Adding the denominator before dividing by twice the denominator rounds to the nearest
        // frame without floating point. Six quarters at 25 are 37.5 frames: (2 * 25 * 6 + 4) / 8 =
        // 304 / 8 = 38. This holds for numerators of zero or more, since integer division cuts
        // towards zero.
        return std::max<qint64>(1, (2 * second * numerator + denominator) / (2 * denominator));
    }
};

// The types are listed for any clip that gets this menu, with the current one checked. Duration,
// alignment and removal follow only when the clip already has an outgoing transition to apply them
// to.
QList<E> transitionMenu(const Clip& clip, const MenuLengths& l)
{
    // `id` is both the text sent with the action and the value compared with the clip's stored
    // type, so changing one breaks the check mark for clips that hold the old id. `name` is only
    // displayed.
    struct Type {
        const char* id;
        const char* name;
        const char* icon;
    };
    struct Section {
        const char* title;
        QList<Type> types;
    };
    // Built on the first call and kept. The order here is the order of the rows, and each
    // section's title becomes a header above its types.
    static const QList<Section> sections = {
        {"Dissolve",
         {{"crossfade", "Cross Dissolve", "camera.filters"},
          {"dip_black", "Dip to Black", "moon.fill"},
          {"dip_white", "Dip to White", "sun.max.fill"},
          {"flash", "Flash", "bolt.fill"},
          {"luminance", "Luminance", "camera.filters"}}},
        {"Wipe",
         {{"wipe_left", "Wipe Left", "arrow.right.to.line"},
          {"wipe_right", "Wipe Right", "arrow.right.to.line"},
          {"wipe_up", "Wipe Up", "arrow.right.to.line"},
          {"wipe_down", "Wipe Down", "arrow.right.to.line"}}},
        {"Slide / Push",
         {{"push_left", "Push Left", "rectangle.2.swap"},
          {"push_right", "Push Right", "rectangle.2.swap"},
          {"push_up", "Push Up", "rectangle.2.swap"},
          {"push_down", "Push Down", "rectangle.2.swap"},
          {"slide_left", "Slide Left", "rectangle.2.swap"},
          {"slide_right", "Slide Right", "rectangle.2.swap"}}},
        {"Zoom / Iris",
         {{"zoom_in", "Zoom In", "magnifyingglass"},
          {"zoom_out", "Zoom Out", "magnifyingglass"},
          {"iris_in", "Iris In", "circle.dashed"},
          {"iris_out", "Iris Out", "circle.dashed"},
          {"star_iris", "Star Iris", "circle.dashed"},
          {"spin_in", "Spin In", "arrow.clockwise.circle"},
          {"spin_out", "Spin Out", "arrow.clockwise.circle"},
          {"page_curl", "Page Curl", "book.pages"}}},
    };
    const auto& t = clip.details().transitionOut;
    QList<E> out;
    for (const Section& s : sections) {
        out.append(header(QString::fromUtf8(s.title)));
        for (const Type& ty : s.types) {
            const QString id = QString::fromUtf8(ty.id);
            // `t` is tested before `t->type` is read, as the clip may have no transition. A stored
            // type that isn't in the table leaves all rows unchecked.
            out.append(checkedItem(item(QString::fromUtf8(ty.name), QString::fromUtf8(ty.icon),
                                        ClipContextAction::withText(K::setTransitionType, id)),
                                   t && t->type == id));
        }
    }
    // Everything below dereferences `t`, so this return has to stay ahead of it.
    if (!t)
        return out;
    out.append(divider());
    // The lengths in seconds, as quarters: each named and set in the timeline's frames.
    static const QList<std::pair<qint64, const char*>> durations = {{1, "¼ sec"},  {2, "½ sec"}, {4, "1 sec"},
                                                                    {6, "1½ sec"}, {8, "2 sec"}, {12, "3 sec"}};
    QList<E> durationItems;
    for (const auto& [quarters, name] : durations) {
        // At 30 the six rows come to 8, 15, 30, 45, 60 and 90 frames; at 25 to 6, 13, 25, 38, 50
        // and 75. The same number goes into the label, the action and the comparison, so they
        // can't disagree.
        const qint64 frames = l.share(quarters, 4);
        // Checked only on an exact match in frames: a transition of 20 frames at 30 matches no
        // row.
        durationItems.append(
            checkedItem(item(QString::fromUtf8(name) + QStringLiteral(" (%1f)").arg(frames), QStringLiteral("timer"),
                             ClipContextAction::withFrames(K::setTransitionDuration, frames)),
                        t->durationFrames == frames));
    }
    out.append(submenu(QStringLiteral("Duration"), QStringLiteral("clock"), durationItems));
    // `stored` is the value the clip holds and `sent` the text the action carries; the two differ.
    // Alignment travels under `setTransitionType`, the same kind as the types above, so what
    // handles that kind receives both sorts of text and no id in the table may equal one of the
    // `sent` texts.
    auto align = [&](const QString& title, const QString& stored, const QString& icon, const QString& sent) {
        return checkedItem(item(title, icon, ClipContextAction::withText(K::setTransitionType, sent)),
                           t->alignment == stored);
    };
    out.append(submenu(QStringLiteral("Alignment"), QStringLiteral("align.horizontal.center"),
                       {align(QStringLiteral("Start on Cut"), QStringLiteral("start_on_cut"),
                              QStringLiteral("arrow.left.to.line"), QStringLiteral("__align_start__")),
                        align(QStringLiteral("Centered on Cut"), QStringLiteral("centered"),
                              QStringLiteral("arrow.left.and.right"), QStringLiteral("__align_center__")),
                        align(QStringLiteral("End on Cut"), QStringLiteral("end_on_cut"),
                              QStringLiteral("arrow.right.to.line"), QStringLiteral("__align_end__"))}));
    out.append(divider());
    out.append(
        plain(QStringLiteral("Remove Transition"), QStringLiteral("xmark.rectangle"), K::removeTransition, true));
    return out;
}

/// Blade and trims at the playhead, then the deletes.
void appendCutEntries(QList<E>& m)
{
    // Of these rows only "Ripple Delete" is marked destructive; the lift is not.
    m.append(plain(QStringLiteral("Blade at Playhead"), QStringLiteral("scissors"), K::bladeAtPlayhead));
    m.append(plain(QStringLiteral("Trim End to Playhead"), QStringLiteral("arrow.left"), K::trimEndToPlayhead));
    m.append(plain(QStringLiteral("Trim Start to Playhead"), QStringLiteral("arrow.right"), K::trimStartToPlayhead));
    m.append(divider());
    m.append(plain(QStringLiteral("Ripple Delete"), QStringLiteral("trash"), K::deleteRipple, true));
    m.append(plain(QStringLiteral("Lift (Keep Gap)"), QStringLiteral("rectangle.dashed"), K::deleteLeaveGap));
    // Ends the group here, so the role submenu that `build` adds next starts below a line.
    m.append(divider());
}

/// The role the clip plays, and its subrole when that role has any.
void appendRoleMenus(QList<E>& m, const Clip& clip)
{
    // A clip without a role is handled as an empty one: that equals none of the five names, so
    // nothing is checked, and `subroleList` returns nothing for it, so no subrole submenu appears.
    const QString role = clip.details().semanticRole.value_or(QString());
    QList<E> roles;
    for (const char* r : {"dialogue", "broll", "music", "sfx", "title"}) {
        const QString name = QString::fromUtf8(r);
        E e = item(capitalized(name), {}, ClipContextAction::withText(K::assignRole, name));
        roles.append(checkedItem(e, role == name));
    }
    roles.append(divider());
    // Clearing has no kind of its own: it is `assignRole` with an empty text. The subrole's clear
    // row works the same way.
    roles.append(item(QStringLiteral("Clear Role"), {}, ClipContextAction::withText(K::assignRole, {})));
    m.append(submenu(QStringLiteral("Assign Role"), QStringLiteral("tag"), roles));

    // The list depends on the role the clip has now. "broll" can be assigned above but has no
    // subroles, so such a clip gets no second submenu.
    if (const QStringList subs = subroleList(role); !subs.isEmpty()) {
        QList<E> items;
        for (const QString& s : subs)
            items.append(checkedItem(item(s, {}, ClipContextAction::withText(K::assignSubrole, s)),
                                     clip.details().subrole == s));
        items.append(divider());
        items.append(item(QStringLiteral("Clear Subrole"), {}, ClipContextAction::withText(K::assignSubrole, {})));
        m.append(submenu(QStringLiteral("Assign Subrole"), QStringLiteral("tag.square"), items));
    }
}

/// The colour label's choices.
QList<E> colourMenu(const Clip& clip)
{
    QList<E> colours;
    for (const char* c : {"red", "orange", "yellow", "green", "blue", "purple", "grey"}) {
        const QString id = QString::fromUtf8(c);
        // The title is the id capitalised ("grey" shows as "Grey"), while the action and the
        // comparison use the id itself. Checked rows get a check mark inside a filled circle in
        // place of the usual one.
        colours.append(
            checkedItem(item(capitalized(id), QStringLiteral("circle.fill"), ClipContextAction::withLabel(id)),
                        clip.details().colorLabel == id, QStringLiteral("checkmark.circle.fill")));
    }
    colours.append(divider());
    // No label is sent as an empty optional, unlike the roles, where an empty text clears.
    colours.append(item(QStringLiteral("None"), {}, ClipContextAction::withLabel(std::nullopt)));
    return colours;
}

/// What acts on the clip itself: copies, name, source, duration, attributes, lock.
void appendClipEntries(QList<E>& m, const Clip& clip, const ClipMenuContext& context)
{
    m.append(plain(QStringLiteral("Duplicate Clip"), QStringLiteral("plus.rectangle.on.rectangle"), K::duplicate));
    m.append(plain(QStringLiteral("Rename…"), QStringLiteral("pencil"), K::renameClip));
    m.append(plain(QStringLiteral("Reveal in Browser"), QStringLiteral("sidebar.left"), K::revealInBrowser));
    m.append(plain(QStringLiteral("Replace with Browser Selection"), QStringLiteral("arrow.2.squarepath"),
                   K::replaceFromBrowser));
    m.append(plain(QStringLiteral("Show in File Manager"), QStringLiteral("folder"), K::revealInFinder));
    // Listed only while the trim tool is active; with other tools the row is left out, not
    // disabled.
    if (context.activeTool == EditorTool::trim)
        m.append(plain(QStringLiteral("Open in Precision Editor"), QStringLiteral("scissors"), K::openPrecisionEditor));
    m.append(plain(QStringLiteral("Change Duration…"), QStringLiteral("clock.badge"), K::changeDuration));
    m.append(plain(QStringLiteral("Copy Attributes"), QStringLiteral("doc.on.doc"), K::copyAttributes));
    if (context.hasCopiedAttributes)
        m.append(plain(QStringLiteral("Paste Attributes"), QStringLiteral("doc.on.clipboard"), K::pasteAttributes));
    // A clip without constraints counts as unlocked; `constraints` is tested before its field is
    // read.
    const bool isProtected = clip.details().constraints && clip.details().constraints->protectedRegion;
    // Both rows send the same toggle. Only title and icon tell the direction, and they reflect the
    // clip as it was when the menu was built.
    m.append(isProtected ? plain(QStringLiteral("Unlock Clip"), QStringLiteral("lock.open"), K::toggleLocked)
                         : plain(QStringLiteral("Lock Clip"), QStringLiteral("lock"), K::toggleLocked));
}

/// A connected clip's moves to and from the storyline.
void appendConnectedEntries(QList<E>& m, const Clip& clip)
{
    // Having a parent clip is what counts as connected. Without one nothing is added, not even the
    // divider, so `build` can call this for any clip.
    if (!clip.parentClipId)
        return;
    m.append(divider());
    m.append(plain(QStringLiteral("Lift Connected Clip"), QStringLiteral("arrow.up.square"), K::liftConnectedClip));
    m.append(plain(QStringLiteral("Overwrite to Primary Storyline"), QStringLiteral("arrow.down.to.line"),
                   K::overwriteToSpine));
    m.append(plain(QStringLiteral("Create Storyline"), QStringLiteral("rectangle.3.group"), K::createStoryline));
    if (clip.details().storyGroupID)
        m.append(plain(QStringLiteral("Break Apart Storyline"), QStringLiteral("rectangle.3.group.badge.minus"),
                       K::breakApartStoryline));
}

/// The audition's takes, or making one.
E auditionMenu(const Clip& clip)
{
    // A clip in an audition group gets the controls for its takes, and a dot in the title; any
    // other clip gets just the row that creates an audition.
    if (clip.details().auditionGroupID)
        return submenu(
            QStringLiteral("Audition (\u25CF)"), QStringLiteral("film.stack"),
            {plain(QStringLiteral("Next Take  \u2192"), QStringLiteral("forward.end"), K::pickNextAuditionTake),
             plain(QStringLiteral("\u2190 Previous Take"), QStringLiteral("backward.end"), K::pickPrevAuditionTake),
             divider(),
             plain(QStringLiteral("Finalize (Use Active Take)"), QStringLiteral("checkmark.seal.fill"),
                   K::finalizeAudition)});
    return submenu(QStringLiteral("Audition"), QStringLiteral("film.stack"),
                   {plain(QStringLiteral("Create Audition…"), QStringLiteral("film.stack"), K::addToAudition)});
}

/// The source slipped by a few frames either way.
E slipMenu(const MenuLengths& l)
{
    // One kind serves both directions, with the sign of the frame count telling them apart: at 30
    // the half-second rows carry -15 and 15. The minus in the label is written out separately, so
    // label and number must be kept in step by hand.
    auto slip = [](const QString& t, const QString& i, qint64 f) {
        return item(t, i, ClipContextAction::withFrames(K::slipClip, f));
    };
    return submenu(
        QStringLiteral("Slip Source"), QStringLiteral("rectangle.lefthalf.inset.filled.arrow.left"),
        {slip(QStringLiteral("Slip Back ½s (\u2212%1f)").arg(l.half), QStringLiteral("arrow.left.to.line"), -l.half),
         slip(QStringLiteral("Slip Back 1f"), QStringLiteral("chevron.left"), -1),
         slip(QStringLiteral("Slip Forward 1f"), QStringLiteral("chevron.right"), 1),
         slip(QStringLiteral("Slip Forward ½s (%1f)").arg(l.half), QStringLiteral("arrow.right.to.line"), l.half)});
}

/// J- and L-cuts, and clearing one.
E splitEditMenu(const Clip& clip, const MenuLengths& l)
{
    // The first `arg` fills %1 and the second %2: with 15 frames and a rate named "30" this reads
    // "½s (15f @ 30fps)". J- and L-cuts both send positive counts; the kind, not the sign, gives
    // the direction.
    const QString half = QStringLiteral("½s (%1f @ %2fps)").arg(l.half).arg(l.rate);
    const QString second = QStringLiteral("1s (%1f)").arg(l.second);
    QList<E> split{header(QStringLiteral("J-Cut \u2014 audio leads video")),
                   item(QStringLiteral("J-Cut ") + half, QStringLiteral("chevron.left.2"),
                        ClipContextAction::withFrames(K::jCut, l.half)),
                   item(QStringLiteral("J-Cut ") + second, QStringLiteral("chevron.left.2"),
                        ClipContextAction::withFrames(K::jCut, l.second)),
                   divider(),
                   header(QStringLiteral("L-Cut \u2014 audio trails video")),
                   item(QStringLiteral("L-Cut ") + half, QStringLiteral("chevron.right.2"),
                        ClipContextAction::withFrames(K::lCut, l.half)),
                   item(QStringLiteral("L-Cut ") + second, QStringLiteral("chevron.right.2"),
                        ClipContextAction::withFrames(K::lCut, l.second))};
    // There is something to clear only when the clip has an audio offset stored.
    if (clip.details().audioEditOffset) {
        split.append(divider());
        split.append(plain(QStringLiteral("Clear Split Edit"), QStringLiteral("minus.circle"), K::clearSplitEdit));
    }
    return submenu(QStringLiteral("Split Edit (J/L-Cut)"), QStringLiteral("waveform.path.ecg"), split);
}

/// The assistant's tools for one clip.
E aiToolsMenu()
{
    // The same three rows for any clip; `applyAvailability` disables the whole submenu if none of
    // them can be carried out.
    return submenu(QStringLiteral("AI Tools"), QStringLiteral("sparkles"),
                   {plain(QStringLiteral("Subject Reframe"), QStringLiteral("viewfinder"), K::aiSmartReframe),
                    plain(QStringLiteral("Enhance Color"), QStringLiteral("paintpalette"), K::aiEnhanceColor),
                    plain(QStringLiteral("Improve Sound"), QStringLiteral("waveform.badge.plus"), K::aiImproveSound)});
}

} // namespace

// Each name begins with its role and a dot, and the full name serves as the row's title, the
// action's text and the value compared with the clip. The comparison is case-sensitive, so "Music"
// gets an empty list.
QStringList subroleList(const QString& role)
{
    if (role == QStringLiteral("dialogue"))
        return {QStringLiteral("dialogue.english"),  QStringLiteral("dialogue.spanish"),
                QStringLiteral("dialogue.french"),   QStringLiteral("dialogue.german"),
                QStringLiteral("dialogue.japanese"), QStringLiteral("dialogue.mandarin")};
    if (role == QStringLiteral("music"))
        return {QStringLiteral("music.score"), QStringLiteral("music.effects"), QStringLiteral("music.source"),
                QStringLiteral("music.beds"), QStringLiteral("music.stinger")};
    if (role == QStringLiteral("sfx"))
        return {QStringLiteral("sfx.ambience"), QStringLiteral("sfx.foley"), QStringLiteral("sfx.hard"),
                QStringLiteral("sfx.design"), QStringLiteral("sfx.room-tone")};
    if (role == QStringLiteral("title"))
        return {QStringLiteral("title.opening"), QStringLiteral("title.lower-third"), QStringLiteral("title.closing"),
                QStringLiteral("title.credits")};
    return {};
}

// The order of the calls is the order of the rows. Cuts, roles, colour, speed, the clip's own
// entries, the AI tools and "Match Frame" go to any clip that isn't a gap; the other sections
// depend on its kind, its details or the context.
QList<ClipMenuEntry> build(const Clip& clip, const ClipMenuContext& context)
{
    if (ClipKind::isGap(clip.type))
        return {};
    const bool video = ClipKind::isVideo(clip.type);
    const bool audio = ClipKind::isAudio(clip.type);
    QList<E> m;
    // Relinking comes first in the menu, and only for a clip whose asset is listed as missing. A
    // clip without an asset never gets the row.
    if (clip.assetId && context.missingAssetIDs.contains(*clip.assetId)) {
        m.append(plain(QStringLiteral("Relink Media…"), QStringLiteral("link.badge.plus"), K::relinkMedia));
        m.append(divider());
    }
    appendCutEntries(m);
    appendRoleMenus(m, clip);
    m.append(submenu(QStringLiteral("Color Label"), QStringLiteral("circle.hexagonpath.fill"), colourMenu(clip)));
    m.append(submenu(speedTitle(clip), QStringLiteral("gauge.open.with.lines.needle.33percent"), speedMenu()));
    m.append(divider());

    appendClipEntries(m, clip, context);
    // A missing flag counts as not detached, so a video clip offers this until the flag is stored
    // as true.
    if (video && !clip.details().audioDetached.value_or(false)) {
        m.append(divider());
        m.append(plain(QStringLiteral("Detach Audio"), QStringLiteral("waveform.badge.minus"), K::detachAudio));
    }
    appendConnectedEntries(m, clip);
    if (video || audio)
        m.append(auditionMenu(clip));
    if (ClipKind::isMulticam(clip.type)) {
        m.append(divider());
        m.append(plain(QStringLiteral("Open Angle Editor…"), QStringLiteral("rectangle.3.offgrid.fill"),
                       K::openAngleEditor));
    }
    if (video) {
        m.append(divider());
        m.append(
            plain(QStringLiteral("Analyze with Object Tracker"), QStringLiteral("scope"), K::analyzeObjectTracker));
        m.append(
            plain(QStringLiteral("Detect Scene Cuts…"), QStringLiteral("scissors.badge.ellipsis"), K::detectSceneCuts));
    }
    // Titles can have keywords too, though they get no slip, split edit or transition rows unless
    // they also count as video or audio.
    if (video || audio || ClipKind::isTitle(clip.type)) {
        // A missing list and an empty one both give 0, and so the title without a number.
        const qsizetype count = clip.details().keywords ? clip.details().keywords->size() : 0;
        m.append(submenu(count > 0 ? QStringLiteral("Keywords (%1)").arg(count) : QStringLiteral("Keywords"),
                         QStringLiteral("tag"), keywordMenu(clip)));
    }
    // Worked out once and handed to the slip, split edit and transition menus, so that half a
    // second is the same number of frames in all of them.
    const MenuLengths lengths(context.frameRate);
    if (video || audio)
        m.append(slipMenu(lengths));
    if (video)
        m.append(splitEditMenu(clip, lengths));
    m.append(divider());
    if (video || audio) {
        // Decides title and icon, and guards the read of the transition's name, which needs a
        // stored transition.
        const bool has = clip.details().transitionOut.has_value();
        m.append(submenu(has ? QStringLiteral("Transition: ") + clip.details().transitionOut->displayName()
                             : QStringLiteral("Add Transition…"),
                         has ? QStringLiteral("rectangle.2.swap.fill") : QStringLiteral("rectangle.2.swap"),
                         transitionMenu(clip, lengths)));
    }
    m.append(divider());
    m.append(aiToolsMenu());
    // The clip under the menu must itself be part of the selection: with A and B selected, a menu
    // opened on C doesn't get these rows.
    if (context.selectedClipIDs.size() >= 2 && context.selectedClipIDs.contains(clip.id)) {
        m.append(divider());
        m.append(plain(QStringLiteral("New Compound Clip"), QStringLiteral("rectangle.3.group.fill"),
                       K::createCompoundClip));
        m.append(plain(QStringLiteral("Synchronize Clips…"), QStringLiteral("waveform.badge.magnifyingglass"),
                       K::synchronizeClips));
    }
    m.append(divider());
    m.append(plain(QStringLiteral("Match Frame"), QStringLiteral("arrow.forward.to.line"), K::matchFrame));
    return m;
}

// Works in place and sets `enabled` afresh on items with an action and on submenus, so it can be
// run again with another test and will also re-enable rows.
void applyAvailability(QList<ClipMenuEntry>& entries, const std::function<bool(const ClipContextAction&)>& available)
{
    for (ClipMenuEntry& e : entries) {
        // An empty `available` disables these items; it is checked first because calling an empty
        // std::function throws. An item without an action keeps the state it had.
        if (e.type == E::Type::item && e.action)
            e.enabled = available && available(*e.action);
        else if (e.type == E::Type::submenu) {
            // The children must be settled first, since the submenu's own state is read from
            // theirs. Nested submenus are resolved from the inside out in the same way.
            applyAvailability(e.children, available);
            // Dividers and headers are left out of the count because their `enabled` is true by
            // default and would keep a submenu of dead items alive. A submenu without children
            // ends up disabled.
            e.enabled = std::any_of(e.children.cbegin(), e.children.cend(), [](const ClipMenuEntry& c) {
                return (c.type == E::Type::item || c.type == E::Type::submenu) && c.enabled;
            });
        }
    }
}

// The title must match in full, including any part filled in by `build`, such as the count in
// "Keywords (2)". The result points into `entries`, so it holds only while that list lives
// unchanged; don't pass a temporary list and keep the pointer.
const ClipMenuEntry* find(const QList<ClipMenuEntry>& entries, const QString& title)
{
    for (const ClipMenuEntry& e : entries) {
        // A row is tested before its children, and its whole subtree before the next sibling, so
        // with repeated titles the one highest in the opened-out menu wins.
        if (e.title == title)
            return &e;
        if (const ClipMenuEntry* inner = find(e.children, title))
            return inner;
    }
    // Also ends each search of an empty child list, which is how the recursion stops at items,
    // dividers and headers.
    return nullptr;
}

} // namespace oryn::ClipContextMenu
