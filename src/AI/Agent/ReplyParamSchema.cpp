#include "AI/Agent/ReplyParamSchema.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/ShownText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace oryn::ReplyParamSchema {

namespace {

/// Letters and digits only, lower case: the spelling that every key is compared in.
QString folded(const QString& key)
{
    QString out;
    for (const QChar c : key)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

const QHash<QString, QString>& synonyms()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("clip"), QStringLiteral("clip_id")},
        {QStringLiteral("clips"), QStringLiteral("clip_ids")},
        {QStringLiteral("source"), QStringLiteral("source_clip_id")},
        {QStringLiteral("sourceclip"), QStringLiteral("source_clip_id")},
        {QStringLiteral("sourceid"), QStringLiteral("source_clip_id")},
        {QStringLiteral("reference"), QStringLiteral("source_clip_id")},
        {QStringLiteral("referenceclip"), QStringLiteral("source_clip_id")},
        {QStringLiteral("referenceclipid"), QStringLiteral("source_clip_id")},
        {QStringLiteral("referenceid"), QStringLiteral("source_clip_id")},
        {QStringLiteral("targets"), QStringLiteral("target_clip_ids")},
        {QStringLiteral("targetclips"), QStringLiteral("target_clip_ids")},
        {QStringLiteral("targetids"), QStringLiteral("target_clip_ids")},
        {QStringLiteral("marker"), QStringLiteral("marker_id")},
        {QStringLiteral("markers"), QStringLiteral("marker_ids")},
        {QStringLiteral("asset"), QStringLiteral("asset_id")},
        {QStringLiteral("assets"), QStringLiteral("asset_ids")},
        {QStringLiteral("track"), QStringLiteral("lane")},
        {QStringLiteral("trackindex"), QStringLiteral("lane_index")},
    };
    return table;
}

/// Keys the edits take that hold no project ids.
bool takesValue(const QString& key)
{
    // Parameter names of the edits: "caption_style" is not an effect type here.
    for (const char* name : {"target_seconds", "min_silence_frames", "subject_type", "caption_style"})
        if (key == QLatin1String(name))
            return true;
    return false;
}

/// Keys whose value is one id or a list of ids the place checks look up.
bool namesIDs(const QString& key)
{
    // The whole key or its last snake-case word group: "selection.clip_ids" is no
    // key the checks look up.
    for (const char* end : {"clip_id", "clip_ids", "marker_id", "marker_ids", "asset_id", "asset_ids"})
        if (key == QLatin1String(end) || key.endsWith(u'_' + QLatin1String(end)))
            return true;
    return false;
}

/// Keys whose value the place checks read: clips, lanes, markers, assets, frames, seconds.
bool namesPlace(const QString& key)
{
    if (namesIDs(key))
        return true;
    for (const char* end : {"_frame", "_lane", "lane_index", "layer_index"})
        if (key.endsWith(QLatin1String(end)))
            return true;
    return key == QLatin1String("lane") || key == QLatin1String("layer") || key == QLatin1String("start_seconds")
        || key == QLatin1String("end_seconds") || key == QLatin1String("at_seconds");
}

/// Deeper than any edit's parameters go: a reply nested further is refused.
constexpr int kDeepestValue = 16;

/// What the walk knows of this timeline: every id of its project's objects and
/// the names of its clips, folded.
struct Known {
    QSet<QString> ids;
    QSet<QString> clipNames;
};

/// Whether `text` has the form of an id (of any project, any program): one token
/// of letters and digits, holding a digit and a letter or joined by separators
/// ("p2-clip-7", "clip_7", "c3", "a1b2c3").
bool hasIDForm(const QString& text)
{
    if (text.isEmpty() || text.size() > 128)
        return false;
    bool digit = false;
    bool letter = false;
    bool separator = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (c.isLetter())
            letter = true;
        else if (QStringView(u"-_:./#").contains(c))
            separator = true;
        else
            return false;
    }
    return digit && (letter || separator);
}

/// A string that names, or has the look of naming, an object: one of this
/// project's ids, an id in any form (a UUID, "p2-clip-7"), or a clip's name.
bool namesObject(const QString& text, const Known& known)
{
    const QString trimmed = text.trimmed();
    return known.ids.contains(trimmed) || parseUuid(trimmed).has_value() || hasIDForm(trimmed)
        || known.clipNames.contains(trimmed.toCaseFolded());
}

/// Words of a key that say its value refers to an object, whatever the value looks like.
bool isReferenceWord(const QString& word)
{
    for (const char* kind :
         {"id",     "ids",     "uuid",   "uuids",     "clip",      "clips",      "marker", "markers", "asset",
          "assets", "lane",    "lanes",  "layer",     "layers",    "track",      "tracks", "src",     "dst",
          "source", "sources", "target", "targets",   "reference", "references", "ref",    "refs",    "from",
          "to",     "onto",    "into",   "selection", "selected",  "item",       "items",  "object",  "objects"})
        if (word == QLatin1String(kind))
            return true;
    return false;
}

/// Whether any word of `key` ("selection.clip_ids", "sourceClip", "target-id") refers to objects.
bool keyRefers(const QString& key)
{
    QString spaced;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c.isUpper() && i > 0 && (key.at(i - 1).isLower() || key.at(i - 1).isDigit()))
            spaced += u' ';
        spaced += c.isLetterOrNumber() ? c.toLower() : QChar(u' ');
    }
    const QStringList words = spaced.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(words.cbegin(), words.cend(), isReferenceWord);
}

/// Every value under `value`, at any depth: a value that refers to an object
/// (by its look, or by a key word of its path) anywhere but directly under a key
/// the schema checks ids for (the value itself, or an item of its list) is a
/// fault, and so is anything but ids there. `refers`: the path already holds a
/// key word that refers to objects; `known`: the value sits directly under a key
/// the schema reads for what it is (a frame, a lane, a style).
std::optional<QString> idOutOfPlace(const CodableValue& value, const QString& path, bool idKey, bool refers, int depth,
                                    const Known& known)
{
    const QString shown = ShownText::escaped(path, 60);
    if (depth > kDeepestValue)
        return QStringLiteral("its %1 is nested deeper than any edit reads").arg(shown);
    const auto fault = [&] {
        return QStringLiteral("its %1 names project objects under a key no edit takes").arg(shown);
    };
    if (const QString* text = value.asString()) {
        if (!idKey && (refers || namesObject(*text, known)))
            return fault();
        return std::nullopt;
    }
    if (const auto* list = value.asArray()) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            // An id key holds ids, or a list of them: nothing nested further.
            if (idKey && !list->at(i).asString())
                return QStringLiteral("its %1 holds something other than ids").arg(shown);
            if (const auto inner = idOutOfPlace(list->at(i), path, idKey, refers, depth + 1, known))
                return inner;
        }
        return std::nullopt;
    }
    if (const auto* object = value.asObject()) {
        if (idKey)
            return QStringLiteral("its %1 holds something other than ids").arg(shown);
        for (auto it = object->cbegin(); it != object->cend(); ++it)
            if (const auto inner = idOutOfPlace(*it, path + QLatin1Char('.') + it.key(), false,
                                                refers || keyRefers(it.key()), depth + 1, known))
                return inner;
        return std::nullopt;
    }
    // A number, a flag or null refers to an object only by its key (a clip's index).
    if (!idKey && refers && !value.isNull())
        return fault();
    return std::nullopt;
}

/// The strings a value holds: itself, or a list's.
QList<QString> stringsOf(const CodableValue& value)
{
    if (const QString* text = value.asString())
        return {*text};
    QList<QString> out;
    if (const auto* list = value.asArray())
        for (const CodableValue& item : *list)
            if (const QString* text = item.asString())
                out << *text;
    return out;
}

/// The words of a typed line, lower case: letters, digits and apostrophes.
QStringList wordsOf(const QString& typed)
{
    QString spaced;
    for (const QChar c : typed)
        spaced += c.isLetterOrNumber() || c == u'\'' || c == u'\u2019' ? c.toLower() : QChar(u' ');
    return spaced.split(u' ', Qt::SkipEmptyParts);
}

bool isOneOf(const QString& word, std::initializer_list<const char*> set)
{
    return std::any_of(set.begin(), set.end(), [&](const char* w) { return word == QLatin1String(w); });
}

} // namespace

const QList<Command>& commands()
{
    const auto keys = [](std::initializer_list<const char*> names) {
        QList<QString> out;
        for (const char* name : names)
            out << QString::fromLatin1(name);
        return out;
    };
    static const QList<Command> table{
        {QStringLiteral("remove_silences"), keys({"min_silence_frames"}), Reach::timeline},
        {QStringLiteral("silence_cleanup"), keys({"min_silence_frames"}), Reach::timeline},
        {QStringLiteral("trim_duration"), keys({"target_seconds"}), Reach::timeline},
        // A new order names every storyline clip (refusalOver() holds it to that).
        {QStringLiteral("resequence"), keys({"clip_ids"}), Reach::timeline},
        // The intent's name, not an effect type.
        {QStringLiteral("color_match"), keys({"clip_ids", "source_clip_id", "target_clip_ids"}), Reach::namedClips},
        {QStringLiteral("subject_reframe"), keys({"clip_ids", "subject_type"}), Reach::namedClips},
        {QStringLiteral("beat_sync"), {}, Reach::phrase},
        {QStringLiteral("transcribe"), {}, Reach::phrase},
        // A parameter's name, not an effect type.
        {QStringLiteral("generate_captions"), keys({"caption_style"}), Reach::phrase},
        {QStringLiteral("b_roll"), {}, Reach::phrase},
        {QStringLiteral("edit_like_clean_tech"), keys({"creator_name"}), Reach::phrase},
        {QStringLiteral("edit_like_kinetic_vlog"), keys({"creator_name"}), Reach::phrase},
        {QStringLiteral("edit_like_high_energy"), keys({"creator_name"}), Reach::phrase},
        {QStringLiteral("show_creator_library"), {}, Reach::phrase},
        {QStringLiteral("clear_creator_style"), {}, Reach::phrase},
        {QStringLiteral("score_edit"), {}, Reach::phrase},
        {QStringLiteral("generate_chapters"), {}, Reach::phrase},
        {QStringLiteral("add_title_card"), {}, Reach::phrase},
        {QStringLiteral("pacing_check"), {}, Reach::phrase},
        {QStringLiteral("j_cut"), {}, Reach::phrase},
        {QStringLiteral("l_cut"), {}, Reach::phrase},
        {QStringLiteral("match_frame"), {}, Reach::phrase},
        {QStringLiteral("reveal_in_browser"), {}, Reach::phrase},
        {QStringLiteral("append_to_timeline"), {}, Reach::phrase},
        {QStringLiteral("create_audition"), {}, Reach::phrase},
    };
    return table;
}

const Command* command(const QString& intent)
{
    const QList<Command>& table = commands();
    const auto it = std::find_if(table.cbegin(), table.cend(), [&](const Command& c) { return c.intent == intent; });
    return it == table.cend() ? nullptr : &*it;
}

bool saysEveryClip(const QString& typed)
{
    const QStringList words = wordsOf(typed);
    // A number, or a word that leaves clips out or picks some, makes "all" mean less
    // than every clip: "all clips but the intro", "every clip after the second".
    for (const QString& w : words) {
        if (std::any_of(w.cbegin(), w.cend(), [](QChar c) { return c.isDigit(); }))
            return false;
        if (isOneOf(w,
                    {"except",  "excluding", "but",   "apart",   "besides",  "without",   "not",      "other", "others",
                     "only",    "first",     "last",  "second",  "third",    "next",      "previous", "after", "before",
                     "between", "from",      "until", "till",    "selected", "selection", "these",    "those", "this",
                     "that",    "some",      "few",   "two",     "three",    "four",      "five",     "half",  "unless",
                     "skip",    "skipping",  "leave", "leaving", "minus"}))
            return false;
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (isOneOf(words[i], {"whole", "entire"}) && i + 1 < words.size()
            && isOneOf(words[i + 1], {"timeline", "edit", "sequence", "storyline"}))
            return true;
        if (!isOneOf(words[i], {"all", "every", "each"}))
            continue;
        qsizetype j = i + 1;
        while (j < words.size() && isOneOf(words[j], {"of", "the", "my", "our", "your", "single", "storyline"}))
            ++j;
        if (j < words.size() && isOneOf(words[j], {"clip", "clips", "shot", "shots"}))
            return true;
    }
    return false;
}

QString schemaKey(const QString& key)
{
    if (const auto it = synonyms().constFind(folded(key)); it != synonyms().cend())
        return *it;
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c.isUpper() && i > 0 && (key.at(i - 1).isLower() || key.at(i - 1).isDigit()))
            out += u'_';
        out += c == u'-' || c == u' ' ? QChar(u'_') : c.toLower();
    }
    return out;
}

Reading read(const QMap<QString, CodableValue>& params, const Timeline& timeline, const QList<QString>& assetIDs)
{
    QSet<QString> projectIDs(assetIDs.cbegin(), assetIDs.cend());
    Known known;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list) {
            projectIDs.insert(clip.id);
            if (!clip.name.trimmed().isEmpty())
                known.clipNames.insert(clip.name.trimmed().toCaseFolded());
        }
    for (const Marker& marker : timeline.markers)
        projectIDs.insert(marker.id);
    known.ids = projectIDs;
    Reading reading;
    // The reply as a tree first: a value that refers to an object (an id of any
    // form, a clip's name, anything under a key word such as "from", "src" or
    // "selection") under any key at any depth is read only where the schema
    // checks it ("source.clip.id", "from", "dst", a list of objects holding ids
    // all refuse).
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString key = schemaKey(it.key());
        const bool idKey = namesIDs(key);
        // A key the schema reads for what it is (a frame, a lane, a style) is checked
        // by its own rule below; any other key's words may still refer to objects.
        // An id key of any other spelling ("selection.clip_ids") is looked up, and
        // refused unless the edit reads it.
        const bool readAsItIs = takesValue(key) || namesPlace(key);
        const bool refers = !idKey && !readAsItIs && keyRefers(it.key());
        if (const auto fault = idOutOfPlace(*it, it.key(), idKey, refers, 1, known)) {
            reading.fault = fault;
            return reading;
        }
    }
    QHash<QString, QString> spelledAs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString key = schemaKey(it.key());
        // The reply's own spelling, shown as data.
        const QString shown = ShownText::escaped(it.key(), 40);
        if (const auto seen = spelledAs.constFind(key); seen != spelledAs.cend()) {
            if (!reading.fault)
                reading.fault = QStringLiteral("its %1 and %2 name the same %3")
                                    .arg(ShownText::escaped(*seen, 40), shown, ShownText::escaped(key, 40));
            continue;
        }
        spelledAs.insert(key, it.key());
        reading.params.insert(key, *it);
        if (reading.fault || takesValue(key) || namesPlace(key))
            continue;
        // A key no edit takes may carry what it likes, except project objects: an id
        // under a name no check knows would reach the edit unchecked.
        const QStringList words = key.split(u'_', Qt::SkipEmptyParts);
        const bool idByName = std::any_of(words.cbegin(), words.cend(), [](const QString& w) {
            for (const char* kind : {"id", "ids", "clip", "clips", "marker", "markers", "asset", "assets", "lane",
                                     "lanes", "layer", "layers", "track", "tracks"})
                if (w == QLatin1String(kind))
                    return true;
            return false;
        });
        const QList<QString> strings = stringsOf(*it);
        const bool idByValue =
            std::any_of(strings.cbegin(), strings.cend(), [&](const QString& s) { return projectIDs.contains(s); });
        if (idByName || idByValue)
            reading.fault = QStringLiteral("its %1 names project objects under a key no edit takes").arg(shown);
    }
    return reading;
}

} // namespace oryn::ReplyParamSchema
