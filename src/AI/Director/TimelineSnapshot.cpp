/*
 * Flattens a live timeline into a self-contained record of its clips and effects, and moves such
 * records to and from JSON. A capture walks the primary storyline and then the connected clips,
 * adding each clip, its effects and the matching keys in one pass, so the lists share that order.
 * Effect parameters are stored as text that spells out the kind of each value, which lets later
 * code compare them as plain strings.
 */
#include "AI/Director/TimelineSnapshot.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/RecordJson.h"

#include <QUuid>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

QString debugQuoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 0: out += QLatin1String("\\0"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString shortestDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buffer[64];
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // double, whatever the locale.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0);
    // Marks whole numbers as floating point: 2 becomes "2.0" and negative zero "-0.0", while
    // "1e+20" already shows it and stays as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

// The outermost value goes without the prefix and nested ones carry it, since the recursion passes
// true. An array of the integer 1 and the string a gives array([CodableValue.int(1),
// CodableValue.string("a")]). Kinds stay distinct: int(2) and double(2.0) are different texts.
QString valueText(const CodableValue& value, bool qualified)
{
    const QString prefix = qualified ? QStringLiteral("CodableValue.") : QString();
    switch (value.kind()) {
    case CodableValue::Kind::string:
        return prefix + QLatin1String("string(") + debugQuoted(*value.asString()) + QLatin1Char(')');
    case CodableValue::Kind::double_:
        return prefix + QLatin1String("double(") + shortestDouble(*value.asDouble()) + QLatin1Char(')');
    case CodableValue::Kind::int_:
        return prefix + QLatin1String("int(") + QString::number(*value.asInt()) + QLatin1Char(')');
    case CodableValue::Kind::bool_:
        return prefix + QLatin1String("bool(") + QLatin1String(*value.asBool() ? "true" : "false") + QLatin1Char(')');
    case CodableValue::Kind::array: {
        QStringList items;
        for (const CodableValue& item : *value.asArray())
            items << valueText(item, true);
        return prefix + QLatin1String("array([") + items.join(QLatin1String(", ")) + QLatin1String("])");
    }
    case CodableValue::Kind::object: {
        const CodableValue::Object& object = *value.asObject();
        // The colon keeps an empty object apart from an empty array, which comes out as array([]).
        if (object.isEmpty())
            return prefix + QLatin1String("object([:])");
        QStringList items;
        for (auto it = object.cbegin(); it != object.cend(); ++it)
            items << debugQuoted(it.key()) + QLatin1String(": ") + valueText(it.value(), true);
        return prefix + QLatin1String("object([") + items.join(QLatin1String(", ")) + QLatin1String("])");
    }
    case CodableValue::Kind::null: return prefix + QLatin1String("null");
    }
    return {};
}

// The result runs parallel to the effects, one map per effect even when it has no parameters, so
// callers can use the same index for both.
QList<QMap<QString, QString>> parameterTexts(const QList<Effect>& effects)
{
    QList<QMap<QString, QString>> texts;
    texts.reserve(effects.size());
    for (const Effect& effect : effects) {
        QMap<QString, QString> parameters;
        for (auto it = effect.parameters.cbegin(); it != effect.parameters.cend(); ++it)
            parameters.insert(it.key(), EffectSnapshot::parameterText(it.value()));
        texts.append(std::move(parameters));
    }
    return texts;
}

/// start + length, held at the ends of the 64-bit range instead of wrapping.
qint64 endOf(qint64 start, qint64 length)
{
    qint64 end = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of the length
    // tells which end was passed.
    if (__builtin_add_overflow(start, length, &end))
        return length > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return end;
}

} // namespace

// The end frame is exclusive: a start of 100 and a duration of 50 give 150. A clip without an
// asset gets an empty assetID, and one without a set speed counts as 1.0.
ClipSnapshot ClipSnapshot::of(const Clip& clip)
{
    ClipSnapshot snapshot;
    snapshot.clipID = clip.id;
    snapshot.assetID = clip.assetId.value_or(QString());
    snapshot.layer = clip.layerIndex;
    snapshot.startFrame = clip.timelineStartFrame;
    snapshot.endFrame = endOf(clip.timelineStartFrame, clip.durationFrames);
    snapshot.inPoint = clip.sourceInFrame;
    snapshot.outPoint = clip.sourceOutFrame;
    snapshot.speed = clip.details().speed.value_or(1.0);
    const QList<Effect>& effects = clip.details().effects;
    snapshot.effectCount = effects.size();
    snapshot.effectIDs.reserve(effects.size());
    for (const Effect& effect : effects)
        snapshot.effectIDs.append(effect.id);
    return snapshot;
}

QString EffectSnapshot::parameterText(const CodableValue& value)
{
    return valueText(value, false);
}

TimelineSnapshot TimelineSnapshot::capture(const Timeline& timeline, const QString& label, qint64 version,
                                           const std::optional<QString>& stage)
{
    TimelineSnapshot snapshot;
    const qsizetype count = timeline.primaryStoryline.size() + timeline.connectedClips.size();
    snapshot.clips.reserve(count);
    // Lets the first clip set the extent outright instead of competing with the initial 0. A lone
    // clip ending at -20 yields -20, while a timeline without clips yields 0.
    bool any = false;
    qint64 extent = 0;
    snapshot.keys.reserve(count, 0);
    const auto add = [&](const Clip& clip) {
        snapshot.clips.append(ClipSnapshot::of(clip));
        snapshot.keys.addClip(snapshot.clips.last().clipID);
        // The extent is the latest end frame, not a sum of lengths: clips at 0 to 100 and 50 to
        // 300 give 300. Empty space before the first clip counts too.
        extent = any ? std::max(extent, snapshot.clips.last().endFrame) : snapshot.clips.last().endFrame;
        any = true;
        const QList<Effect>& effects = clip.details().effects;
        if (effects.isEmpty())
            return;
        const QList<QMap<QString, QString>> texts = parameterTexts(effects);
        for (qsizetype k = 0; k < effects.size(); ++k) {
            // The append must come before the key is added, because the key is built from the last
            // stored entry.
            snapshot.effects.append({effects[k].id, clip.id, effects[k].type.name(), texts[k]});
            snapshot.keys.addEffect(snapshot.effects.last().effectID, snapshot.effects.last().parameters);
        }
    };
    for (const Clip& clip : timeline.primaryStoryline)
        add(clip);
    for (const Clip& clip : timeline.connectedClips)
        add(clip);
    snapshot.totalDurationFrames = extent;
    // Each capture gets a fresh id, so two captures of an unchanged timeline still differ in id.
    snapshot.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    snapshot.timestamp = QDateTime::currentDateTimeUtc();
    snapshot.label = label;
    snapshot.versionNumber = version;
    snapshot.productionStage = stage;
    return snapshot;
}

Json toJson(const ClipSnapshot& clip)
{
    return RecordJson::write(clip);
}

// Reads into a local first, so a failed read returns its status and leaves the caller's object
// untouched.
JsonStatus fromJson(const Json& j, ClipSnapshot& out)
{
    ClipSnapshot clip;
    if (auto status = RecordJson::read(j, clip); !status)
        return status;
    out = std::move(clip);
    return {};
}

Json toJson(const EffectSnapshot& effect)
{
    return RecordJson::write(effect);
}

JsonStatus fromJson(const Json& j, EffectSnapshot& out)
{
    EffectSnapshot effect;
    if (auto status = RecordJson::read(j, effect); !status)
        return status;
    out = std::move(effect);
    return {};
}

Json toJson(const TimelineSnapshot& snapshot)
{
    return RecordJson::write(snapshot);
}

JsonStatus fromJson(const Json& j, TimelineSnapshot& out)
{
    TimelineSnapshot snapshot;
    if (auto status = RecordJson::read(j, snapshot); !status)
        return status;
    // Replaces the caller's snapshot as a whole; nothing it held before is merged with what was
    // read.
    out = std::move(snapshot);
    return {};
}

} // namespace oryn
