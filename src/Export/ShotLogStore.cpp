/*
 * Holds the state of a shot-log export and turns entries into CSV, TSV, JSON or Markdown text. The
 * setters share one compare-then-assign helper, and each touches its own field alone: starting an
 * export does not clear an earlier error or text. The renderer is static and reads none of that
 * state, so a caller passes the entries, format and notes choice itself, and storing the result is
 * a separate call. The text formats have their own cell functions because different characters
 * break each one.
 */
#include "Export/ShotLogStore.h"

#include "Export/SpreadsheetCell.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QStringList>

namespace oryn {

namespace {

QString csvCell(const QString& text)
{
    // The apostrophe goes in before the quoting so that it ends up inside the quotes: -3,5 becomes
    // "'-3,5". After quoting, the first character would be the quote and the check would no longer
    // see the minus.
    QString cell = spreadsheetText(text);
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))
        || cell.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added, or the outer pair would be
        // doubled too: a "b" becomes "a ""b""".
        cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cell;
}

// TSV cells are not quoted here, so a tab or line break inside one would split the row. Each
// becomes one space, which makes a CR LF pair two spaces.
QString tsvCell(const QString& text)
{
    QString cell = text;
    for (QChar& c : cell) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return spreadsheetText(cell);
}

QString markdownCell(const QString& text)
{
    QString cell = text;
    for (QChar& c : cell) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    // A bare pipe would end the table cell early, so A|B is written as A\|B.
    cell.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return cell;
}

// The order here must match the header in render(): cells and titles are paired by position alone,
// and notes come last in both.
QStringList cellsOf(const ShotLogEntry& e, bool includeNotes)
{
    QStringList cells{QString::number(e.index), e.name, e.tcIn, e.tcOut, e.duration, e.track, e.clipType,
                      QString::number(e.rating)};
    if (includeNotes)
        cells.append(e.notes);
    return cells;
}

} // namespace

ShotLogStore::ShotLogStore(QObject* parent)
    : QObject(parent)
{
}

void ShotLogStore::setEntries(QList<ShotLogEntry> entries)
{
    assign(m_entries, std::move(entries));
}
void ShotLogStore::setSelectedFormat(ShotLogFormat format)
{
    assign(m_selectedFormat, format);
}
void ShotLogStore::setIncludeGaps(bool include)
{
    assign(m_includeGaps, include);
}
void ShotLogStore::setIncludeNotes(bool include)
{
    assign(m_includeNotes, include);
}
void ShotLogStore::setIncludeThumbnails(bool include)
{
    assign(m_includeThumbnails, include);
}
void ShotLogStore::setExporting(bool exporting)
{
    assign(m_isExporting, exporting);
}
void ShotLogStore::setShowExporter(bool show)
{
    assign(m_showExporter, show);
}
void ShotLogStore::setExportContent(QString content)
{
    assign(m_exportContent, std::move(content));
}
void ShotLogStore::setExportError(std::optional<QString> error)
{
    // No error and an empty error text are different values, so going from one to the other still
    // emits changed().
    assign(m_exportError, std::move(error));
}

QString ShotLogStore::render(const QList<ShotLogEntry>& entries, ShotLogFormat format, bool includeNotes)
{
    QStringList header{QStringLiteral("#"),      QStringLiteral("Name"),     QStringLiteral("TC In"),
                       QStringLiteral("TC Out"), QStringLiteral("Duration"), QStringLiteral("Track"),
                       QStringLiteral("Type"),   QStringLiteral("Rating")};
    if (includeNotes)
        header.append(QStringLiteral("Notes"));
    QStringList lines;
    switch (format) {
    case ShotLogFormat::csv:
    case ShotLogFormat::tsv: {
        const bool csv = format == ShotLogFormat::csv;
        const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
        lines.append(header.join(separator));
        for (const ShotLogEntry& e : entries) {
            QStringList cells;
            for (const QString& c : cellsOf(e, includeNotes))
                cells.append(csv ? csvCell(c) : tsvCell(c));
            lines.append(cells.join(separator));
        }
        break;
    }
    case ShotLogFormat::json: {
        Json array = Json::array();
        for (const ShotLogEntry& e : entries) {
            JsonObjectWriter w;
            w.put("index", e.index)
                .put("name", e.name)
                .put("tcIn", e.tcIn)
                .put("tcOut", e.tcOut)
                .put("duration", e.duration)
                .put("track", e.track)
                .put("clipType", e.clipType)
                .put("rating", e.rating);
            // Without notes the key is left out altogether, not written as an empty string.
            if (includeNotes)
                w.put("notes", e.notes);
            array.push_back(w.take());
        }
        // JSON returns from inside the switch, since it does not use the collected lines. If
        // encoding fails, the text is an empty array.
        return QString::fromUtf8(encodeJson(array, JsonStyle{true, false, false}).value_or(QByteArray("[]")))
            + QLatin1Char('\n');
    }
    case ShotLogFormat::markdown: {
        lines.append(QStringLiteral("| ") + header.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
        QStringList rule;
        // The rule row is counted from the header, so it has eight columns, or nine with notes.
        for (qsizetype i = 0; i < header.size(); ++i)
            rule.append(QStringLiteral("---"));
        lines.append(QStringLiteral("| ") + rule.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
        for (const ShotLogEntry& e : entries) {
            QStringList cells;
            for (const QString& c : cellsOf(e, includeNotes))
                cells.append(markdownCell(c));
            lines.append(QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
        }
        break;
    }
    }
    // Every row ends in a newline, the last one included; with no entries the result is just the
    // header rows.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace oryn
