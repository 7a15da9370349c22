#include "Core/Engine/Captions/CaptionFileParser.h"

#include "Core/Engine/Captions/CaptionTextFields.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/SafeXmlReader.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace oryn::CaptionFileParser {

using namespace CaptionTextFields;

namespace {

/// The timing parameters of a TTML document.
struct TtmlClock {
    double frameRate = 30;
    double subFrameRate = 1;
    double tickRate = 1;
};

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
            if (!value || fields[2].indexOf(u'.') != (fields[2].contains(u'.') ? 2 : -1)
                || (!fields[2].contains(u'.') && fields[2].size() != 2) || *value >= 61)
                return std::nullopt;
            seconds = *value;
        } else {
            const auto whole = wholeDigits(fields[2], 2, 2);
            const QList<QStringView> frameParts = fields[3].split(u'.');
            const auto frames = wholeDigits(frameParts[0], 1, 6);
            const auto subFrames = frameParts.size() == 2 ? wholeDigits(frameParts[1], 1, 6) : std::optional<qint64>(0);
            if (!whole || *whole > 60 || !frames || !subFrames || frameParts.size() > 2)
                return std::nullopt;
            seconds = double(*whole) + (double(*frames) + double(*subFrames) / clock.subFrameRate) / clock.frameRate;
        }
        return Timecode::clockSeconds(double(*hours), double(*minutes), seconds);
    }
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
    return std::nullopt;
}

/// A positive finite number attribute, or `fallback`.
double positiveAttribute(const QXmlStreamAttributes& attributes, QStringView name, double fallback)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() != name)
            continue;
        const auto value = decimal(trimmedBlanksAndBreaks(a.value()));
        return value && *value > 0 && std::isfinite(*value) ? *value : fallback;
    }
    return fallback;
}

std::optional<QStringView> attribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value();
    return std::nullopt;
}

} // namespace

namespace {

/// A run of a paragraph's text with the interval it shows in; an end of nothing
/// means "until the paragraph ends".
struct TtmlFragment {
    QString text;
    double begin = 0;
    std::optional<double> end;
    bool ownTiming = false; ///< a span of it (or its ancestor inside the paragraph) is timed
};

struct TtmlParagraph {
    double begin = 0;
    std::optional<double> end; ///< nothing: only a begin, the end comes from what follows
    std::optional<double> cap; ///< the end of the nearest ancestor that has one
    qsizetype line = 0;
    bool valid = true;
    QList<TtmlFragment> fragments;
};

/// An open element: its active interval from the document's zero, and, for a
/// sequence container, where its next child's times count from.
struct TtmlOpen {
    double begin = 0;
    std::optional<double> end; ///< nothing: until its parent ends
    bool seq = false;
    double syncbase = 0;
    std::optional<double> childrenEnd; ///< the latest end of a child, for a sequence
    bool explicitEnd = false;
    bool timed = false; ///< it or an ancestor inside the paragraph carries a time
};

/// A paragraph whose spans show at different times splits into one cue per change
/// of what shows; past this many distinct times (or once the document has written
/// much more text than it holds) it reads as one cue, so the cost stays linear.
constexpr qsizetype kMaxSpanTimes = 64;

/// How long a paragraph with only a begin shows when nothing follows it and no
/// ancestor ends: as long as a caption left on screen at the end of an SCC file.
constexpr double kOpenEndSeconds = 2.0;

void appendParagraph(QList<CaptionCue>& cues, const TtmlParagraph& p, double end, qsizetype& textBudget)
{
    bool split = false;
    for (const TtmlFragment& f : p.fragments)
        split = split || f.ownTiming;
    QList<double> times;
    if (split) {
        times = {p.begin, end};
        for (const TtmlFragment& f : p.fragments) {
            times.append(std::clamp(f.begin, p.begin, std::max(p.begin, end)));
            times.append(std::clamp(f.end.value_or(end), p.begin, std::max(p.begin, end)));
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        split = times.size() <= kMaxSpanTimes + 1 && textBudget > 0;
    }
    if (!split) {
        QString text;
        for (const TtmlFragment& f : p.fragments)
            text += f.text;
        text = text.simplified();
        textBudget -= text.size();
        if (!text.isEmpty())
            cues.append({std::move(text), p.begin, end, p.line});
        return;
    }
    const qsizetype first = cues.size();
    for (qsizetype i = 0; i + 1 < times.size(); ++i) {
        const double from = times[i];
        const double to = times[i + 1];
        QString text;
        for (const TtmlFragment& f : p.fragments)
            if (f.begin <= from && f.end.value_or(end) >= to)
                text += f.text;
        text = text.simplified();
        textBudget -= text.size();
        if (text.isEmpty())
            continue;
        if (cues.size() > first && cues.last().text == text && cues.last().end == from)
            cues.last().end = to;
        else
            cues.append({std::move(text), from, to, p.line});
    }
}

/// The document's clock, from the attributes of its <tt> element.
TtmlClock ttmlClockOf(const QXmlStreamAttributes& attributes)
{
    TtmlClock clock;
    clock.frameRate = positiveAttribute(attributes, u"frameRate", 30);
    if (const auto multiplier = attribute(attributes, u"frameRateMultiplier")) {
        const QList<QStringView> parts = trimmedBlanksAndBreaks(*multiplier).split(u' ', Qt::SkipEmptyParts);
        const auto n = parts.size() == 2 ? decimal(parts[0]) : std::nullopt;
        const auto d = parts.size() == 2 ? decimal(parts[1]) : std::nullopt;
        if (n && d && *n > 0 && *d > 0)
            clock.frameRate *= *n / *d;
    }
    clock.subFrameRate = positiveAttribute(attributes, u"subFrameRate", 1);
    // Ticks count frames only where the document names its frame rate;
    // elsewhere a tick is a second.
    const bool framed = attribute(attributes, u"frameRate").has_value();
    clock.tickRate = positiveAttribute(attributes, u"tickRate", framed ? clock.frameRate * clock.subFrameRate : 1);
    return clock;
}

/// Closes the innermost element: its parent's children end no earlier than it
/// does, and in a sequence the next child counts from its end.
void closeTimedElement(QList<TtmlOpen>& open)
{
    const TtmlOpen child = open.takeLast();
    if (!open.isEmpty()) {
        TtmlOpen& parent = open.last();
        const double childEnd = child.explicitEnd ? *child.end : child.childrenEnd.value_or(child.begin);
        parent.childrenEnd = std::max(parent.childrenEnd.value_or(childEnd), childEnd);
        if (parent.seq)
            parent.syncbase = childEnd;
    }
}

/// A paragraph with only a begin shows until the next one begins, or until its
/// nearest timed ancestor ends.
QList<CaptionCue> cuesOf(const QList<TtmlParagraph>& paragraphs, qsizetype textSize)
{
    QList<CaptionCue> cues;
    qsizetype textBudget = 4 * textSize + 65536;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const TtmlParagraph& p = paragraphs[i];
        double end = 0;
        if (p.end) {
            end = *p.end;
        } else {
            std::optional<double> until = p.cap;
            if (i + 1 < paragraphs.size() && paragraphs[i + 1].begin > p.begin)
                until = std::min(paragraphs[i + 1].begin, until.value_or(paragraphs[i + 1].begin));
            end = until.value_or(p.begin + kOpenEndSeconds);
        }
        appendParagraph(cues, p, end, textBudget);
    }
    return cues;
}

} // namespace

QList<CaptionCue> parseTTMLCaptions(QStringView text, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    constexpr int kMaxDepth = 256;
    // Refuses a document that declares entities, so nothing here can expand.
    SafeXmlReader xml(text.toString());
    TtmlClock clock;
    QList<TtmlOpen> open;
    QList<TtmlParagraph> paragraphs;
    std::optional<TtmlParagraph> paragraph; // the <p> being read
    int paragraphDepth = -1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (open.isEmpty() && xml.name() == u"tt")
                clock = ttmlClockOf(attributes);
            if (open.size() >= kMaxDepth)
                break;
            const TtmlOpen parent = open.isEmpty() ? TtmlOpen{} : open.last();
            // In a sequence each child counts from where the one before it ended.
            const double base = parent.seq ? parent.syncbase : parent.begin;
            TtmlOpen element;
            element.begin = base;
            bool valid = true;
            const auto begin = attribute(attributes, u"begin");
            const auto end = attribute(attributes, u"end");
            const auto dur = attribute(attributes, u"dur");
            if (begin) {
                const auto t = ttmlTime(*begin, clock);
                valid = valid && t.has_value();
                element.begin = base + t.value_or(0);
            }
            if (end) {
                const auto t = ttmlTime(*end, clock);
                valid = valid && t.has_value();
                element.end = base + t.value_or(0);
            }
            if (dur) {
                // With both, whichever ends first ends the element.
                const auto t = ttmlTime(*dur, clock);
                valid = valid && t.has_value();
                element.end =
                    std::min(element.end.value_or(element.begin + t.value_or(0)), element.begin + t.value_or(0));
            }
            element.explicitEnd = element.end.has_value();
            if (!element.end && parent.seq && paragraph)
                element.end = element.begin; // a span of a sequence without a duration shows for none
            else if (!element.end)
                element.end = parent.end;
            else if (parent.end)
                element.end = std::min(*element.end, *parent.end);
            element.seq = attribute(attributes, u"timeContainer").value_or(QStringView()).trimmed() == u"seq";
            element.syncbase = element.begin;
            const bool isParagraph = !paragraph && xml.name() == u"p";
            element.timed = paragraph && (parent.timed || begin || end || dur || parent.seq);
            if (isParagraph) {
                paragraph = TtmlParagraph{};
                paragraph->begin = element.begin;
                paragraph->line = xml.lineNumber();
                paragraph->valid = valid;
                if (element.explicitEnd) {
                    paragraph->end = element.end;
                } else if (parent.seq) {
                    paragraph->end = element.begin; // a sequence's child without a duration has none
                } else {
                    paragraph->cap = parent.end;
                    element.end.reset();
                }
                paragraphDepth = int(open.size()) + 1;
            } else if (paragraph) {
                paragraph->valid = paragraph->valid && valid;
                if (xml.name() == u"br")
                    paragraph->fragments.append({QStringLiteral("\n"), element.begin, element.end, element.timed});
            }
            open.append(element);
        } else if (token == QXmlStreamReader::EndElement) {
            if (paragraph && int(open.size()) == paragraphDepth) {
                if (paragraph->valid)
                    paragraphs.append(std::move(*paragraph));
                else
                    countSkipped(skipped, skippedLines, paragraph->line);
                paragraph.reset();
                paragraphDepth = -1;
            }
            if (!open.isEmpty())
                closeTimedElement(open);
        } else if (token == QXmlStreamReader::Characters && paragraph && !open.isEmpty()) {
            const TtmlOpen& at = open.last();
            if (!paragraph->fragments.isEmpty() && !paragraph->fragments.last().ownTiming && !at.timed)
                paragraph->fragments.last().text += xml.text();
            else
                paragraph->fragments.append({xml.text().toString(), at.begin, at.end, at.timed});
        }
    }
    return cuesOf(paragraphs, text.size());
}

} // namespace oryn::CaptionFileParser
