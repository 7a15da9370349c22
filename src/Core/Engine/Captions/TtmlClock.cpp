/*
 * Turns TTML timing text into seconds. ttmlClockOf gathers the rates and time base from the root
 * element's attributes, and ttmlTime needs that clock to weigh frames, ticks and SMPTE time codes.
 * ttmlProgrammeStart runs both over a whole document in one pass: it replaces its default clock
 * when it meets the tt element, so times read before that would use the defaults. Text that does
 * not parse gives an empty optional, while unusable rate attributes fall back to defaults.
 */
#include "Core/Engine/Captions/TtmlClock.h"

#include "Core/Engine/Captions/CaptionTextFields.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/SafeXmlReader.h"

#include <QString>

#include <cmath>

namespace oryn::CaptionFileParser {

using namespace CaptionTextFields;

namespace {

/// A clock time's seconds in an SMPTE time base: its frame count, less the labels
/// its drop mode skips, at the effective frame rate.
double smpteSeconds(double hours, double minutes, double seconds, double frames, const TtmlClock& clock)
{
    const double minutesTotal = hours * 60 + minutes;
    // Labels skipped since zero. With NTSC, minute 10 gives 2 * (10 - 1) = 18, so 00:10:00:00 at
    // 30 nominal and 30000/1001 effective is 17982 frames, about 599.9994 s. With PAL, minute 20
    // gives 4 * (10 - 1) = 36.
    double dropped = 0;
    if (clock.drop == TtmlClock::Drop::ntsc)
        dropped = 2 * (minutesTotal - std::floor(minutesTotal / 10));
    else if (clock.drop == TtmlClock::Drop::pal)
        dropped = 4 * (std::floor(minutesTotal / 2) - std::floor(minutesTotal / 20));
    // Labels count at the nominal rate but last as long as the effective one; using one rate for
    // both would lose the drift between time code and real time.
    return ((minutesTotal * 60 + seconds) * clock.nominalFrameRate + frames - dropped) / clock.frameRate;
}

} // namespace

/// A TTML time expression: clock time (hh:mm:ss, hh:mm:ss.fraction, hh:mm:ss:frames
/// with optional .subframes) or offset time (a number with h, m, s, ms, f or t).
std::optional<double> ttmlTime(QStringView text, const TtmlClock& clock)
{
    const QStringView s = trimmedBlanksAndBreaks(text);
    if (s.contains(u':')) {
        const QList<QStringView> fields = s.split(u':');
        if (fields.size() != 3 && fields.size() != 4)
            return std::nullopt;
        const auto hours = wholeDigits(fields[0], 1, 6);
        const auto minutes = wholeDigits(fields[1], 2, 2);
        if (!hours || !minutes || *minutes > 59)
            return std::nullopt;
        double seconds = 0;
        if (fields.size() == 3) {
            const auto value = decimal(fields[2]);
            // The seconds need exactly two characters before any point: "05.5" passes, "5.5" and
            // "005" do not. Values from 60 up to but not including 61 leave room for a leap
            // second.
            if (!value || fields[2].indexOf(u'.') != (fields[2].contains(u'.') ? 2 : -1)
                || (!fields[2].contains(u'.') && fields[2].size() != 2) || *value >= 61)
                return std::nullopt;
            if (clock.smpte)
                return smpteSeconds(double(*hours), double(*minutes), *value, 0, clock);
            seconds = *value;
        } else {
            const auto whole = wholeDigits(fields[2], 2, 2);
            const QList<QStringView> frameParts = fields[3].split(u'.');
            const auto frames = wholeDigits(frameParts[0], 1, 6);
            // Absent sub-frames count as zero. A second point also lands here as zero, and the
            // size check below then rejects it.
            const auto subFrames = frameParts.size() == 2 ? wholeDigits(frameParts[1], 1, 6) : std::optional<qint64>(0);
            if (!whole || *whole > 60 || !frames || !subFrames || frameParts.size() > 2)
                return std::nullopt;
            if (clock.smpte)
                return smpteSeconds(double(*hours), double(*minutes), double(*whole),
                                    double(*frames) + double(*subFrames) / clock.subFrameRate, clock);
            // Outside SMPTE the seconds are real seconds and only the frames are scaled:
            // 00:00:02:12.1 at 24 frames and 2 sub-frames is 2 + 12.5 / 24, about 2.52 s.
            seconds = double(*whole) + (double(*frames) + double(*subFrames) / clock.subFrameRate) / clock.frameRate;
        }
        return Timecode::clockSeconds(double(*hours), double(*minutes), seconds);
    }
    // "ms" must be tried before "s", which it also ends with; otherwise "1500ms" would leave
    // "1500m" as its number and be refused. At 24 frames a second "48f" gives 2 s.
    for (const auto& [metric, scale] :
         {std::pair{u"ms", 0.001}, std::pair{u"h", 3600.0}, std::pair{u"m", 60.0}, std::pair{u"s", 1.0},
          std::pair{u"f", 1.0 / clock.frameRate}, std::pair{u"t", 1.0 / clock.tickRate}}) {
        const QStringView unit(metric);
        if (!s.endsWith(unit))
            continue;
        const auto value = decimal(s.chopped(unit.size()));
        if (!value)
            return std::nullopt;
        return *value * scale;
    }
    // A bare number without a unit is no time.
    return std::nullopt;
}

/// A positive finite number attribute, or `fallback`.
double positiveAttribute(const QXmlStreamAttributes& attributes, QStringView name, double fallback)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() != name)
            continue;
        const auto value = decimal(trimmedBlanksAndBreaks(a.value()));
        // The first attribute of that name settles the result: if its value is unusable, the
        // fallback is returned and no later one is tried.
        return value && *value > 0 && std::isfinite(*value) ? *value : fallback;
    }
    return fallback;
}

// Compares local names, so ttp:frameRate is found as "frameRate" whatever its prefix. An empty
// result means absent, which differs from present with an empty value.
std::optional<QStringView> attribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value();
    return std::nullopt;
}

/// The document's clock, from the attributes of its <tt> element.
TtmlClock ttmlClockOf(const QXmlStreamAttributes& attributes)
{
    TtmlClock clock;
    clock.frameRate = positiveAttribute(attributes, u"frameRate", 30);
    // Copied before the multiplier is applied, because SMPTE labels keep counting at this rate: 30
    // with "1000 1001" leaves 30 here and about 29.97 in frameRate.
    clock.nominalFrameRate = clock.frameRate;
    clock.smpte = attribute(attributes, u"timeBase").value_or(QStringView()).trimmed() == u"smpte";
    const QStringView drop = attribute(attributes, u"dropMode").value_or(QStringView()).trimmed();
    clock.drop = drop == u"dropNTSC" ? TtmlClock::Drop::ntsc
        : drop == u"dropPAL"         ? TtmlClock::Drop::pal
                                     : TtmlClock::Drop::none;
    if (const auto multiplier = attribute(attributes, u"frameRateMultiplier")) {
        const QList<QStringView> parts = trimmedBlanksAndBreaks(*multiplier).split(u' ', Qt::SkipEmptyParts);
        const auto n = parts.size() == 2 ? decimal(parts[0]) : std::nullopt;
        const auto d = parts.size() == 2 ? decimal(parts[1]) : std::nullopt;
        // A multiplier that is not two positive numbers separated by spaces leaves the rate as it
        // was.
        if (n && d && *n > 0 && *d > 0)
            clock.frameRate *= *n / *d;
    }
    clock.subFrameRate = positiveAttribute(attributes, u"subFrameRate", 1);
    // Ticks count frames only where the document names its frame rate;
    // elsewhere a tick is a second.
    const bool framed = attribute(attributes, u"frameRate").has_value();
    // Comes after the multiplier and the sub-frame rate, since the default is built from both: 25
    // frames with 2 sub-frames makes 50 ticks a second, so "100t" is 2 s.
    clock.tickRate = positiveAttribute(attributes, u"tickRate", framed ? clock.frameRate * clock.subFrameRate : 1);
    return clock;
}

std::optional<double> ttmlProgrammeStart(QStringView text)
{
    SafeXmlReader xml(text.toString());
    TtmlClock clock;
    bool inStart = false;
    QString start;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"tt")
                clock = ttmlClockOf(xml.attributes());
            inStart = xml.name() == u"documentStartOfProgramme";
            // In an SMPTE document the first begin reached here decides the outcome, even when it
            // yields no hour; later ones are not consulted.
            if (const auto begin = attribute(xml.attributes(), u"begin"); begin && clock.smpte && start.isEmpty()) {
                // The hour the document's first time code counts from.
                const QList<QStringView> fields = trimmedBlanksAndBreaks(*begin).split(u':');
                const auto hour = fields.size() >= 3 ? wholeDigits(fields[0], 1, 2) : std::nullopt;
                if (!hour || *hour < 1 || *hour > 23)
                    return std::nullopt;
                // Going back through ttmlTime applies drop mode and multiplier to the hour itself:
                // hour 10 at 30 nominal and 30000/1001 effective is 36036 s without drop, about
                // 35999.96 s with NTSC drop.
                return ttmlTime(Timecode::clockText(Timecode::ClockFields{.hours = *hour}, u"hh:mm:ss:ff"), clock);
            }
        } else if (token == QXmlStreamReader::Characters && inStart) {
            // The reader may deliver one element's text in several pieces, so they are joined
            // until the end tag.
            start += xml.text();
        } else if (token == QXmlStreamReader::EndElement && inStart) {
            // A zero or unreadable start does not end the search; the text is cleared and a later
            // element can still supply the answer.
            if (const auto seconds = ttmlTime(start, clock); seconds && *seconds > 0 && std::isfinite(*seconds))
                return seconds;
            inStart = false;
            start.clear();
        }
    }
    return std::nullopt;
}

} // namespace oryn::CaptionFileParser
