/*
 * Finds which texts of a field contain a term, ignoring case, and returns their positions. Each
 * text is lower-cased once and kept as a plain copy, in a word index and, when SQLite is
 * available, in an in-memory trigram table. Writers update the copy first and feed the other two
 * from it. A lookup tries the word index, then SQLite, and scans the copies when neither can
 * answer or a query fails.
 */
#include "AI/Search/MediaSearchIndex.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcSearchIndex, "oryn.mediaSearchIndex")

// Rows of every field share one FTS5 table; a row id carries the field in its high
// bits so that one field's rows form one id range.
constexpr int kPositionBits = 40;

// Position 5 of field 2 becomes (2 << 40) | 5 = 2199023255557. Positions must stay below 2^40, or
// they would run into the field bits.
qint64 rowId(MediaSearchField field, qsizetype position)
{
    return (qint64(field) << kPositionBits) | qint64(position);
}

int fieldIndex(MediaSearchField field)
{
    return int(field);
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

struct MediaSearchIndex::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeRange = nullptr;
    sqlite3_stmt* query = nullptr;

    // Statements are finalized before the connection closes, because sqlite3_close refuses while
    // one is open. Finalizing a null statement does nothing, so this also cleans up when `open`
    // stops halfway.
    ~Database()
    {
        for (sqlite3_stmt* statement : {insert, remove, removeRange, query})
            sqlite3_finalize(statement);
        if (db)
            sqlite3_close(db);
    }

    bool prepare(const char* sql, sqlite3_stmt** out)
    {
        if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK)
            return true;
        qCWarning(lcSearchIndex) << "Could not prepare a statement:" << sqlite3_errmsg(db);
        return false;
    }

    bool exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
            return true;
        qCWarning(lcSearchIndex) << "SQLite:" << (error ? error : "");
        sqlite3_free(error);
        return false;
    }

    static std::unique_ptr<Database> open()
    {
        auto database = std::make_unique<Database>();
        // With NOMUTEX the connection does no locking of its own, so two threads must not use it
        // at once.
        if (sqlite3_open_v2(":memory:", &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
            != SQLITE_OK) {
            qCWarning(lcSearchIndex) << "Could not open the search database; searches scan instead.";
            return nullptr;
        }
        // The texts are lower-cased before they arrive: the tokenizer must not fold
        // again (its folding differs from ours for some letters).
        if (!database->exec("CREATE VIRTUAL TABLE texts USING fts5(body, tokenize = 'trigram case_sensitive 1')")
            || !database->prepare("INSERT INTO texts(rowid, body) VALUES (?1, ?2)", &database->insert)
            || !database->prepare("DELETE FROM texts WHERE rowid = ?1", &database->remove)
            || !database->prepare("DELETE FROM texts WHERE rowid >= ?1 AND rowid < ?2", &database->removeRange)
            || !database->prepare("SELECT rowid FROM texts WHERE texts MATCH ?1 AND rowid >= ?2 AND rowid < ?3",
                                  &database->query)) {
            qCWarning(lcSearchIndex) << "This SQLite has no FTS5 trigram tokenizer; searches scan instead.";
            return nullptr;
        }
        return database;
    }

    // Replaces a row by deleting and inserting. Deleting an id that is not there does nothing, so
    // new and changed texts take the same path.
    void put(qint64 id, const QString& text)
    {
        const QByteArray bytes = utf8(text);
        sqlite3_reset(remove);
        sqlite3_bind_int64(remove, 1, id);
        sqlite3_step(remove);
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, id);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the statement keeps its binding
        // after the local array is gone.
        sqlite3_bind_text(insert, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            qCWarning(lcSearchIndex) << "Could not index a text:" << sqlite3_errmsg(db);
    }

    void dropRange(qint64 from, qint64 to)
    {
        sqlite3_reset(removeRange);
        sqlite3_bind_int64(removeRange, 1, from);
        sqlite3_bind_int64(removeRange, 2, to);
        sqlite3_step(removeRange);
    }
};

MediaSearchIndex::MediaSearchIndex()
    : m_db(Database::open())
{
}

MediaSearchIndex::~MediaSearchIndex() = default;

bool MediaSearchIndex::hasIndex() const
{
    return m_db != nullptr;
}

void MediaSearchIndex::setTexts(MediaSearchField field, const QStringList& texts)
{
    QStringList& copies = m_lowered[fieldIndex(field)];
    copies.clear();
    copies.reserve(texts.size());
    for (const QString& text : texts)
        copies.append(text.toLower());
    m_words[fieldIndex(field)].setTexts(copies);
    if (!m_db)
        return;
    // One transaction for the whole field spares a commit for each row.
    m_db->exec("BEGIN");
    // The range is half-open and ends at the first id of the next field. For the last field no row
    // has that id, but it serves as a bound all the same.
    m_db->dropRange(rowId(field, 0), rowId(MediaSearchField(int(field) + 1), 0));
    for (qsizetype i = 0; i < copies.size(); ++i) {
        if (!copies.at(i).isEmpty())
            m_db->put(rowId(field, i), copies.at(i));
    }
    m_db->exec("COMMIT");
}

// Replaces one text or, at the position just past the end, appends it; positions further on are
// ignored so that the list has no gaps. A change in case alone, from "Beach" to "beach", counts as
// no change and touches no index.
void MediaSearchIndex::setText(MediaSearchField field, qsizetype position, const QString& text)
{
    QStringList& copies = m_lowered[fieldIndex(field)];
    if (position < 0 || position > copies.size())
        return;
    const QString lowered = text.toLower();
    if (position == copies.size())
        copies.append(lowered);
    else if (copies.at(position) == lowered)
        return;
    else
        copies[position] = lowered;
    MediaSearchWordIndex& words = m_words[fieldIndex(field)];
    words.setText(position, lowered);
    if (words.wasteful())
        words.setTexts(copies);
    if (m_db)
        m_db->put(rowId(field, position), lowered);
}

void MediaSearchIndex::truncate(MediaSearchField field, qsizetype count)
{
    QStringList& copies = m_lowered[fieldIndex(field)];
    if (count < 0 || count >= copies.size())
        return;
    copies.resize(count);
    m_words[fieldIndex(field)].truncate(count);
    if (m_db)
        m_db->dropRange(rowId(field, count), rowId(MediaSearchField(int(field) + 1), 0));
}

qsizetype MediaSearchIndex::count(MediaSearchField field) const
{
    return m_lowered[fieldIndex(field)].size();
}

// The reference holds only until the field is next changed, and `position` must lie below
// `count(field)`.
const QString& MediaSearchIndex::lowered(MediaSearchField field, qsizetype position) const
{
    return m_lowered[fieldIndex(field)].at(position);
}

bool MediaSearchIndex::indexAnswers(const QString& loweredTerm)
{
    // A term of fewer than three characters has no trigram; a lone surrogate would
    // reach SQLite as a replacement character and a NUL would end the text early.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < loweredTerm.size(); ++i) {
        const QChar c = loweredTerm.at(i);
        if (c.unicode() == 0)
            return false;
        // A surrogate pair is two QChars but one character: two emoji have size 4 yet count as 2,
        // too few for a trigram.
        if (c.isHighSurrogate()) {
            if (i + 1 >= loweredTerm.size() || !loweredTerm.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
        ++characters;
    }
    return characters >= 3;
}

// Makes the term one FTS5 string, so that a word such as AND or a `*` in it is searched for and
// not read as query syntax. Quotes inside are doubled: 5" tape becomes "5"" tape".
QString MediaSearchIndex::quotedQuery(const QString& loweredTerm)
{
    QString inner = loweredTerm;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QList<qsizetype> MediaSearchIndex::scanContaining(MediaSearchField field, const QString& term) const
{
    QList<qsizetype> found;
    const QString lowered = term.toLower();
    if (lowered.isEmpty())
        return found;
    const QStringList& copies = m_lowered[fieldIndex(field)];
    for (qsizetype i = 0; i < copies.size(); ++i) {
        if (copies.at(i).contains(lowered))
            found.append(i);
    }
    return found;
}

QList<qsizetype> MediaSearchIndex::containing(MediaSearchField field, const QString& term) const
{
    const QString lowered = term.toLower();
    if (lowered.isEmpty())
        return {};
    if (MediaSearchWordIndex::answers(lowered))
        return m_words[fieldIndex(field)].containing(lowered);
    if (!m_db || !indexAnswers(lowered))
        return scanContaining(field, term);
    // A long term is looked up by its first part. A text with the whole term also has that part,
    // so the shorter probe still proposes it. When the cut falls inside a surrogate pair, the
    // left-over half is dropped too.
    QString probe = lowered.left(kTermCap);
    if (probe.size() < lowered.size() && probe.back().isHighSurrogate())
        probe.chop(1);
    const QByteArray query = utf8(quotedQuery(probe));
    sqlite3_stmt* statement = m_db->query;
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, query.constData(), int(query.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 2, rowId(field, 0));
    sqlite3_bind_int64(statement, 3, rowId(MediaSearchField(int(field) + 1), 0));
    const QStringList& copies = m_lowered[fieldIndex(field)];
    const qint64 base = rowId(field, 0);
    QList<qsizetype> found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const qsizetype position = qsizetype(sqlite3_column_int64(statement, 0) - base);
        // The index proposes; the copy decides (and catches a cut probe).
        if (position >= 0 && position < copies.size() && copies.at(position).contains(lowered))
            found.append(position);
    }
    // Rows gathered before the error may be incomplete, so they are discarded and the scan starts
    // afresh.
    if (step != SQLITE_DONE) {
        qCWarning(lcSearchIndex) << "A search query failed; scanning instead:" << sqlite3_errmsg(m_db->db);
        return scanContaining(field, term);
    }
    // The query asks for no order, so the positions are sorted to match what a scan returns.
    std::sort(found.begin(), found.end());
    return found;
}

// Merges the matches of several terms: [1, 4] and [4, 6] become [1, 4, 4, 6] and then [1, 4, 6].
// Sorting comes first, as std::unique drops only neighbouring duplicates.
QList<qsizetype> MediaSearchIndex::containingAny(MediaSearchField field, const QStringList& terms) const
{
    QList<qsizetype> all;
    for (const QString& term : terms)
        all.append(containing(field, term));
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

} // namespace oryn
