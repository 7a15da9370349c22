#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <utility>

#include <optional>

namespace oryn {

/// What the markup of a stored caption text means for drawing: the words that
/// show, the style of each stretch of them, and where the caption stands.
///
/// Caption text keeps the markup of the file it came from, so one reader serves
/// them all: the HTML-like tags of SubRip (`<i>`, `<b>`, `<u>`, `<s>`, `<font
/// color=…>`, `<br>`), WebVTT's spans (`<i>`, `<b>`, `<u>`, voice `<v Name>`,
/// class `<c.yellow>` with its colour classes, `<ruby>`/`<rt>` and `<lang>`, whose
/// text shows without the tags, timestamps `<00:00:01.000>`) and Advanced
/// SubStation override blocks (`{\i1}`, `{\b1}`, `{\u1}`, `{\s1}`, `{\c&HBBGGRR&}`,
/// `{\1c…}`, `{\3c…}`, `{\4c…}`, `{\r}`, `{\an1}`…`{\an9}`, `{\pos(x,y)}`).
/// A tag it does not know is dropped, never shown; what is not a tag (a `<` before
/// a space, a `{` without a backslash after it, a lone `\`) is text. Character
/// references (`&lt;`, `&gt;`, `&amp;`, `&quot;`, `&apos;`, `&nbsp;`, `&lrm;`,
/// `&rlm;`, `&#123;`, `&#x7B;`) are text too, read after the tags: they are how a
/// stored text holds a `<`, `&` or `{\` that its file means as characters, so
/// `&lt;b&gt;` shows "<b>" and never turns bold. An `&` that starts none is text.
///
/// Reading is one pass over the text, bounded in memory by its length.
struct CaptionMarkup {
    /// How a stretch of words looks; an unset colour is the look's own.
    struct Style {
        bool italic = false;
        bool bold = false;
        bool underline = false;
        bool strikeOut = false;
        std::optional<QColor> color;
        std::optional<QColor> outlineColor;
        std::optional<QColor> shadowColor;

        bool operator==(const Style&) const = default;
    };
    /// A stretch of `text` in one style.
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        Style style;

        bool operator==(const Span&) const = default;
    };

    /// The words that show, with line feeds where lines break.
    QString text;
    /// Consecutive and covering all of `text`, in order; none when it is empty.
    QList<Span> spans;
    /// The numpad place `\an1`…`\an9` names (1 bottom left … 9 top right).
    std::optional<int> alignment;
    /// Where `\pos` puts the caption, as written (not yet held to the frame).
    std::optional<QPointF> position;

    bool operator==(const CaptionMarkup&) const = default;

    /// The stored characters [start, end) one unit of the shown text comes from:
    /// the character itself, a whole reference, or the `<br>` of a line feed (the
    /// two units of a referenced character past U+FFFF share one).
    struct Source {
        qsizetype start = 0;
        qsizetype end = 0;

        bool operator==(const Source&) const = default;
    };
    /// The markup `read` knows, one row per form, for whatever must treat each one.
    struct Vocabulary {
        /// Tag names that shape or carry text (`br` breaks the line).
        QStringList elements;
        /// Override tag names (`i` for `{\i1}`, `1c` for `{\1c&H…&}`).
        QStringList overrides;
        /// Named character references without their `&` and `;`, with what they stand for.
        QList<std::pair<QString, char32_t>> references;
    };

    static CaptionMarkup read(const QString& text);
    /// `read`, also giving where each unit of the shown text comes from in
    /// `text`: `sources` gets one entry per unit of the result's `text`, in order.
    static CaptionMarkup read(const QString& text, QList<Source>* sources);
    static const Vocabulary& vocabulary();
    /// The stored form of text a file means as characters, whatever they are: an
    /// `&` that would start a reference, a `<` that could start a tag and a `{`
    /// before a backslash become references (the rest stands as it is), so that
    /// `read` gives back exactly `text`.
    static QString literal(QStringView text);
    /// `text` as WebVTT cue text: its tags and references as they stand, `<br>` as
    /// a line feed, override blocks (which WebVTT cannot hold) left out, and every
    /// other `&`, `<` and `>` escaped, so a WebVTT reader gets the same words and
    /// spans back.
    static QString webVttText(const QString& text);
    /// The style of the character at `index` of `text`.
    Style styleAt(qsizetype index) const;
};

} // namespace oryn
