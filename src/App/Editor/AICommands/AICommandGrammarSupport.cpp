#include "App/Editor/AICommands/AICommandGrammarSupport.h"

#include "App/Editor/AICommands/AICommandClipsAsTyped.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/SemanticTrack.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace oryn::AICommandGrammarSupport {

void toast(AICommandRouter& router, bool success, const QString& name, QList<QString> clips, const QString& message)
{
    AIEditResult result;
    result.success = success;
    result.appliedCommandName = name;
    result.affectedClipIDs = std::move(clips);
    result.message = message;
    router.showAIToast(result);
}

/// Every clip, primary storyline first, then the connected clips.
QList<const Clip*> allClips(const Timeline& timeline)
{
    QList<const Clip*> clips;
    for (const Clip& c : timeline.primaryStoryline)
        clips.append(&c);
    for (const Clip& c : timeline.connectedClips)
        clips.append(&c);
    return clips;
}

const Clip* findClip(const Timeline& timeline, const QString& id)
{
    return oryn::findClip(timeline, id);
}

bool editEachClip(EditorStore& store, const QList<QString>& ids, const ClipCommand& edit)
{
    return store.editClips(ids, [&](const Timeline& timeline, const QString& id) -> EditorStore::CommandPtr {
        const Clip* clip = findClip(timeline, id);
        return clip ? edit(timeline, *clip) : nullptr;
    });
}

/// The inspector's clip, as the line was typed within a line of several requests.
QString inspectorClip(AICommandRouter& router)
{
    if (const AICommandClipsAsTyped* typed = router.clipsAsTyped())
        return typed->inspectorClip;
    return SessionReadouts::selectedClipID(router.session());
}

/// The store's selection as a list, else the inspector's clip (possibly empty).
QList<QString> targetClips(AICommandRouter& router)
{
    if (const AICommandClipsAsTyped* typed = router.clipsAsTyped())
        return typed->selection.isEmpty() ? QList<QString>{typed->inspectorClip} : typed->selection;
    const QSet<QString>& selected = router.session().store().selectedClipIDs();
    if (!selected.isEmpty())
        return QList<QString>(selected.cbegin(), selected.cend());
    return {SessionReadouts::selectedClipID(router.session())};
}

OneClip oneClip(AICommandRouter& router, const Timeline& timeline, const AICommandText& text, const QString& title)
{
    const NamedClips named = namedClips(timeline, text);
    if (!named.refusal.isEmpty())
        return {{}, named.refusal};
    if (!named.named)
        return {inspectorClip(router), {}};
    if (named.ids.size() != 1)
        return {{},
                QStringLiteral("%1 works on one clip at a time, and the request names %2; name one; nothing was "
                               "changed.")
                    .arg(title, plural(named.ids.size(), "clip"))};
    return {named.ids.first(), {}};
}

std::optional<QString> oneClipOrRefuse(AICommandRouter& router, const AICommandText& text, const QString& title)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!timeline)
        return inspectorClip(router);
    const OneClip one = oneClip(router, *timeline, text, title);
    if (!one.refusal.isEmpty()) {
        toast(router, false, title, {}, one.refusal);
        return std::nullopt;
    }
    return one.id;
}

/// The ids of `ids` that name a clip of `timeline`, each once, in order.
QList<QString> clipsOnTimeline(const Timeline& timeline, const QList<QString>& ids)
{
    const QHash<QString, const Clip*> byID = clipsByID(timeline);
    QList<QString> found;
    QSet<QString> seen;
    for (const QString& id : ids)
        if (!id.isEmpty() && byID.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            found.append(id);
        }
    return found;
}

/// A timeline frame for `seconds` at `fps`, bounded so that a huge number never overflows.
std::optional<qint64> framesFor(double seconds, double fps)
{
    const double frames = seconds * fps;
    if (!std::isfinite(frames) || frames < 0 || frames > double(std::numeric_limits<qint32>::max()) * 1000.0)
        return std::nullopt;
    return qint64(frames);
}

bool removable(const Clip& c)
{
    return !ClipKind::isGap(c.type) && !c.locked
        && !(c.details().constraints && c.details().constraints->protectedRegion);
}

bool aiStep(EditorStore& store, const QString& name, const std::function<void()>& edit)
{
    const std::optional<Timeline> before = store.currentTimeline();
    store.beginTransaction();
    edit();
    if (store.currentTimeline() == before) {
        store.rollbackTransaction();
        return false;
    }
    store.commitTransaction(name, true);
    return true;
}

bool executeAsAI(EditorStore& store, const TimelineSnapshotCommand& command)
{
    if (command.after() == command.before())
        return false;
    store.execute(std::make_shared<TimelineSnapshotCommand>(command.name(), command.before(), command.after(), true));
    return true;
}

QString plural(qsizetype n, const char* word)
{
    return CountText::of(n, QString::fromLatin1(word));
}

namespace {

int ordinalOf(const QString& word)
{
    static const QStringList ordinals{QStringLiteral("first"),   QStringLiteral("second"),   QStringLiteral("third"),
                                      QStringLiteral("fourth"),  QStringLiteral("fifth"),    QStringLiteral("sixth"),
                                      QStringLiteral("seventh"), QStringLiteral("eighth"),   QStringLiteral("ninth"),
                                      QStringLiteral("tenth"),   QStringLiteral("eleventh"), QStringLiteral("twelfth")};
    if (const qsizetype i = ordinals.indexOf(word); i >= 0)
        return int(i) + 1;
    bool ok = false;
    const int n = word.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

/// A role as the commands compare it: lower case, under the one name of each of
/// the editor's other names for it ("dialog", "effects", "b-roll").
QString canonicalRole(const QString& role)
{
    const QString r = role.trimmed().toLower();
    if (r == QLatin1String("dialog"))
        return QStringLiteral("dialogue");
    if (r == QLatin1String("effects") || r == QLatin1String("sound effects") || r == QLatin1String("effect"))
        return QStringLiteral("sfx");
    if (r == QLatin1String("b-roll") || r == QLatin1String("b roll"))
        return QStringLiteral("broll");
    return r;
}

/// The clip's own role: its clip role when it has one, else, for a sound clip,
/// the role of the lane it sits on. Never the audio settings' role, which every
/// clip carries as "dialogue" until someone sets it.
QString ownRole(const Clip& c)
{
    if (const QString own = c.details().semanticRole.value_or(QString()).trimmed(); !own.isEmpty())
        return canonicalRole(own);
    if (!ClipKind::isAudio(c.type))
        return {};
    switch (resolveSemanticTrack(std::nullopt, c.type, c.layerIndex)) {
    case SemanticTrack::dialogue: return QStringLiteral("dialogue");
    case SemanticTrack::music: return QStringLiteral("music");
    case SemanticTrack::sfx: return QStringLiteral("sfx");
    default: return {};
    }
}

/// The roles a request may name by word ("the music"): those of the clips on the
/// timeline under each of their names, and the three every editor knows even when
/// no clip has them yet (so "mute the effects" with none is refused, not read as
/// every sound clip).
QStringList rolesOf(const Timeline& timeline)
{
    QStringList roles{QStringLiteral("music"), QStringLiteral("dialogue"), QStringLiteral("sound effects"),
                      QStringLiteral("effects")};
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z -]{0,30}$"));
    const auto add = [&](const QString& role) {
        if (plain.match(role).hasMatch() && !roles.contains(role))
            roles.append(role);
    };
    for (const Clip* c : allClips(timeline)) {
        const QString role = ownRole(*c);
        add(c->details().semanticRole.value_or(QString()).trimmed().toLower());
        add(role);
        if (role == QLatin1String("dialogue"))
            add(QStringLiteral("dialog"));
        if (role == QLatin1String("sfx")) {
            add(QStringLiteral("sound effects"));
            add(QStringLiteral("effects"));
        }
        if (role == QLatin1String("broll"))
            add(QStringLiteral("b-roll"));
    }
    // Longer names first, so "sound effects" is read whole before "effects".
    std::stable_sort(roles.begin(), roles.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return roles;
}

bool hasRole(const Clip& c, const QString& role)
{
    const QString own = ownRole(c);
    return !own.isEmpty() && own == canonicalRole(role);
}

/// The ways a request points at clips, read on its text with digits, in the
/// order they are read (each reads only what the ones before it left).
struct ReferenceForms {
    QRegularExpression numbers; ///< "clips 2 to 4", "clips 2, 3 and 5"
    QRegularExpression runs; ///< "the first 3 clips", "the last two clips"
    QRegularExpression ordinals; ///< "the 2nd and 3rd clips", "the first and last clips"
    QRegularExpression ordinal; ///< "the third clip", "the 2nd clip", "the second clip from the end"
    QRegularExpression numbered; ///< "clip 3", "clip #3", "clip number 3"
    QRegularExpression item; ///< one place of an ordinal list
    /// Every form that writes a place, in reading order.
    std::array<const QRegularExpression*, 5> all() const { return {&numbers, &runs, &ordinals, &ordinal, &numbered}; }
};

// One place counted in words: "third", "3rd", "last", "second to last",
// "next-to-last", "penultimate".
constexpr char kOrdinalWord[] =
    R"((?:first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth|eleventh|twelfth|last|\d+(?:st|nd|rd|th)))";
constexpr char kToLast[] = R"((?:[\s-]+to)?[\s-]+last)";
constexpr char kNextToLast[] = R"((?:next[\s-]+to[\s-]+last|penultimate))";

const ReferenceForms& referenceForms()
{
    static const ReferenceForms forms = [] {
        const QString word = QLatin1String(kOrdinalWord);
        const QString toLast = QLatin1String(kToLast);
        const QString nextToLast = QLatin1String(kNextToLast);
        const QString place = QStringLiteral("(?:%1(?:%2)?|%3)").arg(word, toLast, nextToLast);
        return ReferenceForms{
            QRegularExpression(QStringLiteral(
                R"(\bclips\s+(?:number\s+|#)?(\d+)\s*((?:(?:to|through|-|–)\s*#?\d+)|(?:(?:\s*,\s*|\s+and\s+|\s*&\s*)#?\d+)+)?(?![\w.]))")),
            QRegularExpression(QStringLiteral(R"(\b(first|last)\s+(\d+)\s+clips\b)")),
            QRegularExpression(
                QStringLiteral(R"(\b(%1(?:(?:\s*,\s*(?:and\s+)?|\s+and\s+|\s*&\s*)(?:the\s+)?%1)+)\s+clips?\b)")
                    .arg(place)),
            QRegularExpression(
                QStringLiteral(R"(\b(%1|%3)(%2)?\s+clip\b(\s+from\s+the\s+end\b)?)").arg(word, toLast, nextToLast)),
            QRegularExpression(QStringLiteral(R"(\bclip\s+(?:number\s+|no\.?\s*|#)?([+-]?\d+(?:\.\d+)?)(?![\w.]))")),
            QRegularExpression(QStringLiteral(R"(\b(%1|%3)(%2)?)").arg(word, toLast, nextToLast)),
        };
    }();
    return forms;
}

/// `text` with a reference written where a word touched it ("pre-clipref") set
/// apart by spaces, so that it is read as a reference and never shown as a word.
QString referencesApart(QString text)
{
    static const QRegularExpression before(QStringLiteral(R"((?<=[\w'-])(?=%1))").arg(QLatin1String(kClipReference)));
    static const QRegularExpression after(QStringLiteral(R"((?<=%1)(?=[\w'-]))").arg(QLatin1String(kClipReference)));
    text.replace(before, QStringLiteral(" "));
    text.replace(after, QStringLiteral(" "));
    return text;
}

/// The 1-based place of an ordinal of a storyline of `count` clips: `word`
/// ("third", "3rd", "last", "next to last"), counted from the end when `fromEnd`
/// (below 1 when that is before the first clip); none for no ordinal.
std::optional<qint64> ordinalPlace(const QString& word, bool fromEnd, qsizetype count)
{
    static const QRegularExpression nextToLast(QStringLiteral("^%1$").arg(QLatin1String(kNextToLast)));
    if (nextToLast.match(word).hasMatch())
        return qint64(count) - 1;
    const bool last = word == QLatin1String("last");
    const int n = last ? 1 : ordinalOf(word.at(0).isDigit() ? word.chopped(2) : word);
    if (n < 1)
        return std::nullopt;
    return last || fromEnd ? qint64(count) - (n - 1) : qint64(n);
}

QRegularExpression roleForm(const QStringList& roles)
{
    QStringList escaped;
    for (const QString& r : roles)
        escaped << QRegularExpression::escape(r);
    const QString any = escaped.join(u'|');
    return QRegularExpression(QStringLiteral(R"(\bthe\s+(%1)(?:\s+(?:clips?|tracks?))?\b|\b(%1)\s+clips?\b)").arg(any));
}

// A clip named by what it is called or says: "the clip called "Beach"". A quoted
// name ends at its closing quote, so the command may go on after it ("the clip
// called "Beach" over 2 seconds"); an unquoted one runs to the end.
std::optional<NamedClips> clipsByName(const Timeline& timeline, const AICommandText& text)
{
    static const QRegularExpression saysQuoted(
        QStringLiteral(R"RE(\b(?:that says|saying|called|named)\s+(?:"([^"]+)"|\x{201C}([^\x{201D}]+)\x{201D}))RE"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression says(
        QStringLiteral(R"(\b(?:that says|saying|called|named)\s+["\x{201C}']?(.+?)["\x{201D}']?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch quoted = saysQuoted.match(text.trimmed);
    const QRegularExpressionMatch said = quoted.hasMatch() ? quoted : says.match(text.trimmed);
    if (!said.hasMatch())
        return std::nullopt;
    NamedClips named;
    named.named = true;
    const QString wanted = (quoted.hasMatch() ? said.captured(1) + said.captured(2) : said.captured(1)).trimmed();
    for (const Clip* c : allClips(timeline)) {
        const QString title = c->details().titleText.value_or(QString());
        if ((c->name.compare(wanted, Qt::CaseInsensitive) == 0 || title.compare(wanted, Qt::CaseInsensitive) == 0)
            && !named.ids.contains(c->id))
            named.ids.append(c->id);
    }
    if (named.ids.isEmpty())
        named.refusal = QStringLiteral("No clip is named or says \"%1\"; nothing was changed.").arg(wanted.left(80));
    return named;
}

// A clip's own id after "clip" or "scene" (what the inspector's tiles send).
void readClipIds(const Timeline& timeline, const AICommandText& text, QList<QString>& byID, NamedClips& named)
{
    static const QRegularExpression idForm(QStringLiteral(R"(\b(?:clip|scene)\s+([^\s"]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = idForm.globalMatch(text.cut); it.hasNext();) {
        const QString word = it.next().captured(1);
        bool number = false;
        word.toDouble(&number);
        if (number) // "clip 3" is the third clip, whatever the ids
            continue;
        for (const Clip* c : allClips(timeline))
            if (c->id.compare(word, Qt::CaseInsensitive) == 0 && !byID.contains(c->id)) {
                named.named = true;
                byID.append(c->id);
            }
    }
}

// "clips 2 to 4", "clips 2, 3 and 5": the places they list (1-based), or false with
// the refusal in `named`.
bool readListedClips(const QString& digits, qsizetype count, QList<qint64>& indexes, NamedClips& named)
{
    for (auto it = referenceForms().numbers.globalMatch(digits); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        named.named = true;
        const qint64 first = m.captured(1).toLongLong();
        const QString rest = m.captured(2);
        static const QRegularExpression number(QStringLiteral(R"(\d+)"));
        QList<qint64> listed{first};
        for (auto n = number.globalMatch(rest); n.hasNext();)
            listed.append(n.next().captured().toLongLong());
        static const QRegularExpression span(QStringLiteral(R"(^\s*(?:to|through|-|–))"));
        if (listed.size() == 2 && span.match(rest).hasMatch()) {
            const qint64 last = listed.at(1);
            if (last < first || first < 1) {
                named.refusal = QStringLiteral("\u201C%1\u201D names no clips: count up from 1, such as \u201Cclips 2 "
                                               "to 4\u201D; nothing was changed.")
                                    .arg(m.captured().trimmed());
                return false;
            }
            listed.clear();
            for (qint64 i = first; i <= std::min<qint64>(last, count + 1); ++i)
                listed.append(i);
            if (last > count)
                listed.append(last);
        }
        indexes.append(listed);
    }
    return true;
}

// "the third clip", "the second clip from the end", "the last clip".
void readOrdinalClips(const QString& rest, qsizetype count, QList<qint64>& indexes, NamedClips& named)
{
    for (auto it = referenceForms().ordinal.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch o = it.next();
        named.named = true;
        // "the second clip from the end", "the second to last clip": counted back from the last.
        const bool fromEnd = o.capturedStart(2) >= 0 || o.capturedStart(3) >= 0;
        if (const std::optional<qint64> place = ordinalPlace(o.captured(1), fromEnd, count))
            indexes.append(*place);
    }
}

// "the 2nd and 3rd clips", "the first and last clips", "the first 3 clips", "the
// last two clips": each place, as number lists give them.
void readOrdinalLists(const QString& rest, qsizetype count, QList<qint64>& indexes, NamedClips& named)
{
    const ReferenceForms& forms = referenceForms();
    for (auto it = forms.runs.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch r = it.next();
        named.named = true;
        const qint64 n = std::min<qint64>(r.captured(2).toLongLong(), qint64(std::numeric_limits<int>::max()));
        if (n < 1) {
            named.refusal = QStringLiteral("\u201C%1\u201D names no clips; nothing was changed.").arg(r.captured());
            return;
        }
        // More than the timeline holds is refused by the place past its end.
        const bool fromEnd = r.captured(1) == QLatin1String("last");
        for (qint64 k = 1; k <= std::min<qint64>(n, qint64(count) + 1); ++k)
            indexes.append(fromEnd ? qint64(count) - n + k : k);
    }
    const QString left = QString(rest).replace(forms.runs, QLatin1String(kClipReference));
    for (auto it = forms.ordinals.globalMatch(left); it.hasNext();) {
        const QRegularExpressionMatch list = it.next();
        named.named = true;
        for (auto p = forms.item.globalMatch(list.captured(1)); p.hasNext();) {
            const QRegularExpressionMatch one = p.next();
            if (const std::optional<qint64> place = ordinalPlace(one.captured(1), one.capturedStart(2) >= 0, count))
                indexes.append(*place);
        }
    }
}

// "clip 3", "clip #3": the place, or false with the refusal in `named`.
bool readNumberedClips(const QString& rest, qsizetype count, QList<qint64>& indexes, NamedClips& named)
{
    for (auto it = referenceForms().numbered.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double n = m.captured(1).toDouble();
        named.named = true;
        if (n != std::trunc(n) || n < 1) {
            named.refusal = QStringLiteral("There is no clip %1: clips are counted from 1 (the timeline has %2); "
                                           "nothing was changed.")
                                .arg(m.captured(1), plural(count, "clip"));
            return false;
        }
        indexes.append(n > 1e6 ? std::numeric_limits<int>::max() : qint64(n));
    }
    return true;
}

// Whether every place is on the storyline; false with the refusal in `named`.
bool placesExist(const QList<qint64>& indexes, qsizetype count, NamedClips& named)
{
    const auto noSuchClip = [&](const QString& which) {
        return count == 0 ? QStringLiteral("The timeline has no clips; nothing was changed.")
                          : QStringLiteral("There is no clip %1: the timeline has %2; nothing was changed.")
                                .arg(which, plural(count, "clip"));
    };
    for (qint64 index : indexes) {
        if (index < 1 || index > count) {
            named.refusal = index < 1 ? QStringLiteral("The timeline has %1, fewer than that counted from the end; "
                                                       "nothing was changed.")
                                            .arg(plural(count, "clip"))
                                      : noSuchClip(QString::number(index));
            if (count == 0)
                named.refusal = noSuchClip({});
            return false;
        }
    }
    return true;
}

// Roles: "the music", "dialogue clips"; false with the refusal in `named`.
bool readRoleClips(const Timeline& timeline, const QString& rest, QList<QString>& byRole, NamedClips& named)
{
    for (auto it = roleForm(rolesOf(timeline)).globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch r = it.next();
        const QString role = r.captured(1).isEmpty() ? r.captured(2) : r.captured(1);
        named.named = true;
        bool any = false;
        for (const Clip* c : allClips(timeline))
            if (!ClipKind::isGap(c->type) && hasRole(*c, role)) {
                any = true;
                if (!byRole.contains(c->id))
                    byRole.append(c->id);
            }
        if (!any) {
            named.refusal = QStringLiteral("No clip has the role %1; nothing was changed.").arg(role);
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

NamedClips namedClipsOn(const Timeline& timeline, const AICommandText& text)
{
    QList<const Clip*> storyline;
    for (const Clip& c : timeline.primaryStoryline)
        if (!ClipKind::isGap(c.type))
            storyline.append(&c);
    if (std::optional<NamedClips> byName = clipsByName(timeline, text))
        return *byName;
    NamedClips named;
    QList<QString> byID;
    readClipIds(timeline, text, byID, named);
    // Every reference counts: "clip 2 and the last clip" are two clips. Storyline
    // clips are counted from 1; "clip twelve" and "clip 12" are one clip.
    const QString digits = AICommandNumbers::withDigits(text.normalized);
    const ReferenceForms& forms = referenceForms();
    const qsizetype count = storyline.size();
    QList<qint64> indexes; // 1-based storyline places
    if (!readListedClips(digits, count, indexes, named))
        return named;
    // "the second clip 3 times": a form reads only what the ones before it left.
    QString rest = digits;
    rest.replace(forms.numbers, QLatin1String(kClipReference));
    readOrdinalLists(rest, count, indexes, named);
    if (!named.refusal.isEmpty())
        return named;
    rest.replace(forms.runs, QLatin1String(kClipReference));
    rest.replace(forms.ordinals, QLatin1String(kClipReference));
    readOrdinalClips(rest, count, indexes, named);
    rest.replace(forms.ordinal, QLatin1String(kClipReference));
    if (!readNumberedClips(rest, count, indexes, named) || !placesExist(indexes, count, named))
        return named;
    QList<QString> byRole;
    rest.replace(forms.numbered, QLatin1String(kClipReference));
    if (!readRoleClips(timeline, rest, byRole, named) || !named.named)
        return named;
    // In timeline order, each once.
    QSet<const Clip*> atPlaces;
    for (const qint64 index : indexes)
        atPlaces.insert(storyline.at(index - 1));
    QSet<QString> wanted(byRole.cbegin(), byRole.cend());
    wanted.unite(QSet<QString>(byID.cbegin(), byID.cend()));
    QSet<QString> seen;
    for (const Clip* c : allClips(timeline))
        if ((atPlaces.contains(c) || wanted.contains(c->id)) && !seen.contains(c->id)) {
            seen.insert(c->id);
            named.ids.append(c->id);
        }
    return named;
}

} // namespace

NamedClips namedClips(const Timeline& timeline, const AICommandText& text)
{
    if (!text.asTyped)
        return namedClipsOn(timeline, text);
    // Within a line of several requests every reference means what it meant as the
    // line was typed; a clip an earlier request took away is named, never replaced
    // by the one now in its place.
    NamedClips named = namedClipsOn(text.asTyped->timeline, text);
    if (!named.refusal.isEmpty())
        return named;
    const QHash<QString, const Clip*> now = clipsByID(timeline);
    for (const QString& id : named.ids)
        if (!now.contains(id)) {
            const Clip* was = findClip(text.asTyped->timeline, id);
            named.refusal = QStringLiteral("%1 is no longer on the timeline; nothing was changed.")
                                .arg(was && !was->name.isEmpty() ? was->name.left(80) : QStringLiteral("That clip"));
            named.ids.clear();
            break;
        }
    return named;
}

namespace {

QString blankedReferences(const QString& normalized, const QStringList& roles)
{
    QString digits = AICommandNumbers::withDigits(normalized);
    const ReferenceForms& forms = referenceForms();
    for (const QRegularExpression* form : forms.all())
        digits.replace(*form, QLatin1String(kClipReference));
    digits.replace(roleForm(roles), QLatin1String(kClipReference));
    return referencesApart(digits);
}

} // namespace

QString withoutClipReferences(const Timeline& timeline, const QString& normalized)
{
    QString blanked = blankedReferences(normalized, rolesOf(timeline));
    // A clip's own id after "clip" or "scene" is a reference too.
    QSet<QString> ids;
    for (const Clip* c : allClips(timeline))
        ids.insert(c->id.toLower());
    static const QRegularExpression idForm(QStringLiteral(R"(\b(?:clip|scene)\s+([^\s"]+))"));
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = idForm.match(blanked, from);
        if (!m.hasMatch())
            break;
        from = m.capturedEnd();
        if (!ids.contains(m.captured(1)))
            continue;
        blanked.replace(m.capturedStart(1), m.capturedLength(1), QLatin1String(kClipReference));
        from = m.capturedStart(1) + qsizetype(qstrlen(kClipReference));
    }
    return blanked;
}

QString withoutClipReferences(const QString& normalized)
{
    return blankedReferences(normalized, {QStringLiteral("music"), QStringLiteral("dialogue")});
}

QString markedClipReferences(const Timeline* timeline, const QString& normalized, QStringList& typed)
{
    typed.clear();
    QString text = AICommandNumbers::withDigits(normalized);
    // Each reference becomes kClipReference and a letter index into `typed`.
    const auto marker = [&](const QString& reference) -> QString {
        QString index;
        for (qsizetype k = typed.size();; k = k / 26 - 1) {
            index.prepend(QChar(char16_t(u'a' + k % 26)));
            if (k < 26)
                break;
        }
        typed.append(reference);
        return QLatin1String(kClipReference) + index;
    };
    // A marker that touches a word is set apart from it, so each stays one word.
    const auto touches = [](QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'\'' || c == u'_'; };
    const auto apart = [&](QString& out, const QString& mark, QChar next) {
        if (!out.isEmpty() && touches(out.back()))
            out += u' ';
        out += mark;
        if (touches(next))
            out += u' ';
    };
    const auto mark = [&](const QRegularExpression& form) {
        QString out;
        qsizetype from = 0;
        for (auto it = form.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(from, m.capturedStart() - from);
            apart(out, marker(m.captured()), m.capturedEnd() < text.size() ? text.at(m.capturedEnd()) : QChar());
            from = m.capturedEnd();
        }
        out += QStringView(text).mid(from);
        text = out;
    };
    const ReferenceForms& forms = referenceForms();
    for (const QRegularExpression* form : forms.all())
        mark(*form);
    mark(roleForm(timeline ? rolesOf(*timeline) : QStringList{QStringLiteral("music"), QStringLiteral("dialogue")}));
    if (timeline) {
        QSet<QString> ids;
        for (const Clip* c : allClips(*timeline))
            ids.insert(c->id.toLower());
        static const QRegularExpression idForm(QStringLiteral(R"(\b(?:clip|scene)\s+([^\s"]+))"));
        QString out;
        qsizetype from = 0;
        for (auto it = idForm.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!ids.contains(m.captured(1)))
                continue;
            out += QStringView(text).mid(from, m.capturedStart() - from);
            out += marker(m.captured());
            from = m.capturedEnd();
        }
        out += QStringView(text).mid(from);
        text = out;
    }
    return text;
}

QList<std::pair<qsizetype, qsizetype>> ordinalListSpans(const QString& normalized)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (auto it = referenceForms().ordinals.globalMatch(normalized); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        spans.append({m.capturedStart(), m.capturedEnd()});
    }
    return spans;
}

QList<QString> changedClips(const Timeline& before, const Timeline& after, const QList<QString>& ids)
{
    const QHash<QString, const Clip*> wasByID = clipsByID(before);
    const QHash<QString, const Clip*> nowByID = clipsByID(after);
    QList<QString> changed;
    QSet<QString> seen;
    for (const QString& id : ids) {
        const Clip* was = wasByID.value(id);
        const Clip* now = nowByID.value(id);
        if ((was || now) && !(was && now && *was == *now) && !seen.contains(id)) {
            seen.insert(id);
            changed.append(id);
        }
    }
    return changed;
}

} // namespace oryn::AICommandGrammarSupport
