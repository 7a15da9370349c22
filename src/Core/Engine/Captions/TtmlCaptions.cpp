#include "Core/Engine/Captions/CaptionFileParser.h"

#include "Core/Engine/Captions/CaptionTextFields.h"
#include "Core/Engine/Captions/TtmlClock.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/SafeXmlReader.h"
#include "Platform/Media/CaptionMarkup.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::CaptionFileParser {

using namespace CaptionTextFields;

namespace {

/// A run of a paragraph's text with the interval it shows in; an end of nothing
/// means "until the paragraph ends".
/// Times on the document's clock where something holds, as sorted, disjoint
/// half-open intervals.
using TtmlWindows = QList<std::pair<double, double>>;

/// An indefinite time: the end of what lasts as long as what holds it, and the
/// begin of what follows such a thing in a sequence (it never begins).
constexpr double kForever = std::numeric_limits<double>::infinity();
/// Past this many intervals a window list takes no more changes, so a document of
/// many `set`s costs no more than one of a few.
constexpr qsizetype kMaxWindows = 64;

TtmlWindows always()
{
    return {{-kForever, kForever}};
}

/// `w` with [from, to) made to hold (`on`) or not.
void paint(TtmlWindows& w, double from, double to, bool on)
{
    if (!(from < to) || w.size() >= kMaxWindows)
        return;
    TtmlWindows out;
    for (const auto& [a, b] : w) {
        if (a < from)
            out.append({a, std::min(b, from)});
        if (b > to)
            out.append({std::max(a, to), b});
    }
    if (on)
        out.append({from, to});
    std::sort(out.begin(), out.end());
    w.clear();
    for (const auto& window : out) {
        if (!w.isEmpty() && window.first <= w.last().second)
            w.last().second = std::max(w.last().second, window.second);
        else
            w.append(window);
    }
}

TtmlWindows intersected(const TtmlWindows& x, const TtmlWindows& y)
{
    TtmlWindows out;
    for (qsizetype i = 0, j = 0; i < x.size() && j < y.size();) {
        const double from = std::max(x[i].first, y[j].first);
        const double to = std::min(x[i].second, y[j].second);
        if (from < to)
            out.append({from, to});
        (x[i].second < y[j].second ? i : j)++;
    }
    return out;
}

bool covers(const TtmlWindows& w, double from, double to)
{
    return std::any_of(w.cbegin(), w.cend(),
                       [&](const auto& window) { return window.first <= from && window.second >= to; });
}

/// When an element and what it holds show: its `tts:display` (not inherited; "none"
/// hides all it holds) and `tts:visibility` (inherited; a descendant may show
/// again what an ancestor hid), as its attributes, its styles and the `set`
/// elements inside it give them over time.
struct TtmlShowing {
    TtmlWindows parentDisplayed = always();
    TtmlWindows parentVisible = always();
    TtmlWindows ownDisplay = always(); ///< where its own display is not "none"
    TtmlWindows ownVisible; ///< where its own visibility says "visible"
    TtmlWindows ownHidden; ///< where it says "hidden"
    TtmlWindows displayed = always();
    TtmlWindows visible = always();

    /// Visible where it says so, hidden where it says so, else as its parent.
    void settle()
    {
        displayed = intersected(parentDisplayed, ownDisplay);
        visible = parentVisible;
        for (const auto& [a, b] : ownHidden)
            paint(visible, a, b, false);
        for (const auto& [a, b] : ownVisible)
            paint(visible, a, b, true);
    }
    /// Display and visibility values over [from, to): absent ones change nothing.
    void apply(std::optional<QStringView> display, std::optional<QStringView> visibility, double from, double to)
    {
        if (display)
            paint(ownDisplay, from, to, display->trimmed() != u"none");
        if (visibility) {
            const bool hidden = visibility->trimmed() == u"hidden";
            paint(hidden ? ownHidden : ownVisible, from, to, true);
            paint(hidden ? ownVisible : ownHidden, from, to, false);
        }
        settle();
    }
    TtmlWindows shown() const { return intersected(displayed, visible); }
};

struct TtmlFragment {
    QString text;
    double begin = 0;
    std::optional<double> end;
    bool ownTiming = false; ///< a span of it (or its ancestor inside the paragraph) is timed
    TtmlWindows shown = always(); ///< when its display and visibility let it show
};

struct TtmlParagraph {
    double begin = 0;
    std::optional<double> end; ///< nothing: only a begin, the end comes from what follows
    std::optional<double> cap; ///< the end of the nearest ancestor that has one
    /// Without an end of its own, where what it holds ends (kForever: some of its
    /// text is untimed, so it lasts as long as its parent).
    double implicitEnd = kForever;
    /// A child of a sequence: one that lasts as long as its parent ends with the
    /// sequence, and what follows it in there never begins.
    bool inSequence = false;
    /// It has no time of its own (no begin, end or duration).
    bool untimed = false;
    /// When the region it is shown in is active (kForever: always); it shows only
    /// then.
    std::pair<double, double> region{0, kForever};
    qsizetype line = 0;
    bool valid = true;
    QList<TtmlFragment> fragments;
};

/// An open element: its active interval from the document's zero, and, for a
/// sequence container, where its next child's times count from.
struct TtmlOpen {
    double begin = 0; ///< kForever: it follows an indefinite sibling in a sequence
    std::optional<double> end; ///< its own end or its nearest timed ancestor's; nothing: none has one
    std::optional<double> cap; ///< for a paragraph without an end of its own, its ancestors' end
    bool seq = false;
    double syncbase = 0;
    std::optional<double> childrenEnd; ///< the latest end of a timed child (kForever: one never ends)
    bool explicitEnd = false;
    bool timed = false; ///< it or an ancestor inside the paragraph carries a time
    /// A timed element: body, div, p, span and what shows nothing of itself (br,
    /// set, animate). Others (metadata, elements of other vocabularies) take no
    /// part in timing and show no text.
    bool timing = true;
    bool content = true; ///< text inside it is caption text
    bool showsNothing = false; ///< br, set, animate
    /// A span of a sequence without an end of its own: of text alone it lasts for no
    /// time, holding elements it is a container that ends with them.
    bool spanInSequence = false;
    bool holdsElements = false; ///< a timed element inside it
    qsizetype firstFragment = 0; ///< its paragraph's first fragment from inside it
    TtmlShowing showing;
    /// The region its content is shown in (its own `region`, else its parent's).
    QString region;
};

/// A paragraph whose spans show at different times splits into one cue per change
/// of what shows; past this many distinct times (or once the document has written
/// much more text than it holds) it reads as one cue, so the cost stays linear.
constexpr qsizetype kMaxSpanTimes = 64;

void appendParagraph(QList<CaptionCue>& cues, const TtmlParagraph& p, double end, qsizetype& textBudget)
{
    bool split = false;
    for (const TtmlFragment& f : p.fragments)
        split = split || f.ownTiming;
    QList<double> times;
    if (split) {
        times = {p.begin, end};
        const auto clamped = [&](double t) { return std::clamp(t, p.begin, std::max(p.begin, end)); };
        for (const TtmlFragment& f : p.fragments) {
            times.append(clamped(f.begin));
            times.append(clamped(f.end.value_or(end)));
            for (const auto& [a, b] : f.shown) {
                times.append(clamped(a));
                times.append(clamped(b));
            }
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        split = times.size() <= kMaxSpanTimes + 1 && textBudget > 0;
    }
    if (!split) {
        QString text;
        for (const TtmlFragment& f : p.fragments)
            if (!f.shown.isEmpty())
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
            if (f.begin <= from && f.end.value_or(end) >= to && covers(f.shown, from, to))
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

/// The display and visibility the document's named styles (`<style xml:id>` in its
/// head) give, for the elements that name them in their `style` attribute.
class TtmlStyles {
public:
    void add(const QXmlStreamAttributes& attributes)
    {
        const auto id = attribute(attributes, u"id");
        if (!id || m_rules.size() >= kMaxStyles)
            return;
        Rule rule;
        if (const auto display = attribute(attributes, u"display"))
            rule.display = display->toString();
        if (const auto visibility = attribute(attributes, u"visibility"))
            rule.visibility = visibility->toString();
        rule.refs = attribute(attributes, u"style").value_or(QStringView()).toString();
        m_rules.insert(id->trimmed().toString(), std::move(rule));
    }

    /// What the styles an element names say, a later one over an earlier, a style's
    /// own values over those of the styles it names.
    void resolve(QStringView refs, std::optional<QString>& display, std::optional<QString>& visibility,
                 int depth = 0) const
    {
        if (depth > kMaxChain)
            return;
        for (const QStringView id : refs.split(u' ', Qt::SkipEmptyParts)) {
            const auto rule = m_rules.constFind(id.toString());
            if (rule == m_rules.cend())
                continue;
            resolve(rule->refs, display, visibility, depth + 1);
            if (rule->display)
                display = rule->display;
            if (rule->visibility)
                visibility = rule->visibility;
        }
    }

private:
    struct Rule {
        std::optional<QString> display;
        std::optional<QString> visibility;
        QString refs;
    };
    static constexpr qsizetype kMaxStyles = 4096;
    static constexpr int kMaxChain = 8;
    QHash<QString, Rule> m_rules;
};

/// An element's display and visibility from its parent's, its styles and its own
/// attributes; a `set` changes its parent's instead, over its own active interval.
void settleShowing(TtmlOpen& element, QList<TtmlOpen>& open, const QXmlStreamAttributes& attributes,
                   const TtmlStyles& styles, bool isSet)
{
    std::optional<QStringView> display = attribute(attributes, u"display");
    std::optional<QStringView> visibility = attribute(attributes, u"visibility");
    if (isSet) {
        if (!open.isEmpty() && (display || visibility))
            open.last().showing.apply(display, visibility, element.begin, element.end.value_or(kForever));
        display.reset();
        visibility.reset();
    }
    if (!open.isEmpty()) {
        element.showing.parentDisplayed = open.last().showing.displayed;
        element.showing.parentVisible = open.last().showing.visible;
    }
    std::optional<QString> styledDisplay;
    std::optional<QString> styledVisibility;
    if (const auto refs = attribute(attributes, u"style"); refs && !isSet)
        styles.resolve(*refs, styledDisplay, styledVisibility);
    if (!display && styledDisplay)
        display = *styledDisplay;
    if (!visibility && styledVisibility)
        visibility = *styledVisibility;
    if (!display && !visibility) {
        // Nothing of its own: it shows as its parent does (the lists shared, not copied).
        element.showing.displayed = element.showing.parentDisplayed;
        element.showing.visible = element.showing.parentVisible;
        return;
    }
    element.showing.apply(display, visibility, -kForever, kForever);
}

/// Text of the innermost element `at`, from its begin to its end.
TtmlFragment fragmentAt(const TtmlOpen& at, QString text)
{
    TtmlFragment fragment;
    fragment.text = std::move(text);
    fragment.begin = at.begin;
    fragment.end = at.end;
    fragment.shown = at.showing.shown();
    fragment.ownTiming = at.timed || at.seq || fragment.shown != always();
    return fragment;
}

/// An element's active end: its own, or where what it holds ends. A span of text
/// alone (an anonymous span too) lasts, in a parallel container, as long as its
/// parent, and in a sequence for no time; a container ends with the last of its
/// children (with its begin when it holds none), and never when one of them never
/// does. What shows nothing of itself (br, set, animate) holds no parallel container
/// open; in a sequence it lasts as long as it says. No element outlasts its parent.
double activeEnd(const TtmlOpen& e)
{
    if (e.explicitEnd)
        return std::max(e.begin, *e.end);
    double implicit = e.childrenEnd.value_or(e.begin);
    if (e.showsNothing || (e.spanInSequence && !e.holdsElements))
        implicit = e.begin;
    return std::max(e.begin, std::min(implicit, e.end ? *e.end : e.cap.value_or(kForever)));
}

/// Closes the innermost element: its parent's children end no earlier than it
/// does, and in a sequence the next child counts from its end.
void closeTimedElement(QList<TtmlOpen>& open)
{
    const TtmlOpen child = open.takeLast();
    if (open.isEmpty() || !child.timing)
        return;
    TtmlOpen& parent = open.last();
    const double childEnd = activeEnd(child);
    parent.holdsElements = true;
    // What shows nothing of itself holds no parallel container open.
    if (!child.showsNothing || parent.seq)
        parent.childrenEnd = std::max(parent.childrenEnd.value_or(childEnd), childEnd);
    if (parent.seq)
        parent.syncbase = childEnd;
}

/// Elements that take part in timing, by their local names.
bool isTimedElement(QStringView name)
{
    for (const char16_t* timed : {u"body", u"div", u"p", u"span", u"br", u"set", u"animate"})
        if (name == QStringView(timed))
            return true;
    return false;
}

/// TTML's own namespaces (the current one and the two of the drafts DFXP files
/// still name) and none at all, which some tools write.
bool isTtmlNamespace(QStringView uri)
{
    return uri.isEmpty() || uri.startsWith(u"http://www.w3.org/ns/ttml")
        || uri.startsWith(u"http://www.w3.org/2006/04/ttaf1") || uri.startsWith(u"http://www.w3.org/2006/10/ttaf1");
}

/// A paragraph without an end of its own ends where what it holds ends; one holding
/// untimed text (whose end is indefinite) lasts as long as its parent. In a
/// sequence that is until the sequence ends; in a parallel container, until the
/// next paragraph begins or its nearest timed ancestor ends. With neither, it ends
/// with the document, which here is the programme it captions
/// (CaptionCue::kUntilProgrammeEnd). A paragraph that is never active (it follows
/// one of indefinite end in a sequence, or begins after its parent ends) gives no
/// cue.
QList<CaptionCue> cuesOf(const QList<TtmlParagraph>& paragraphs, qsizetype textSize)
{
    QList<CaptionCue> cues;
    qsizetype textBudget = 4 * textSize + 65536;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const TtmlParagraph& p = paragraphs[i];
        // Beginning when what holds it has ended, it is never active.
        if (!std::isfinite(p.begin) || (p.cap && p.begin >= *p.cap))
            continue;
        double end = 0;
        if (p.end) {
            end = *p.end;
        } else if (std::isfinite(p.implicitEnd)) {
            end = std::max(p.begin, p.implicitEnd);
        } else {
            std::optional<double> until = p.cap;
            // A paragraph with a begin alone is read as lasting until the next one
            // begins, as the tools that write such files mean it; one with no time
            // at all lasts as long as its parent, as the timing model has it.
            if (!p.inSequence && !p.untimed && i + 1 < paragraphs.size() && std::isfinite(paragraphs[i + 1].begin)
                && paragraphs[i + 1].begin > p.begin)
                until = std::min(paragraphs[i + 1].begin, until.value_or(paragraphs[i + 1].begin));
            end = std::max(p.begin, until.value_or(CaptionCue::kUntilProgrammeEnd));
        }
        // Shown only while its region is active; an end before its begin (its own, or
        // its parent's cutting it short) makes it never active.
        TtmlParagraph shown = p;
        shown.begin = std::max(p.begin, p.region.first);
        end = std::min(end, p.region.second == kForever ? end : p.region.second);
        if (end < shown.begin || (end == shown.begin && p.region != std::pair{0.0, kForever}))
            continue;
        appendParagraph(cues, shown, end, textBudget);
    }
    return cues;
}

/// Whether the text has a start tag of that local name, whatever its prefix (or
/// its namespace: drafts' DFXP files name older ones). One look at each tag.
bool hasElement(QStringView text, QStringView local)
{
    const auto endsName = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>' || c == u'/' || c == u'<';
    };
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype end = at + 1;
        while (end < text.size() && !endsName(text[end]))
            ++end;
        QStringView name = text.sliced(at + 1, end - at - 1);
        name = name.sliced(name.lastIndexOf(u':') + 1);
        if (name == local)
            return true;
    }
    return false;
}

} // namespace

CaptionRefusal whyNoTTMLCaptions(QStringView text)
{
    // The image profiles of IMSC 1 and 1.1 by their designators, and images named
    // as a division's background, which only those documents carry.
    for (const char16_t* image : {u"profile/imsc1/image", u"profile/imsc1.1/image", u"backgroundImage"})
        if (text.contains(QStringView(image)))
            return CaptionRefusal::ttmlImageProfile;
    if (!hasElement(text, u"tt"))
        return CaptionRefusal::noTtmlDocument;
    return hasElement(text, u"p") ? CaptionRefusal::ttmlNothingShows : CaptionRefusal::noTtmlText;
}

namespace {

/// The times an element's own attributes give it, counted from its parent's begin
/// (in a sequence, from where the child before it ended).
struct OwnTimes {
    bool valid = true; ///< false when one of its times does not read
    bool any = false; ///< it has a begin, an end or a duration of its own
};

OwnTimes readOwnTimes(TtmlOpen& element, const TtmlOpen& parent, const QXmlStreamAttributes& attributes,
                      const TtmlClock& clock)
{
    const double base = parent.seq ? parent.syncbase : parent.begin;
    element.begin = base;
    OwnTimes own;
    const auto begin = attribute(attributes, u"begin");
    const auto end = attribute(attributes, u"end");
    const auto dur = attribute(attributes, u"dur");
    own.any = begin || end || dur;
    if (begin) {
        const auto t = ttmlTime(*begin, clock);
        own.valid = own.valid && t.has_value();
        element.begin = base + t.value_or(0);
    }
    if (end) {
        const auto t = ttmlTime(*end, clock);
        own.valid = own.valid && t.has_value();
        element.end = base + t.value_or(0);
    }
    if (dur) {
        // With both, whichever ends first ends the element.
        const auto t = ttmlTime(*dur, clock);
        own.valid = own.valid && t.has_value();
        element.end = std::min(element.end.value_or(element.begin + t.value_or(0)), element.begin + t.value_or(0));
    }
    element.explicitEnd = element.end.has_value();
    return own;
}

/// One pass over a document: the open elements and the paragraph being read.
class TtmlReader {
public:
    TtmlReader(QStringView text, qsizetype* skipped, QList<qsizetype>* skippedLines)
        : xml_(text.toString())
        , skipped_(skipped)
        , skippedLines_(skippedLines)
    {
    }

    QList<TtmlParagraph> read()
    {
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (!startElement())
                    break;
            } else if (token == QXmlStreamReader::EndElement) {
                endElement();
            } else if (token == QXmlStreamReader::Characters && paragraph_ && !open_.isEmpty()
                       && open_.last().content) {
                characters();
            }
        }
        return std::move(paragraphs_);
    }

private:
    static constexpr int kMaxDepth = 256;

    /// false when the document nests too deep to go on.
    bool startElement()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        const QStringView name = xml_.name();
        if (open_.isEmpty() && name == u"tt") {
            clock_ = ttmlClockOf(attributes);
            rootNamespace_ = xml_.namespaceUri().toString();
        }
        if (open_.size() >= kMaxDepth)
            return false;
        const TtmlOpen parent = open_.isEmpty() ? TtmlOpen{.timing = false} : open_.last();
        TtmlOpen element;
        // The document's own vocabulary is the root's, whatever a tool named it.
        element.timing =
            (xml_.namespaceUri() == rootNamespace_ || isTtmlNamespace(xml_.namespaceUri())) && isTimedElement(name);
        // Inside a paragraph, what an element outside timing holds is not shown either.
        element.content = element.timing && (parent.content || !paragraph_);
        if (!element.timing) {
            // Outside timing: it holds its parent's times, and its text is not shown.
            element.begin = parent.seq ? parent.syncbase : parent.begin;
            element.end = parent.end;
            element.syncbase = element.begin;
            element.timed = parent.timed;
            element.showing = parent.showing;
            if (name == u"style")
                styles_.add(attributes);
            if (name == u"region")
                addRegion(attributes);
            open_.append(element);
            return true;
        }
        element.region = attribute(attributes, u"region").value_or(QStringView(parent.region)).trimmed().toString();
        element.showsNothing = name == u"br" || name == u"set" || name == u"animate";
        const OwnTimes own = readOwnTimes(element, parent, attributes, clock_);
        if (!element.end && parent.seq && paragraph_ && name == u"span") {
            element.spanInSequence = true;
            element.firstFragment = paragraph_->fragments.size();
            element.end = parent.end;
        } else if (!element.end && parent.seq && paragraph_) {
            element.end = element.begin; // what shows nothing of itself lasts for none there
        } else if (!element.end)
            element.end = parent.end;
        else if (parent.end)
            element.end = std::min(*element.end, *parent.end);
        element.seq = attribute(attributes, u"timeContainer").value_or(QStringView()).trimmed() == u"seq";
        element.syncbase = element.begin;
        settleShowing(element, open_, attributes, styles_, name == u"set");
        element.timed = paragraph_ && (parent.timed || own.any || parent.seq);
        if (!paragraph_ && name == u"p")
            startParagraph(element, parent, own.valid, !own.any);
        else if (paragraph_) {
            paragraph_->valid = paragraph_->valid && own.valid;
            if (name == u"br")
                paragraph_->fragments.append(fragmentAt(element, QStringLiteral("\n")));
        }
        open_.append(element);
        return true;
    }

    /// A region of the layout and when it is active, counted from the document's
    /// begin (a region without times is always active).
    void addRegion(const QXmlStreamAttributes& attributes)
    {
        const auto id = attribute(attributes, u"id");
        if (!id || regions_.size() >= kMaxRegions)
            return;
        TtmlOpen region;
        const OwnTimes own = readOwnTimes(region, TtmlOpen{}, attributes, clock_);
        if (own.valid)
            regions_.insert(id->trimmed().toString(), {region.begin, region.end.value_or(kForever)});
    }

    void startParagraph(TtmlOpen& element, const TtmlOpen& parent, bool valid, bool untimed)
    {
        paragraph_ = TtmlParagraph{};
        paragraph_->untimed = untimed;
        if (!element.region.isEmpty())
            paragraph_->region = regions_.value(element.region, {0, kForever});
        paragraph_->begin = element.begin;
        paragraph_->line = xml_.lineNumber();
        paragraph_->valid = valid;
        paragraph_->inSequence = parent.seq;
        paragraph_->cap = parent.end;
        if (element.explicitEnd) {
            paragraph_->end = element.end;
        } else {
            // Its end is its content's, no later than its ancestors'.
            element.cap = parent.end;
            element.end.reset();
        }
        paragraphDepth_ = int(open_.size()) + 1;
    }

    void endElement()
    {
        if (paragraph_ && int(open_.size()) == paragraphDepth_) {
            if (!paragraph_->end) {
                const double end = activeEnd(open_.last());
                // Untimed text holds the paragraph as long as what holds it.
                paragraph_->implicitEnd = open_.last().childrenEnd == kForever ? kForever : end;
            }
            if (paragraph_->valid)
                paragraphs_.append(std::move(*paragraph_));
            else
                countSkipped(skipped_, skippedLines_, paragraph_->line);
            paragraph_.reset();
            paragraphDepth_ = -1;
        }
        if (paragraph_ && !open_.isEmpty() && open_.last().spanInSequence && !open_.last().holdsElements) {
            // A span of text alone in a sequence: its text shows for no time.
            for (qsizetype i = open_.last().firstFragment; i < paragraph_->fragments.size(); ++i)
                paragraph_->fragments[i].end = paragraph_->fragments[i].begin;
        }
        if (!open_.isEmpty())
            closeTimedElement(open_);
    }

    void characters()
    {
        TtmlOpen& at = open_.last();
        // Text in a parallel container is an anonymous span as long as its parent;
        // straight inside a sequence it lasts for no time, so it never shows.
        if (at.seq)
            return;
        if (!trimmedBlanksAndBreaks(xml_.text()).isEmpty())
            at.childrenEnd = kForever;
        TtmlFragment fragment = fragmentAt(at, xml_.text().toString());
        if (!paragraph_->fragments.isEmpty() && !paragraph_->fragments.last().ownTiming && !fragment.ownTiming)
            paragraph_->fragments.last().text += fragment.text;
        else
            paragraph_->fragments.append(std::move(fragment));
    }

    // Refuses a document that declares entities, so nothing here can expand.
    SafeXmlReader xml_;
    qsizetype* skipped_;
    QList<qsizetype>* skippedLines_;
    TtmlClock clock_;
    TtmlStyles styles_;
    static constexpr qsizetype kMaxRegions = 1024;
    QHash<QString, std::pair<double, double>> regions_;
    QList<TtmlOpen> open_;
    QList<TtmlParagraph> paragraphs_;
    std::optional<TtmlParagraph> paragraph_; // the <p> being read
    int paragraphDepth_ = -1;
    QString rootNamespace_;
};

} // namespace

QList<CaptionCue> parseTTMLCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    // XML takes CRLF and CR as line ends but CR CR LF as two; lines as every
    // caption reader counts them, so a paragraph's line is the same in any file.
    const QString text = withLineFeeds(input);
    QList<CaptionCue> cues = cuesOf(TtmlReader(text, skipped, skippedLines).read(), text.size());
    // The document's characters, its "&lt;" read as "<", are all text here.
    for (CaptionCue& cue : cues)
        cue.text = CaptionMarkup::literal(cue.text);
    return cues;
}

} // namespace oryn::CaptionFileParser
