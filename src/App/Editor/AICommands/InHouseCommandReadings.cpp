/*
 * Reads values such as times, names, options, clip pairs and offsets out of the words of a
 * command, without touching the timeline. The readers keep "nothing written" apart from "written
 * but unusable" where callers need it: ReadFrames has a flag for the first and an optional frame
 * count for the second. Time readings pass through one limit on frames, and the exponent form is
 * tried before plain seconds. The functions that begin with `without` hand back the text with such
 * a value cut out, and several share a pattern or cue list with the reader, so the two have to
 * change together.
 */
#include "App/Editor/AICommands/InHouseCommandReadings.h"

#include "Core/Models/Timecode.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace oryn::InHouseCommandReadings {

namespace {

// About 2.3 years at 30 fps: far beyond any timeline, far inside 64 bits even
// after a clip start is moved by it.
constexpr double kMaxFrames = double(std::numeric_limits<qint32>::max());

} // namespace

std::optional<qint64> framesFor(double seconds, double fps)
{
    const double frames = seconds * fps;
    // Tested before the cast, since converting a double that does not fit to an integer is
    // undefined. Fractions are cut off: 1.5 seconds at 25 fps is 37.5, so 37 frames.
    if (!std::isfinite(frames) || frames < 0 || frames > kMaxFrames)
        return std::nullopt;
    return qint64(frames);
}

/// A number written with an exponent ("1e300s") is read whole, so its last digits
/// never pass for a small number of seconds.
static std::optional<ReadFrames> exponentSeconds(const QString& command, double fps)
{
    static const QRegularExpression exponent(QStringLiteral("(\\d+(?:\\.\\d*)?[eE][+-]?\\d+)\\s*s"));
    const QRegularExpressionMatch m = exponent.match(command);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = m.captured(1).toDouble(&ok);
    // The flag is true even when the value is too large, so the caller sees a time that was given
    // and refused, and does not go on to look for another.
    return ReadFrames{true, ok ? framesFor(value, fps) : std::nullopt};
}

ReadFrames holdFrames(const QString& command, double fps)
{
    // Has to come before the plain pattern, which would find "300s" inside "1e300s".
    if (const std::optional<ReadFrames> written = exponentSeconds(command, fps))
        return *written;
    static const QRegularExpression seconds(QStringLiteral("(\\d+\\.?\\d*)\\s*s"));
    static const QRegularExpression frames(QStringLiteral("(\\d+)\\s*frame"));
    // Seconds are tried before frames, so "2s 10 frames" reads as two seconds.
    if (const QRegularExpressionMatch m = seconds.match(command); m.hasMatch()) {
        bool ok = false;
        const double value = m.captured(0).remove(QLatin1Char('s')).trimmed().toDouble(&ok);
        if (ok)
            return {true, framesFor(value, fps)};
        return {};
    }
    if (const QRegularExpressionMatch m = frames.match(command); m.hasMatch()) {
        QString text = m.captured(0);
        // Cuts the match at the unit, leaving only the digits: "12 frames" becomes "12".
        text.truncate(text.indexOf(QLatin1String("frame")));
        bool ok = false;
        const qlonglong value = text.trimmed().toLongLong(&ok);
        // Too many digits for 64 bits, or a count above the limit, is a value given but refused;
        // no match at all returns the empty reading instead.
        if (!ok || value < 0 || double(value) > kMaxFrames)
            return {true, std::nullopt};
        return {true, qint64(value)};
    }
    return {};
}

ReadFrames markerFrame(const QString& command, double fps)
{
    static const QRegularExpression clock(QStringLiteral("(\\d+):(\\d+)(?::(\\d+))?([:;.]\\d+)?"));
    static const QRegularExpression seconds(QStringLiteral("\\d+\\.?\\d*\\s*s"));
    // The clock form comes first, because in "1:30s" the seconds pattern would find just "30s".
    if (const QRegularExpressionMatch m = clock.match(command); m.hasMatch()) {
        // A further field after the clock, as in "1:02:03:04" or "0:05.5", is not read as a time
        // at all.
        if (m.capturedStart(4) >= 0)
            return {};
        // The first field is free, so "90:30" passes, while "1:75" is refused with its own
        // message. An absent third field is skipped.
        for (int group = 2; group <= 3; ++group)
            if (m.capturedStart(group) >= 0 && m.captured(group).toLongLong() > 59)
                return {true, std::nullopt,
                        QStringLiteral("%1 is not a time: minutes and seconds run 00 to 59").arg(m.captured(0))};
        QList<double> numbers;
        for (int group = 1; group <= 3; ++group) {
            if (m.capturedStart(group) < 0)
                continue;
            bool ok = false;
            const double value = m.captured(group).toDouble(&ok);
            if (ok)
                numbers.append(value);
        }
        if (numbers.size() == 3)
            return {true, framesFor(Timecode::clockSeconds(numbers[0], numbers[1], numbers[2]), fps)};
        // Two fields are minutes and seconds, with 0 put in for the hours.
        if (numbers.size() == 2)
            return {true, framesFor(Timecode::clockSeconds(0, numbers[0], numbers[1]), fps)};
        return {};
    }
    if (const std::optional<ReadFrames> written = exponentSeconds(command, fps))
        return *written;
    if (const QRegularExpressionMatch m = seconds.match(command); m.hasMatch()) {
        bool ok = false;
        const double value = m.captured(0).remove(QLatin1Char('s')).trimmed().toDouble(&ok);
        if (ok)
            return {true, framesFor(value, fps)};
    }
    return {};
}

QString markerName(const QString& command)
{
    const QString lower = command.toLower();
    // The cues are tried in this order, not by where they stand in the text: "called " wins over
    // an earlier " as ". A cue with nothing after it is passed over for the next one.
    for (const char* cue : {"called ", "named ", " as ", "titled "}) {
        const qsizetype at = lower.indexOf(QLatin1String(cue));
        if (at < 0)
            continue;
        QString rest = command.mid(at + qsizetype(qstrlen(cue))).trimmed();
        if (rest.isEmpty())
            continue;
        // Only the first letter changes: "add marker called big drop" gives "Big drop".
        rest[0] = rest.at(0).toUpper();
        return rest;
    }
    return QStringLiteral("Marker");
}

std::optional<QString> option(const QString& command, const QString& key)
{
    // The last mention of a key wins when a command repeats it.
    const qsizetype at = command.lastIndexOf(key);
    if (at < 0)
        return std::nullopt;
    QString rest = command.mid(at + key.size());
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    if (space >= 0)
        rest.truncate(space);
    return rest;
}

std::optional<double> numberOption(const QString& command, const QString& key)
{
    const std::optional<QString> text = option(command, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> syncOffset(const QString& normalized)
{
    // The last piece is what follows the final "offset ", and its first word is the number: "sync
    // offset -12 frames" gives "-12". Without that cue the text's own first word is tested.
    const QStringList pieces = normalized.split(QStringLiteral("offset "));
    QString last = pieces.constLast();
    const qsizetype space = last.indexOf(QLatin1Char(' '));
    if (space >= 0)
        last.truncate(space);
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    // Anything but a whole number, such as "1.5", gives 0, which syncOffset() in the audio
    // operations takes as a request to measure.
    if (!whole.match(last).hasMatch())
        return 0;
    bool ok = false;
    const qlonglong value = last.toLongLong(&ok);
    if (!ok || std::abs(double(value)) > kMaxFrames)
        return std::nullopt;
    return qint64(value);
}

QString styleName(const QString& normalized)
{
    static const QStringList stopWords{QStringLiteral("edit"), QStringLiteral("like"),  QStringLiteral("inspired"),
                                       QStringLiteral("by"),   QStringLiteral("apply"), QStringLiteral("style"),
                                       QStringLiteral("in"),   QStringLiteral("the"),   QStringLiteral("a"),
                                       QStringLiteral("an")};
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QStringList kept;
    // "apply the noir style" gives "noir"; a text made only of stop words gives an empty name,
    // which finishingStyle() turns into none.
    for (const QString& word : normalized.split(whitespace, Qt::SkipEmptyParts))
        if (!stopWords.contains(word))
            kept.append(word);
    return kept.join(QLatin1Char(' '));
}

const QRegularExpression& titleWordsForm()
{
    // The words run to the end of the text, and one quote mark on either side is left out of the
    // capture, straight or curly.
    static const QRegularExpression says(
        QStringLiteral(
            R"(\b(?:that says|saying|which says|reading|with (?:the )?text)\s+["\x{201C}']?(.+?)["\x{201D}']?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return says;
}

const NamedCutForms& namedCutForms()
{
    static const QString ordinal = QStringLiteral("first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth");
    // The captures of the last two forms are used by position in namedCut(), so a new group must
    // not be put before them.
    static const NamedCutForms forms{
        QRegularExpression(QStringLiteral("\\b(first|opening) (two|2) clips?\\b")),
        QRegularExpression(QStringLiteral("\\blast (two|2) clips?\\b")),
        QRegularExpression(QStringLiteral("\\b(%1) (?:clip )?and (?:the )?(%1) clips?\\b").arg(ordinal)),
        QRegularExpression(QStringLiteral("\\bclips? (\\d{1,6}) and (?:clip )?(\\d{1,6})\\b")),
    };
    return forms;
}

QString withoutTitleWords(const QString& normalized, const Timeline*)
{
    const QRegularExpressionMatch m = titleWordsForm().match(normalized);
    return m.hasMatch() ? normalized.left(m.capturedStart()) : normalized;
}

QString withoutMarkerName(const QString& normalized, const Timeline*)
{
    // Same cues in the same order as markerName(), so the text is cut where the name was read.
    for (const char* cue : {"called ", "named ", " as ", "titled "})
        if (const qsizetype at = normalized.indexOf(QLatin1String(cue)); at >= 0)
            return normalized.left(at);
    return normalized;
}

QString withoutStyleName(const QString& normalized, const Timeline*)
{
    const QString name = styleName(normalized);
    QStringList stops;
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList nameWords = name.split(u' ', Qt::SkipEmptyParts);
    // Drops each word that belongs to the name wherever it stands: "apply the noir style" leaves
    // "apply the style".
    for (const QString& word : normalized.split(whitespace, Qt::SkipEmptyParts))
        if (!nameWords.contains(word))
            stops.append(word);
    return stops.join(u' ');
}

QString withoutOptions(const QString& normalized, const Timeline*)
{
    static const QRegularExpression option(QStringLiteral("\\b[a-z]+:\\S*"));
    // A space takes the option's place, so the words on either side do not run together.
    return QString(normalized).replace(option, QStringLiteral(" "));
}

QString withoutNamedCut(const QString& normalized, const Timeline*)
{
    QString rest = normalized;
    const NamedCutForms& forms = namedCutForms();
    for (const QRegularExpression* form : {&forms.firstTwo, &forms.lastTwo, &forms.ordinals, &forms.numbers})
        rest.replace(*form, QStringLiteral(" "));
    return rest;
}

QString withoutSyncOffset(const QString& normalized, const Timeline*)
{
    // The whole number after the last "offset ", up to the next space, as syncOffset() reads it.
    const qsizetype at = normalized.lastIndexOf(QLatin1String("offset "));
    if (at < 0)
        return normalized;
    // "offset 12 frames now" becomes "offset now". The lookahead wants a space or the end after
    // the number, so "offset 12x" stays whole.
    static const QRegularExpression offset(QStringLiteral("^offset [+-]?\\d+(?: frames?)?(?= |$)"));
    const QRegularExpressionMatch m = offset.match(QStringView(normalized).mid(at));
    return m.hasMatch() ? normalized.left(at) + QStringLiteral("offset") + normalized.mid(at + m.capturedLength())
                        : normalized;
}

QString withoutSubdivision(const QString& normalized, const Timeline*)
{
    static const QRegularExpression subdivision(QStringLiteral("\\b(?:eighth|sixteenth)\\b|\\b1/(?:8|16)\\b"));
    return QString(normalized).replace(subdivision, QStringLiteral(" "));
}

std::optional<StylePreset> finishingStyle(const QString& name)
{
    // An empty name never reaches the comparison, so it cannot match a preset.
    if (name.isEmpty())
        return std::nullopt;
    // Either the name or the id may match, in any case, and the first preset in the catalog that
    // does is returned.
    for (const StylePreset& preset : StylePreset::catalog())
        if (preset.name.compare(name, Qt::CaseInsensitive) == 0 || preset.id.compare(name, Qt::CaseInsensitive) == 0)
            return preset;
    return std::nullopt;
}

} // namespace oryn::InHouseCommandReadings
