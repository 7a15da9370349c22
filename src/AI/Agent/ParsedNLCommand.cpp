/*
 * Turns a chat-completion reply into an edit command and judges it against a timeline before an
 * edit is built from it. fromCompletion() unwraps the response body and hands the inner text to
 * fromReply(), which answers nothing when no intent can be read but otherwise keeps the command,
 * with the first thing wrong noted in replyFault. refusalOver() returns the first reason the
 * command does not fit the timeline, and toEditType() builds the edit, filling in defaults for
 * what was left out. toEditType() looks at neither replyFault nor the schema's fault, so
 * refusalOver() has to be asked first. Both work on the parameter keys as ReplyParamSchema::read()
 * spells them.
 */
#include "AI/Agent/ParsedNLCommand.h"

#include "AI/Agent/ReplyParamSchema.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/ShownText.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// A timeline's rate for converting seconds; 30 when it is not a usable number.
double rateOf(const Timeline& timeline)
{
    const double rate = timeline.frameRate;
    // The finite test also turns away infinity, which would pass "rate > 0" and make every limit
    // computed from the rate infinite.
    return std::isfinite(rate) && rate > 0 ? rate : 30.0;
}

// An integer parameter: a JSON number with no fractional part.
std::optional<qint64> integerParam(const QMap<QString, CodableValue>& params, const QString& name)
{
    const auto it = params.constFind(name);
    if (it == params.cend())
        return std::nullopt;
    // A value stored as an integer is taken as it is, so the bound below applies to doubles alone.
    if (const qint64* whole = it->asInt())
        return *whole;
    // A model may write 15.0 for 15: that is accepted, 15.5 is not. The bound stays just under
    // 2^53, up to which a double holds each whole number exactly, and keeps the cast to qint64 in
    // range.
    if (const double* number = it->asDouble();
        number && std::isfinite(*number) && std::trunc(*number) == *number && std::fabs(*number) < 9.0e15)
        return qint64(*number);
    return std::nullopt;
}

// Reads an integer or a floating value as a double. The result is not tested for being finite, so
// callers compare in a form that NaN fails or test it themselves.
std::optional<double> numberParam(const QMap<QString, CodableValue>& params, const QString& name)
{
    const auto it = params.constFind(name);
    if (it == params.cend())
        return std::nullopt;
    if (const qint64* whole = it->asInt())
        return double(*whole);
    if (const double* number = it->asDouble())
        return *number;
    return std::nullopt;
}

// Absent and "present but not text" give the same empty answer. A caller that must tell them apart
// checks for the key first.
std::optional<QString> stringParam(const QMap<QString, CodableValue>& params, const QString& name)
{
    const auto it = params.constFind(name);
    if (it == params.cend() || !it->asString())
        return std::nullopt;
    return *it->asString();
}

// Ids in storyline order; connected clips are left out. A negative limit means no limit, while 0
// gives an empty list.
QList<QString> storylineIDs(const Timeline& timeline, qsizetype limit = -1)
{
    QList<QString> ids;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (limit >= 0 && ids.size() >= limit)
            break;
        ids << clip.id;
    }
    return ids;
}

// The intents the keyword router reads, with the phrase handed to it.
const QHash<QString, QString>& routerPhrases()
{
    // Built once and returned by reference, so an iterator from one call may be compared with
    // cend() from another, as toEditType() does. An intent missing from both this table and the
    // branches of toEditType() gives no edit.
    static const QHash<QString, QString> phrases{
        {QStringLiteral("edit_like_clean_tech"), QStringLiteral("edit like clean tech review")},
        {QStringLiteral("edit_like_kinetic_vlog"), QStringLiteral("edit like kinetic urban vlog")},
        {QStringLiteral("edit_like_high_energy"), QStringLiteral("edit like high-energy challenge")},
        {QStringLiteral("show_creator_library"), QStringLiteral("show creator library")},
        {QStringLiteral("clear_creator_style"), QStringLiteral("clear style")},
        {QStringLiteral("score_edit"), QStringLiteral("score my edit")},
        {QStringLiteral("generate_chapters"), QStringLiteral("generate chapters")},
        {QStringLiteral("add_title_card"), QStringLiteral("add title card")},
        {QStringLiteral("pacing_check"), QStringLiteral("check pacing")},
        {QStringLiteral("beat_sync"), QStringLiteral("sync to beat")},
        {QStringLiteral("transcribe"), QStringLiteral("transcribe")},
        {QStringLiteral("b_roll"), QStringLiteral("suggest b roll")},
        {QStringLiteral("j_cut"), QStringLiteral("j cut selected clip 15 frames")},
        {QStringLiteral("l_cut"), QStringLiteral("l cut selected clip 15 frames")},
        {QStringLiteral("match_frame"), QStringLiteral("match frame")},
        {QStringLiteral("reveal_in_browser"), QStringLiteral("reveal in browser")},
        {QStringLiteral("append_to_timeline"), QStringLiteral("append to timeline")},
        {QStringLiteral("create_audition"), QStringLiteral("create audition")},
    };
    // The phrases are fixed text: the reply chooses one by its intent, and none of its parameters
    // goes into it.
    return phrases;
}

AIEditType naturalLanguage(const QString& query)
{
    return AIEditType{AIEditKinds::NaturalLanguage{query}};
}

} // namespace

std::optional<ParsedNLCommand> ParsedNLCommand::fromCompletion(QByteArrayView body)
{
    // Two layers of JSON are read: the response body here, then the message's content, which is
    // itself JSON text. For example
    // {"choices":[{"message":{"content":"{\"intent\":\"beat_sync\"}"}}]} passes
    // {"intent":"beat_sync"} on to fromReply().
    const auto parsed = parseJson(body);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    // Each level is checked for presence and type before it is entered, because front() on an
    // empty array and find() results at end() must not be dereferenced. Choices after the first
    // are ignored.
    const auto choices = parsed->find("choices");
    if (choices == parsed->end() || !choices->is_array() || choices->empty() || !choices->front().is_object())
        return std::nullopt;
    const Json& first = choices->front();
    const auto message = first.find("message");
    if (message == first.end() || !message->is_object())
        return std::nullopt;
    // The content may be null or a list in a well-formed response; only a string can hold the
    // command.
    const auto content = message->find("content");
    if (content == message->end() || !content->is_string())
        return std::nullopt;
    // The view points into the string owned by "parsed", which lives until fromReply() has
    // returned its own copy of what it needs.
    const std::string& text = content->get_ref<const std::string&>();
    return fromReply(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::optional<ParsedNLCommand> ParsedNLCommand::fromReply(QByteArrayView text)
{
    // Two kinds of failure are kept apart from here on. Without a readable intent there is no
    // command and the answer is nothing; with one, later problems go into "fault", so that
    // refusalOver() can say why the command is not carried out.
    const auto parsed = parseJson(text);
    if (!parsed || !parsed->is_object() || parsed->empty())
        return std::nullopt;
    // Points at the object that holds the intent: the reply itself, or the first entry of its
    // list. It stays valid as long as "parsed" does.
    const Json* object = &*parsed;
    std::optional<QString> fault;
    // A reply may wrap its intent in a list; one command takes kMaxIntents of them.
    if (const auto list = parsed->find("intents"); list != parsed->end() && list->is_array()) {
        // Too many intents is a fault and not a failed parse: the first one is still read below,
        // so the refusal has a command to belong to.
        if (qsizetype(list->size()) > kMaxIntents)
            fault = QStringLiteral("the reply asks for %1 and one command takes at most %2")
                        .arg(CountText::of(qsizetype(list->size()), u"edit"))
                        .arg(kMaxIntents);
        // An intent at the top level wins over the list. An empty list, or one whose first entry
        // is not an object, leaves the reply itself as the object, and the intent check below then
        // answers nothing.
        if (!parsed->contains("intent") && !list->empty() && list->front().is_object())
            object = &list->front();
    }
    const auto intent = object->find("intent");
    if (intent == object->end() || !intent->is_string())
        return std::nullopt;
    ParsedNLCommand command;
    command.intent = QString::fromStdString(intent->get<std::string>());
    // A params of null counts as left out and leaves the command's map empty, with no fault.
    if (const auto params = object->find("params"); params != object->end() && !params->is_null()) {
        CodableValue value;
        if (params->is_object() && fromJson(*params, value) && value.asObject())
            command.params = *value.asObject();
        else if (!fault)
            // A list or a bare value where the parameters belong: nothing of it may
            // stand in for what the model meant, and no default either.
            fault = QStringLiteral("its params is not an object");
    }
    // A missing confidence keeps the member's initial value and is not a fault.
    if (const auto confidence = object->find("confidence"); confidence != object->end()) {
        if (confidence->is_number()) {
            // The number is stored even when it is out of range, since the fault beside it already
            // makes refusalOver() refuse. The negated comparison also catches NaN.
            command.confidence = confidence->get<double>();
            if (!(command.confidence >= 0.0 && command.confidence <= 1.0) && !fault)
                fault = QStringLiteral("its confidence is outside 0 to 1");
        } else if (!fault) {
            fault = QStringLiteral("its confidence is not a number");
        }
    }
    // The summary is only for show, so a missing or non-text one is replaced by the intent's name
    // instead of being a fault.
    const auto summary = object->find("friendly_summary");
    command.friendlySummary = summary != object->end() && summary->is_string()
        ? QString::fromStdString(summary->get<std::string>())
        : command.intent;
    // The earliest fault is the one kept: each later check leaves it alone once it is set.
    command.replyFault = fault;
    return command;
}

namespace {

/// How much of a reply's key a refusal shows.
constexpr qsizetype kShownKeyBound = 64;

/// The reply's list of clip ids under `key` as text, or none when it has none; a
/// list that is not all strings gives an empty optional inside.
std::optional<std::optional<QList<QString>>> replyClipIDs(const QMap<QString, CodableValue>& params,
                                                          const QString& key = QStringLiteral("clip_ids"))
{
    // There are three answers to tell apart. The outer optional is empty when the key is absent,
    // the inner one when the value is not a list of strings, and otherwise there is a list,
    // possibly empty. Callers test "named", then "*named", before reading "**named".
    const auto it = params.constFind(key);
    if (it == params.cend())
        return std::nullopt;
    const auto* list = it->asArray();
    if (!list)
        return std::optional<QList<QString>>{};
    QList<QString> ids;
    for (const CodableValue& v : *list) {
        // One entry that is not a string spoils the whole list. Dropping just that entry would let
        // the edit run on fewer clips than the reply listed.
        if (!v.asString())
            return std::optional<QList<QString>>{};
        ids << *v.asString();
    }
    return std::optional<QList<QString>>(ids);
}

bool onTimeline(const Timeline& timeline, const QString& id)
{
    // Connected clips count as well as the storyline, unlike in storylineIDs().
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return true;
    return false;
}

/// Keys whose value names one clip, or a list of clips.
bool namesOneClip(const QString& key)
{
    // The suffix takes in keys such as "source_clip_id". The plural spelling ends in "s", so it
    // does not match here and falls to namesClips().
    return key == QLatin1String("clip_id") || key.endsWith(QLatin1String("_clip_id"));
}
bool namesClips(const QString& key)
{
    return key == QLatin1String("clip_ids") || key.endsWith(QLatin1String("_clip_ids"));
}
/// Keys whose value names one marker or asset, or a list of them.
bool namesMarkers(const QString& key)
{
    // Singular and plural are matched together; placesRefusal() tells them apart by the "_ids"
    // ending.
    return key == QLatin1String("marker_id") || key.endsWith(QLatin1String("_marker_id"))
        || key == QLatin1String("marker_ids") || key.endsWith(QLatin1String("_marker_ids"));
}
bool namesAssets(const QString& key)
{
    return key == QLatin1String("asset_id") || key.endsWith(QLatin1String("_asset_id"))
        || key == QLatin1String("asset_ids") || key.endsWith(QLatin1String("_asset_ids"));
}
/// Keys whose value names a lane (the storyline is lane 0).
bool namesLane(const QString& key)
{
    // The index suffixes have no leading underscore, so a bare "lane_index" matches as well as
    // "target_lane_index".
    return key == QLatin1String("lane") || key == QLatin1String("layer") || key.endsWith(QLatin1String("_lane"))
        || key.endsWith(QLatin1String("lane_index")) || key.endsWith(QLatin1String("layer_index"));
}
/// Keys whose value is a place on the timeline, in frames or in seconds.
bool namesFrame(const QString& key)
{
    // "start_frame" matches, but "min_silence_frames" does not: it is a length with a limit of its
    // own in refusalOver(), not a place on the timeline.
    return key.endsWith(QLatin1String("_frame"));
}
bool namesSecond(const QString& key)
{
    // Exact names instead of a "_seconds" suffix, because "target_seconds" is a duration and may
    // well be longer than the timeline.
    return key == QLatin1String("start_seconds") || key == QLatin1String("end_seconds")
        || key == QLatin1String("at_seconds");
}

/// The refusal names how many, never the reply's own strings: an id is whatever
/// the model wrote ("../../../etc/passwd", a line of instructions).
QString shownIDs(const QList<QString>& unknown)
{
    return QStringLiteral("it names %1 not on this timeline")
        .arg(unknown.size() == 1 ? QStringLiteral("a clip") : CountText::of(unknown.size(), u"clip"));
}

/// Why the reply's clip, lane and range keys do not fit `timeline`, or none.
std::optional<QString> placesRefusal(const QMap<QString, CodableValue>& params, const Timeline& timeline,
                                     const QList<QString>& assetIDs)
{
    // Unknown clips are gathered over all keys, each id once, so the refusal can give their
    // number. Other problems return at once and therefore come before this one.
    QList<QString> unknown;
    const auto check = [&](const QString& id) {
        if (!onTimeline(timeline, id) && !unknown.contains(id))
            unknown << id;
    };
    // Both bounds start at 0, so the storyline's lane is in range even with no clips. Clips on
    // lanes 0 to 2 allow -1 to 3, and an empty timeline allows -1 to 1.
    qint64 lowestLane = 0;
    qint64 highestLane = 0;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list) {
            lowestLane = std::min<qint64>(lowestLane, clip.layerIndex);
            highestLane = std::max<qint64>(highestLane, clip.layerIndex);
        }
    const double rate = rateOf(timeline);
    // A negative duration is read as an empty timeline, where 0 is the only place left.
    const qint64 lastFrame = std::max<qint64>(0, timeline.durationFrames);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString& key = it.key();
        // Only keys of these spellings get here, but what precedes the suffix is the
        // reply's: shown as data.
        const QString shownKey = ShownText::escaped(key, kShownKeyBound);
        if (namesOneClip(key)) {
            if (!it->asString())
                return QStringLiteral("its %1 is not a clip id").arg(shownKey);
            check(*it->asString());
        } else if (namesClips(key)) {
            // The key was just found in the map, so the outer optional is set and only the inner
            // one needs a test.
            const auto named = replyClipIDs(params, key);
            if (!*named)
                return QStringLiteral("its %1 is not a list of clip ids").arg(shownKey);
            for (const QString& id : **named)
                check(id);
        } else if (namesMarkers(key) || namesAssets(key)) {
            const bool markers = namesMarkers(key);
            const bool list = key.endsWith(QLatin1String("_ids"));
            QList<QString> ids;
            if (list) {
                const auto named = replyClipIDs(params, key);
                if (!*named)
                    return QStringLiteral("its %1 is not a list of %2 ids")
                        .arg(shownKey, markers ? QStringLiteral("marker") : QStringLiteral("asset"));
                ids = **named;
            } else if (const QString* id = it->asString()) {
                ids = {*id};
            } else {
                return QStringLiteral("its %1 is not %2 id")
                    .arg(shownKey, markers ? QStringLiteral("a marker") : QStringLiteral("an asset"));
            }
            for (const QString& id : ids) {
                // Markers are looked up on the timeline itself, assets in the list the caller
                // handed in, since the timeline is not asked for those.
                const bool known = markers ? std::any_of(timeline.markers.cbegin(), timeline.markers.cend(),
                                                         [&](const Marker& m) { return m.id == id; })
                                           : assetIDs.contains(id);
                if (!known)
                    return QStringLiteral("it names %1 not in this project (\"%2\")")
                        .arg(markers ? QStringLiteral("a marker") : QStringLiteral("a media asset"), id.left(40));
            }
        } else if (namesLane(key)) {
            // integerParam() lets 2.0 through as lane 2 and refuses 1.5 and text.
            const std::optional<qint64> lane = integerParam(params, key);
            if (!lane)
                return QStringLiteral("its %1 is not a whole number").arg(shownKey);
            // A clip may go to a lane beside the outermost ones, never further.
            if (*lane < lowestLane - 1 || *lane > highestLane + 1)
                return QStringLiteral("its %1 is not a lane of this timeline (%2 to %3)")
                    .arg(shownKey)
                    .arg(lowestLane - 1)
                    .arg(highestLane + 1);
        } else if (namesFrame(key)) {
            const std::optional<qint64> frame = integerParam(params, key);
            if (!frame)
                return QStringLiteral("its %1 is not a whole number").arg(shownKey);
            // The end itself is allowed, because a range may stop where the timeline does: with
            // 300 frames, 300 passes and 301 is refused.
            if (*frame < 0 || *frame > lastFrame)
                return QStringLiteral("its %1 is outside the timeline (0 to %2)").arg(shownKey).arg(lastFrame);
        } else if (namesSecond(key)) {
            // Finite is tested here because numberParam() does not, and NaN would slip past both
            // comparisons of the range check below.
            const std::optional<double> seconds = numberParam(params, key);
            if (!seconds || !std::isfinite(*seconds))
                return QStringLiteral("its %1 is not a number").arg(shownKey);
            // Seconds are converted to frames for the comparison. With 300 frames at 30 per
            // second, 10.0 gives 300 and passes, while 10.1 gives 303 and is refused.
            if (*seconds < 0 || *seconds * rate > double(lastFrame))
                return QStringLiteral("its %1 is outside the timeline").arg(shownKey);
        }
    }
    // Comes after the loop, when ids from all clip keys have been gathered.
    if (!unknown.isEmpty())
        return shownIDs(unknown);
    for (const auto& [start, end] :
         {std::pair{"start_frame", "end_frame"}, std::pair{"start_seconds", "end_seconds"}}) {
        // Frames and seconds are compared each within their own pair. A pair with one end missing
        // is not judged here.
        const auto from = numberParam(params, QString::fromLatin1(start));
        const auto to = numberParam(params, QString::fromLatin1(end));
        // Equal ends are refused too, as such a range holds nothing.
        if (from && to && !(*from < *to))
            return QStringLiteral("its %1 is not before its %2").arg(QLatin1String(start), QLatin1String(end));
    }
    return std::nullopt;
}

/// The first key of `params` that the edit of `intent` does not read: for a
/// command of the schema every key it does not have, whatever its value (an
/// "apply_on" or a "use" would otherwise be ignored and the edit fall back on
/// every clip); for any other intent, whose parameters reach no edit, every key
/// naming clips, markers or assets.
std::optional<QString> unreadKey(const QString& intent, const QMap<QString, CodableValue>& params)
{
    // No schema entry means the intent is one of the router's or unknown, and the looser rule
    // applies: extra keys are tolerated unless they name clips, markers or assets.
    const ReplyParamSchema::Command* command = ReplyParamSchema::command(intent);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString& key = it.key();
        const bool unread = command ? !command->keys.contains(key)
                                    : namesOneClip(key) || namesClips(key) || namesMarkers(key) || namesAssets(key);
        // The key is the reply's own text, so it is escaped and cut to the bound before it is
        // shown.
        if (unread)
            return ShownText::escaped(key, kShownKeyBound);
    }
    return std::nullopt;
}

/// The path of the first key inside `value` (through lists too), or none.
std::optional<QString> nestedKey(const CodableValue& value, const QString& path, int depth = 0)
{
    // An empty object holds no key: the value's own check refuses it.
    if (const auto* object = value.asObject())
        return object->isEmpty() ? std::nullopt : std::optional(path + QLatin1Char('.') + object->firstKey());
    // A list adds nothing to the path: {"clip_ids":[{"id":"a"}]} gives "clip_ids.id". The depth
    // bound limits the recursion on lists within lists.
    if (const auto* list = value.asArray(); list && depth < 16)
        for (const CodableValue& item : *list)
            if (const auto inner = nestedKey(item, path, depth + 1))
                return inner;
    return std::nullopt;
}

/// Whether the reply names the clips a clip edit changes under its own keys.
bool namesClipsToChange(const QMap<QString, CodableValue>& given)
{
    // Needs a well-formed list with at least one entry, so an empty list does not count as naming
    // clips. A source_clip_id counts by being there.
    const auto nonEmpty = [&](const QString& key) {
        const auto named = replyClipIDs(given, key);
        return named && *named && !(*named)->isEmpty();
    };
    return nonEmpty(QStringLiteral("clip_ids")) || nonEmpty(QStringLiteral("target_clip_ids"))
        || given.contains(QStringLiteral("source_clip_id"));
}

} // namespace

std::optional<QString> ParsedNLCommand::refusalOver(const Timeline& timeline, const QList<QString>& assetIDs,
                                                    const QString& typed) const
{
    // The order of the checks matters: later steps read values whose type an earlier one has
    // settled, and the first reason found is the one returned.
    if (replyFault)
        return replyFault;
    // Every key as the schema spells it, so no spelling passes a check unseen.
    const ReplyParamSchema::Reading schema = ReplyParamSchema::read(params, timeline, assetIDs);
    if (schema.fault)
        return schema.fault;
    // From here on the checks use the schema's spelling of the keys, not the raw params. The
    // reference points into "schema", which must stay alive to the end.
    const QMap<QString, CodableValue>& given = schema.params;
    const auto present = [&](const char* key) { return given.contains(QString::fromLatin1(key)); };
    // No key of the schema holds keys of its own: one nested under it, at any
    // depth, is refused by its name before the value is judged.
    if (const ReplyParamSchema::Command* own = ReplyParamSchema::command(intent))
        for (auto it = given.cbegin(); it != given.cend(); ++it)
            if (const std::optional<QString> nested =
                    own->keys.contains(it.key()) ? nestedKey(*it, it.key()) : std::nullopt)
                return QStringLiteral("its %1 is not a key %2 reads")
                    .arg(ShownText::escaped(*nested, kShownKeyBound), editName());
    // Tested for presence first: a missing target takes a default in toEditType(), but one that is
    // present and unusable is refused rather than replaced. The range is written so that NaN fails
    // it.
    if (present("target_seconds")) {
        const auto seconds = numberParam(given, QStringLiteral("target_seconds"));
        if (!seconds)
            return QStringLiteral("its target_seconds is not a number");
        if (!(*seconds >= kMinTargetSeconds && *seconds <= kMaxTargetSeconds))
            return QStringLiteral("its target_seconds is outside 1 s to 24 h");
    }
    if (present("min_silence_frames")) {
        // The upper limit is a time, so its frame count follows the timeline's rate: 10 minutes at
        // 30 frames per second is 18000 frames.
        const auto frames = integerParam(given, QStringLiteral("min_silence_frames"));
        if (!frames)
            return QStringLiteral("its min_silence_frames is not a whole number");
        if (*frames < 1 || double(*frames) > kMaxSilenceSeconds * rateOf(timeline))
            return QStringLiteral("its min_silence_frames is outside 1 frame to 10 minutes");
    }
    for (const auto& [key, allowed] :
         {std::pair{"subject_type",
                    QList<QString>{QStringLiteral("face"), QStringLiteral("body"), QStringLiteral("auto")}},
          std::pair{"caption_style", QList<QString>{QStringLiteral("word"), QStringLiteral("phrase")}}}) {
        if (!present(key))
            continue;
        // A value that is present but not text is refused with the same message as an unlisted
        // word. Without this, toEditType() would quietly turn either into its default.
        const auto value = stringParam(given, QString::fromLatin1(key));
        if (!value || !allowed.contains(*value))
            return QStringLiteral("its %1 is not one of %2")
                .arg(QString::fromLatin1(key), allowed.join(QStringLiteral(", ")));
    }
    // Every key that names clips, lanes or places is checked, not only "clip_ids".
    if (const std::optional<QString> refused = placesRefusal(given, timeline, assetIDs))
        return refused;
    // Every object key names what the edit changes: one the edit does not read
    // would leave it to fall back on the selection or the whole timeline.
    if (const std::optional<QString> unread = unreadKey(intent, given))
        return QStringLiteral("its %1 is not a key %2 reads").arg(*unread, editName());
    // An empty list must not pass: toEditType() treats it like a missing one and would fall back
    // on storyline clips the reply never named.
    if (const auto named = replyClipIDs(given); named && *named && (*named)->isEmpty())
        return QStringLiteral("its clip_ids names no clip");
    if (const auto targets = replyClipIDs(given, QStringLiteral("target_clip_ids"));
        targets && *targets && (*targets)->isEmpty())
        return QStringLiteral("its target_clip_ids names no clip");
    // A color match needs a reference and at least one other clip. They come either as
    // source_clip_id with target_clip_ids, or in clip_ids, which can also supply the half that is
    // missing from the pair.
    if (intent == QLatin1String("color_match")) {
        const bool source = present("source_clip_id");
        const bool targets = present("target_clip_ids");
        const auto named = replyClipIDs(given);
        const bool listed = named && *named && !(*named)->isEmpty();
        // True when exactly one half of the pair is given and clip_ids cannot fill in the other.
        if ((source || targets) && !(source && targets) && !listed)
            return source ? QStringLiteral("its color match names no clips to match")
                          : QStringLiteral("its color match names no reference clip");
        if (source && targets) {
            // The double dereference relies on placesRefusal() having already refused a
            // target_clip_ids that is not a list of strings and a source_clip_id that is not text.
            QList<QString> ids = **replyClipIDs(given, QStringLiteral("target_clip_ids"));
            // The reference cannot be matched to itself: source "a" with targets "a", "a" leaves
            // nothing and is refused, while targets "a", "b" leave "b".
            ids.removeAll(*stringParam(given, QStringLiteral("source_clip_id")));
            if (ids.isEmpty())
                return QStringLiteral("its color match names no clips to match but the reference");
        }
    }
    // A clip edit changes the clips the reply names, and every clip only when the
    // line as typed says so; a reading too unsure to be applied is not judged here.
    const ReplyParamSchema::Command* command = ReplyParamSchema::command(intent);
    // With too low a confidence toEditType() gives no edit anyway, so asking for clip names would
    // only hide that reason.
    if (command && command->reach == ReplyParamSchema::Reach::namedClips && confidence >= kMinConfidence
        && !namesClipsToChange(given)) {
        // Naming no clip is accepted only on the strength of the user's own words. The reply
        // cannot widen an edit to the whole storyline by leaving its ids out.
        if (!ReplyParamSchema::saysEveryClip(typed))
            return QStringLiteral("it names no clip to change, and the command does not say every clip");
        if (timeline.primaryStoryline.isEmpty())
            return QStringLiteral("the command says every clip and the storyline has none");
    }
    if (const auto named = replyClipIDs(given)) {
        if (intent == QLatin1String("resequence")) {
            // Comparing sorted copies finds missing, repeated and foreign ids at once. For a
            // storyline a, b, c the order c, a, a sorts to a, a, c and is refused; c, a, b passes.
            // Connected clips are not part of the order.
            QList<QString> storyline = storylineIDs(timeline);
            QList<QString> order = **named;
            std::sort(storyline.begin(), storyline.end());
            std::sort(order.begin(), order.end());
            if (order != storyline)
                return QStringLiteral("its new order does not name every storyline clip once");
        }
    }
    return std::nullopt;
}

QString ParsedNLCommand::editName() const
{
    // Names for display, also used inside refusals, so that these never repeat the intent text the
    // model wrote. Two silence intents share one name because they build the same edit.
    static const QHash<QString, QString> names{
        {QStringLiteral("remove_silences"), QStringLiteral("Remove Silent Pauses")},
        {QStringLiteral("silence_cleanup"), QStringLiteral("Remove Silent Pauses")},
        {QStringLiteral("trim_duration"), QStringLiteral("Trim to Duration")},
        {QStringLiteral("resequence"), QStringLiteral("Resequence")},
        {QStringLiteral("color_match"), QStringLiteral("Color Match")},
        {QStringLiteral("subject_reframe"), QStringLiteral("Smart Reframe")},
        {QStringLiteral("beat_sync"), QStringLiteral("Beat Sync")},
        {QStringLiteral("transcribe"), QStringLiteral("Transcribe")},
        {QStringLiteral("generate_captions"), QStringLiteral("Generate Captions")},
        {QStringLiteral("b_roll"), QStringLiteral("B-Roll Suggestions")},
        {QStringLiteral("edit_like_clean_tech"), QStringLiteral("Edit Like Clean Tech")},
        {QStringLiteral("edit_like_kinetic_vlog"), QStringLiteral("Edit Like Kinetic Vlog")},
        {QStringLiteral("edit_like_high_energy"), QStringLiteral("Edit Like High Energy")},
        {QStringLiteral("show_creator_library"), QStringLiteral("Creator Library")},
        {QStringLiteral("clear_creator_style"), QStringLiteral("Clear Style")},
        {QStringLiteral("score_edit"), QStringLiteral("Score Edit")},
        {QStringLiteral("generate_chapters"), QStringLiteral("Generate Chapters")},
        {QStringLiteral("add_title_card"), QStringLiteral("Add Title Card")},
        {QStringLiteral("pacing_check"), QStringLiteral("Pacing Check")},
        {QStringLiteral("j_cut"), QStringLiteral("J-Cut")},
        {QStringLiteral("l_cut"), QStringLiteral("L-Cut")},
        {QStringLiteral("match_frame"), QStringLiteral("Match Frame")},
        {QStringLiteral("reveal_in_browser"), QStringLiteral("Reveal in Browser")},
        {QStringLiteral("append_to_timeline"), QStringLiteral("Append to Timeline")},
        {QStringLiteral("create_audition"), QStringLiteral("Create Audition")},
    };
    // An intent that is not in the table gets a general name instead of its own text.
    return names.value(intent, QStringLiteral("AI Edit"));
}

std::optional<AIEditType> ParsedNLCommand::toEditType(const Timeline& timeline, const QString& typed) const
{
    const ReplyParamSchema::Command* command = ReplyParamSchema::command(intent);
    // The plain overload is enough unless all three hold: the command works on named clips, the
    // reply names none, and the typed line says every clip.
    if (!command || command->reach != ReplyParamSchema::Reach::namedClips
        || namesClipsToChange(ReplyParamSchema::read(params, timeline, {}).params)
        || !ReplyParamSchema::saysEveryClip(typed))
        return toEditType(timeline);
    // "Every clip" as typed is every storyline clip, not the first few.
    ParsedNLCommand every = *this;
    // Works on a copy with the ids written in as if the reply had named them. For a
    // subject_reframe over 8 clips this gives all 8, where the plain overload would stop at its
    // first 5.
    QList<CodableValue> ids;
    for (const QString& id : storylineIDs(timeline))
        ids << CodableValue(id);
    every.params.insert(QStringLiteral("clip_ids"), CodableValue(ids));
    // Goes through the plain overload, so the confidence limit and each intent's own handling
    // still apply.
    return every.toEditType(timeline);
}

std::optional<AIEditType> ParsedNLCommand::toEditType(const Timeline& timeline) const
{
    // Written as a negated comparison so that a NaN confidence gives no edit.
    if (!(confidence >= kMinConfidence))
        return std::nullopt;
    // No assets are passed because this function looks none up; the fault the reading may carry is
    // left to refusalOver().
    const QMap<QString, CodableValue> given = ReplyParamSchema::read(params, timeline, {}).params;
    const double rate = rateOf(timeline);
    if (intent == QLatin1String("remove_silences") || intent == QLatin1String("silence_cleanup")) {
        // A missing, fractional or out-of-range length becomes the default here. refusalOver() is
        // where a bad value is reported.
        qint64 frames = integerParam(given, QStringLiteral("min_silence_frames")).value_or(kDefaultSilenceFrames);
        if (frames < 1 || double(frames) > kMaxSilenceSeconds * rate)
            frames = kDefaultSilenceFrames;
        return AIEditType{AIEditKinds::RemoveSilentPauses{frames}};
    }
    if (intent == QLatin1String("trim_duration")) {
        double seconds = numberParam(given, QStringLiteral("target_seconds")).value_or(kDefaultTargetSeconds);
        if (!(seconds >= kMinTargetSeconds && seconds <= kMaxTargetSeconds))
            seconds = kDefaultTargetSeconds;
        // Part of a frame is dropped: 12.5 seconds at 29.97 frames per second is 374.625 and
        // becomes 374.
        const double frames = std::trunc(seconds * rate);
        // The seconds are bounded but the rate is not, so a huge rate could still give a product
        // that does not fit the cast to qint64.
        if (!std::isfinite(frames) || frames > 9.0e15)
            return std::nullopt;
        return AIEditType{AIEditKinds::TrimToTargetDuration{qint64(frames)}};
    }
    // Absent, malformed and empty lists all count as "not named" below, and each intent then picks
    // its own fallback.
    const auto named = replyClipIDs(given);
    const bool hasNamed = named && *named && !(*named)->isEmpty();
    // With no order given the storyline's present order is used, which leaves the clips where they
    // are.
    if (intent == QLatin1String("resequence"))
        return AIEditType{AIEditKinds::Resequence{hasNamed ? **named : storylineIDs(timeline)}};
    if (intent == QLatin1String("subject_reframe")) {
        // "auto", a missing value and an unlisted one all end up as automatic.
        const QString subject = stringParam(given, QStringLiteral("subject_type")).value_or(QString());
        const ReframeSubjectType type = subject == QLatin1String("face") ? ReframeSubjectType::face
            : subject == QLatin1String("body")                           ? ReframeSubjectType::body
                                                                         : ReframeSubjectType::automatic;
        // Without named clips only the first five of the storyline are taken. The overload with
        // the typed line avoids this limit when the user asked for every clip.
        return AIEditType{AIEditKinds::SmartReframe{hasNamed ? **named : storylineIDs(timeline, 5), type}};
    }
    if (intent == QLatin1String("color_match")) {
        // A reply may name the reference and the clips to match apart.
        const std::optional<QString> source = stringParam(given, QStringLiteral("source_clip_id"));
        const auto targets = replyClipIDs(given, QStringLiteral("target_clip_ids"));
        // With source "a" and clip_ids "a", "b", the ids start as "a", "b" and lose the reference,
        // so "b" is matched to "a". With targets "b", "c" and clip_ids "a", the reference is the
        // first entry, "a".
        if (source || targets) {
            // Half of the pair takes its other half from clip_ids (refusalOver() holds the rest).
            QList<QString> ids = targets && *targets ? **targets : (hasNamed ? **named : QList<QString>{});
            const QString reference = source ? *source : (hasNamed ? (*named)->first() : QString());
            // Also keeps the reference out of the clips to change when a reply lists it in both
            // places.
            ids.removeAll(reference);
            if (reference.isEmpty() || ids.isEmpty())
                return std::nullopt;
            return AIEditType{AIEditKinds::ColorMatch{reference, ids}};
        }
        // With neither half of the pair, the first clip is the reference and the rest are matched
        // to it: a, b, c gives reference a and clips b and c. A single clip leaves an empty list
        // to match.
        QList<QString> ids = hasNamed ? **named : storylineIDs(timeline);
        // Must come before takeFirst(), which may not be called on an empty list.
        if (ids.isEmpty())
            return std::nullopt;
        const QString first = ids.takeFirst();
        return AIEditType{AIEditKinds::ColorMatch{first, ids}};
    }
    if (intent == QLatin1String("generate_captions")) {
        // The style goes into a command text: a long or odd one counts as missing.
        QString style = stringParam(given, QStringLiteral("caption_style")).value_or(QStringLiteral("word"));
        // Letters, digits and hyphens are allowed, up to 32 characters. A space fails the test, so
        // the style stays a single word and cannot add further words to the command: "phrase"
        // gives "generate captions phrase style".
        if (style.isEmpty() || style.size() > 32
            || std::any_of(style.cbegin(), style.cend(), [](QChar c) { return !c.isLetterOrNumber() && c != u'-'; }))
            style = QStringLiteral("word");
        return naturalLanguage(QStringLiteral("generate captions ") + style + QStringLiteral(" style"));
    }
    // The remaining intents go through the keyword router by a fixed phrase: "j_cut" becomes "j
    // cut selected clip 15 frames", whatever the reply's params hold.
    const auto phrase = routerPhrases().constFind(intent);
    // An intent that is known nowhere gives no edit.
    if (phrase == routerPhrases().cend())
        return std::nullopt;
    return naturalLanguage(*phrase);
}

} // namespace oryn
