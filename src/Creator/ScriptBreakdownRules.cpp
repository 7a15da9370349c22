/*
 * Splits a script into non-blank lines and turns each into a suggested shot by keyword rules. The
 * shot type is settled first, because movement, insert footage and screen time all depend on it;
 * the audio note reads the text alone. The rules expect lower-cased text, which breakDown()
 * prepares once per line. The JSON conversions for the resulting shots are here too.
 */
#include "Creator/ScriptBreakdownRules.h"

#include "Platform/Foundation/RecordJson.h"

#include <QTextBoundaryFinder>
#include <QUuid>

#include <algorithm>
#include <initializer_list>

namespace oryn {

constexpr auto recordFields(std::type_identity<ShotBreakdownItem>)
{
    using S = ShotBreakdownItem;
    return std::tuple{field("id", &S::id),
                      field("shotNumber", &S::shotNumber),
                      field("scriptLine", &S::scriptLine),
                      field("shotType", &S::shotType),
                      field("cameraMovement", &S::cameraMovement),
                      field("bRollDescription", &S::bRollDescription),
                      field("audioNote", &S::audioNote),
                      field("duration", &S::duration),
                      field("accepted", &S::accepted),
                      field("isEdited", &S::isEdited)};
}

Json toJson(const ShotBreakdownItem& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, ShotBreakdownItem& out)
{
    return RecordJson::read(j, out);
}

namespace ScriptBreakdownRules {

namespace {

using ShotType = ShotBreakdownItem::ShotType;

// The comparison is case-sensitive, so both the keywords and the line must already be in lower
// case.
bool containsAny(QStringView line, std::initializer_list<const char16_t*> keywords)
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const char16_t* k) { return line.contains(QStringView(k)); });
}

// Tabs and Unicode space separators, the no-break space included, count as blank. A carriage
// return does not, which is why scriptLines() removes it first.
bool isBlankChar(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Cuts at grapheme boundaries, so an emoji or a letter with combining marks is not split. A line
// with fewer than `count` graphemes runs out of boundaries and is kept whole.
QString firstGraphemes(QStringView line, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.constData(), line.size());
    qsizetype seen = 0;
    qsizetype end = line.size();
    while (finder.toNextBoundary() >= 0) {
        if (++seen == count) {
            end = finder.position();
            break;
        }
    }
    return line.left(end).toString();
}

} // namespace

// The order of the rows settles lines that match several: "cut to the sales chart" is a graphic
// insert, not a cutaway, because graphics are tested earlier.
ShotType inferShotType(QStringView l)
{
    // Without a colon the word counts only at the start of the line; "b-roll:" counts anywhere.
    if (l.startsWith(u"b-roll") || l.startsWith(u"broll") || containsAny(l, {u"b-roll:", u"footage of"}))
        return ShotType::bRoll;
    if (containsAny(l, {u"graphic", u"text overlay", u"title card", u"chart", u"data visual", u"lower third"}))
        return ShotType::graphicInsert;
    if (containsAny(l, {u"cut to", u"meanwhile", u"cut away", u"elsewhere"}))
        return ShotType::cutaway;
    if (containsAny(l, {u"reaction", u"listens", u"nods", u"laughs", u"smiles", u"watches"}))
        return ShotType::reaction;
    // Must stay ahead of the close-up row: "extreme close-up" also contains "close-up", and "ecu:"
    // also contains "cu:".
    if (containsAny(l, {u"extreme close", u"ecu", u"eye contact", u"hands detail"}))
        return ShotType::extremeCloseUp;
    if (containsAny(l, {u"close-up", u"close up", u"cu:", u"zoom in on", u"detail shot"}))
        return ShotType::closeUp;
    if (containsAny(l, {u"over shoulder", u"over-shoulder", u"ots", u"behind"}))
        return ShotType::overShoulder;
    if (containsAny(l,
                    {u"establishing", u"wide shot", u"wide angle", u"aerial", u"cityscape", u"landscape", u"exterior",
                     u"ext."}))
        return ShotType::wide;
    return ShotType::medium;
}

// A movement named in the line wins over the default for the type: "zoom in on the logo" is a
// close-up but gets "Zoom In", not "Push In".
QString inferMovement(QStringView l, ShotType type)
{
    // A pan with no "left" in the line is taken as going right.
    if (l.contains(u"pan"))
        return l.contains(u"left") ? QStringLiteral("Pan Left") : QStringLiteral("Pan Right");
    if (l.contains(u"tilt up"))
        return QStringLiteral("Tilt Up");
    if (l.contains(u"tilt down"))
        return QStringLiteral("Tilt Down");
    if (containsAny(l, {u"dolly", u"track"}))
        return QStringLiteral("Dolly Forward");
    if (containsAny(l, {u"handheld", u"shaky"}))
        return QStringLiteral("Handheld");
    if (l.contains(u"zoom"))
        return QStringLiteral("Zoom In");
    if (containsAny(l, {u"pull back", u"pullback"}))
        return QStringLiteral("Pull Back");
    // Reached only when the text names no movement, so the type alone decides.
    switch (type) {
    case ShotType::closeUp:
    case ShotType::extremeCloseUp: return QStringLiteral("Push In");
    case ShotType::bRoll: return QStringLiteral("Handheld");
    case ShotType::wide: return QStringLiteral("Slow Pan Right");
    default: return QStringLiteral("Static");
    }
}

QString inferBRoll(QStringView l, ShotType type)
{
    if (type == ShotType::graphicInsert)
        return QStringLiteral("Graphic / text overlay");
    // Within B-roll the subject picks the insert, and a product mention wins over a screen or a
    // street.
    if (type == ShotType::bRoll) {
        if (l.contains(u"product"))
            return QStringLiteral("Product close-up");
        if (containsAny(l, {u"screen", u"demo"}))
            return QStringLiteral("Screen recording insert");
        if (containsAny(l, {u"city", u"street"}))
            return QStringLiteral("Environment establishing");
        return QStringLiteral("Relevant footage cutaway");
    }
    // The remaining types get footage only when the line mentions or refers to something;
    // otherwise the picture stays on the speaker.
    if (containsAny(l, {u"mention", u"refer"}))
        return QStringLiteral("Relevant footage cutaway");
    return QString::fromUtf8("None — stay on speaker");
}

QString inferAudioNote(QStringView l)
{
    if (containsAny(l, {u"music", u"song", u"track"}))
        return QStringLiteral("Mix with BG music");
    if (containsAny(l, {u"silence", u"quiet"}))
        return QStringLiteral("Silence then hit");
    if (containsAny(l, {u"ambient", u"atmosphere"}))
        return QStringLiteral("Add subtle ambience");
    if (containsAny(l, {u"interview", u"says", u"explains"}))
        return QStringLiteral("Duck music during speech");
    return QStringLiteral("Keep natural audio");
}

// Turns the word count into speaking time, then fits it to the type. Thirteen words give 13 / 130
// × 60 = 6 s: a medium shot keeps 6, a wide one gets 7.2, a cutaway is cut to 4 and a graphic
// takes 13 × 0.2 = 2.6.
double estimateDuration(QStringView line, ShotType type)
{
    qint64 words = 0;
    bool inWord = false;
    for (const QChar c : line) {
        const bool blank = isBlankChar(c);
        // A word is counted at the step from blank to non-blank, so runs of spaces add nothing.
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    const double w = static_cast<double>(words);
    const double base = w / 130.0 * 60.0;
    switch (type) {
    case ShotType::wide: return std::max(base * 1.2, 3.0);
    // Held between 2 and 6 seconds, however long the line is.
    case ShotType::bRoll: return std::max(2.0, std::min(base, 6.0));
    case ShotType::graphicInsert: return std::max(w * 0.2, 2.0);
    case ShotType::cutaway:
    case ShotType::reaction: return std::max(1.5, std::min(base, 4.0));
    case ShotType::medium:
    case ShotType::closeUp:
    case ShotType::extremeCloseUp:
    case ShotType::overShoulder: break;
    }
    return std::max(base, 3.0);
}

// The returned views point into `script`, so its text must outlive them.
QList<QStringView> scriptLines(QStringView script)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    // `start` may equal the size, which gives an empty last piece that is dropped. In "A\n\nB" the
    // pieces start at 0, 2 and 3; the middle one is blank, and `start` becomes 5, past the size of
    // 4, which ends the loop.
    while (start <= script.size() && lines.size() < kMaxShots) {
        qsizetype end = script.indexOf(u'\n', start);
        if (end < 0)
            end = script.size();
        QStringView piece = script.sliced(start, end - start);
        // Has to come before the blank test, or an empty line ending in CR LF would count as a
        // shot.
        if (piece.endsWith(u'\r'))
            piece.chop(1);
        if (std::any_of(piece.begin(), piece.end(), [](QChar c) { return !isBlankChar(c); }))
            lines.append(piece);
        start = end + 1;
    }
    return lines;
}

QList<ShotBreakdownItem> breakDown(QStringView script)
{
    QList<ShotBreakdownItem> shots;
    const QList<QStringView> lines = scriptLines(script);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QStringView line = lines.at(k);
        // Kept in a named string because the rules below only take views of it.
        const QString lowered = line.toString().toLower();
        ShotBreakdownItem shot;
        shot.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        shot.shotNumber = k + 1;
        // Only the stored text is shortened; type, notes and duration are worked out from the full
        // line.
        shot.scriptLine = firstGraphemes(line, kMaxLineGraphemes);
        // Must be set before the movement, insert and duration lines, which read it.
        shot.shotType = inferShotType(lowered);
        shot.cameraMovement = inferMovement(lowered, shot.shotType);
        shot.bRollDescription = inferBRoll(lowered, shot.shotType);
        shot.audioNote = inferAudioNote(lowered);
        shot.duration = estimateDuration(line, shot.shotType);
        shots.append(std::move(shot));
    }
    return shots;
}

} // namespace ScriptBreakdownRules

} // namespace oryn
