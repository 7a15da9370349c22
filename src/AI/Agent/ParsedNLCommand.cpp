#include "AI/Agent/ParsedNLCommand.h"

#include "Core/Models/Timeline.h"
#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// A timeline's rate for converting seconds; 30 when it is not a usable number.
double rateOf(const Timeline& timeline)
{
    const double rate = timeline.frameRate;
    return std::isfinite(rate) && rate > 0 ? rate : 30.0;
}

// An integer parameter: a JSON number with no fractional part.
std::optional<qint64> integerParam(const QMap<QString, CodableValue>& params, const QString& name)
{
    const auto it = params.constFind(name);
    if (it == params.cend())
        return std::nullopt;
    if (const qint64* whole = it->asInt())
        return *whole;
    if (const double* number = it->asDouble();
        number && std::isfinite(*number) && std::trunc(*number) == *number && std::fabs(*number) < 9.0e15)
        return qint64(*number);
    return std::nullopt;
}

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

std::optional<QString> stringParam(const QMap<QString, CodableValue>& params, const QString& name)
{
    const auto it = params.constFind(name);
    if (it == params.cend() || !it->asString())
        return std::nullopt;
    return *it->asString();
}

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
    return phrases;
}

AIEditType naturalLanguage(const QString& query)
{
    return AIEditType{AIEditKinds::NaturalLanguage{query}};
}

} // namespace

std::optional<ParsedNLCommand> ParsedNLCommand::fromReply(QByteArrayView text)
{
    const auto parsed = parseJson(text);
    if (!parsed || !parsed->is_object() || parsed->empty())
        return std::nullopt;
    const Json& object = *parsed;
    const auto intent = object.find("intent");
    if (intent == object.end() || !intent->is_string())
        return std::nullopt;
    ParsedNLCommand command;
    command.intent = QString::fromStdString(intent->get<std::string>());
    if (const auto params = object.find("params"); params != object.end() && params->is_object()) {
        CodableValue value;
        if (fromJson(*params, value) && value.asObject())
            command.params = *value.asObject();
    }
    if (const auto confidence = object.find("confidence"); confidence != object.end() && confidence->is_number())
        command.confidence = confidence->get<double>();
    const auto summary = object.find("friendly_summary");
    command.friendlySummary = summary != object.end() && summary->is_string()
        ? QString::fromStdString(summary->get<std::string>())
        : command.intent;
    return command;
}

std::optional<AIEditType> ParsedNLCommand::toEditType(const Timeline& timeline) const
{
    if (!(confidence >= kMinConfidence))
        return std::nullopt;
    const double rate = rateOf(timeline);
    if (intent == QLatin1String("remove_silences") || intent == QLatin1String("silence_cleanup")) {
        qint64 frames = integerParam(params, QStringLiteral("min_silence_frames")).value_or(kDefaultSilenceFrames);
        if (frames < 1 || double(frames) > kMaxSilenceSeconds * rate)
            frames = kDefaultSilenceFrames;
        return AIEditType{AIEditKinds::RemoveSilentPauses{frames}};
    }
    if (intent == QLatin1String("trim_duration")) {
        double seconds = numberParam(params, QStringLiteral("target_seconds")).value_or(kDefaultTargetSeconds);
        if (!(seconds >= kMinTargetSeconds && seconds <= kMaxTargetSeconds))
            seconds = kDefaultTargetSeconds;
        const double frames = std::trunc(seconds * rate);
        if (!std::isfinite(frames) || frames > 9.0e15)
            return std::nullopt;
        return AIEditType{AIEditKinds::TrimToTargetDuration{qint64(frames)}};
    }
    if (intent == QLatin1String("resequence"))
        return AIEditType{AIEditKinds::Resequence{storylineIDs(timeline)}};
    if (intent == QLatin1String("subject_reframe")) {
        const QString subject = stringParam(params, QStringLiteral("subject_type")).value_or(QString());
        const ReframeSubjectType type = subject == QLatin1String("face") ? ReframeSubjectType::face
            : subject == QLatin1String("body")                           ? ReframeSubjectType::body
                                                                         : ReframeSubjectType::automatic;
        return AIEditType{AIEditKinds::SmartReframe{storylineIDs(timeline, 5), type}};
    }
    if (intent == QLatin1String("color_match")) {
        QList<QString> ids = storylineIDs(timeline);
        if (ids.isEmpty())
            return std::nullopt;
        const QString source = ids.takeFirst();
        return AIEditType{AIEditKinds::ColorMatch{source, ids}};
    }
    if (intent == QLatin1String("generate_captions")) {
        // The style goes into a command text: a long or odd one counts as missing.
        QString style = stringParam(params, QStringLiteral("caption_style")).value_or(QStringLiteral("word"));
        if (style.isEmpty() || style.size() > 32
            || std::any_of(style.cbegin(), style.cend(), [](QChar c) { return !c.isLetterOrNumber() && c != u'-'; }))
            style = QStringLiteral("word");
        return naturalLanguage(QStringLiteral("generate captions ") + style + QStringLiteral(" style"));
    }
    const auto phrase = routerPhrases().constFind(intent);
    if (phrase == routerPhrases().cend())
        return std::nullopt;
    return naturalLanguage(*phrase);
}

} // namespace oryn
