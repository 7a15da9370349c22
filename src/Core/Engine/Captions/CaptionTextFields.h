#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace oryn {

/// The pieces every caption reader reads its fields with, so that "blank", "a
/// number" and "a line" mean the same in each format.
namespace CaptionTextFields {

/// Space, tab and the other Unicode space separators; no line breaks.
bool isBlank(QChar c);
/// Line feed, vertical tab, form feed, carriage return, next line and the Unicode
/// line and paragraph separators.
bool isLineBreak(QChar c);
QStringView trimmedBlanks(QStringView s);
QStringView trimmedBlanksAndBreaks(QStringView s);

/// A whole field as a C-locale floating-point number (what strtod accepts, and
/// nothing around it).
std::optional<double> readNumber(QStringView field);
/// Digits with an optional fraction ("12", "1.5"), all of the text; not signed.
std::optional<double> decimal(QStringView text);
/// Between `minDigits` and `maxDigits` ASCII digits, all of the text.
std::optional<qint64> wholeDigits(QStringView text, qsizetype minDigits, qsizetype maxDigits);

/// The line-end rule of every caption reader: a line ends at LF, CR LF or a lone
/// CR, as WebVTT reads them, and CR CR LF (a CRLF file whose LFs a tool turned
/// into CRLF once more) is one line end as well. Read left to right, the longest
/// first: a lone CR before CR CR LF is two line ends (a blank line), and so are
/// LF CR and CR CR. The text with every line end so turned into one LF and a
/// leading byte-order mark dropped; the readers split the result at LF alone.
/// Linear in the text, however its line ends run.
QString withLineFeeds(QStringView text);

/// Counts a cue found but passed over for its times, with its line.
void countSkipped(qsizetype* skipped, QList<qsizetype>* skippedLines, qsizetype line);

} // namespace CaptionTextFields

} // namespace oryn
