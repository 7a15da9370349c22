/*
 * Turns an identifier into a file path below the learning folder, checks where that file really
 * lies, parses it and hands the JSON tree to a callback. The lookups differ in subfolder and
 * record type but share decode for the checks and the logging. Each callback stores its record
 * only after fromJson succeeds, so a half-filled one never reaches the caller. The folder path is
 * the only state, and a lookup must test it before calling decode, which dereferences it
 * unchecked.
 */
#include "AI/Learning/ORYNLearningCorpusReader.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextBoundaryFinder>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCorpus, "oryn.learning.corpus")

namespace oryn {

namespace {

constexpr qsizetype kMaxComponentCharacters = 64;

// Both paths must be canonical, since this is a plain text prefix test. The added slash keeps a
// sibling out: "/a/learning-old/x.json" does not start with "/a/learning/". An empty folder is
// refused because its prefix would be "/", which every absolute Unix path matches.
bool isInside(const QString& canonicalFile, const QString& canonicalFolder)
{
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

ORYNLearningCorpusReader::ORYNLearningCorpusReader(std::optional<QString> learningDirectory)
    : m_learningDirectory(std::move(learningDirectory))
{
}

const ORYNLearningCorpusReader& ORYNLearningCorpusReader::shared()
{
    // The folder is looked up once, on the first call, and static initialisation makes that safe
    // between threads. Without a folder the reader still exists and its lookups return nothing.
    static const ORYNLearningCorpusReader reader([]() -> std::optional<QString> {
        const auto folder = StandardLocations::applicationSupport(u"learning");
        return folder ? std::optional<QString>(*folder) : std::nullopt;
    }());
    return reader;
}

// Walks the text by grapheme and keeps or drops each one whole. For example "My Show/../A-1" gives
// "myshowa-1": the space, slashes and dots go. Different identifiers can therefore share a name,
// and an identifier without any kept character gives an empty one, which callers must reject.
QString ORYNLearningCorpusReader::sanitize(const QString& component)
{
    QString kept;
    qsizetype characters = 0;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, component);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1 && characters < kMaxComponentCharacters;
         end = graphemes.toNextBoundary()) {
        const QStringView cluster = QStringView(component).mid(start, end - start);
        start = end;
        if (cluster.isEmpty())
            continue;
        // The first code point decides for the whole cluster, so combining marks stay with their
        // letter. Only kept clusters count towards the limit, and the result can hold more than 64
        // UTF-16 units.
        const char32_t first = cluster.toUcs4().value(0);
        if (QChar::isLetterOrNumber(first) || first == U'-' || first == U'_') {
            kept += cluster;
            ++characters;
        }
    }
    return kept.toLower();
}

void ORYNLearningCorpusReader::decode(const QString& path, const QString& label, const Reader& read) const
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one. Testing isSymLink() as well lets
    // such a link go on to the folder check, where its empty canonical path is refused and logged
    // rather than passed over as missing.
    if (!info.exists() && !info.isSymLink())
        return;
    auto fail = [&label](const QString& reason) {
        qCCritical(lcCorpus).noquote() << "decode failed for" << label << "—" << reason;
    };
    const QString folder = QFileInfo(*m_learningDirectory).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    if (!isInside(real, folder))
        return fail(QStringLiteral("the document lies outside the learning folder"));
    // From here on the resolved path is used, so the type, the size and the content all belong to
    // the location that was checked.
    const QFileInfo target(real);
    if (!target.isFile())
        return fail(QStringLiteral("not a regular file"));
    if (target.size() > kMaxDocumentBytes)
        return fail(QStringLiteral("the document is too large"));
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // The bounded read caps memory even if the file has grown since its size was taken.
    const QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    const auto tree = parseJson(bytes);
    if (!tree)
        return fail(tree.error().message());
    if (auto status = read(*tree); !status)
        fail(status.error().message());
}

std::optional<ORYNStyleDNA> ORYNLearningCorpusReader::styleDNA(const QString& channelID) const
{
    if (!m_learningDirectory)
        return std::nullopt;
    const QString name = sanitize(channelID);
    // An empty name would otherwise address a file called ".json".
    if (name.isEmpty())
        return std::nullopt;
    std::optional<ORYNStyleDNA> result;
    // Capturing the local result by reference is sound because decode runs the callback before it
    // returns.
    decode(*m_learningDirectory + QStringLiteral("/style-dna/") + name + QStringLiteral(".json"),
           QStringLiteral("style-dna/") + name, [&result](const Json& j) {
               ORYNStyleDNA dna;
               auto status = fromJson(j, dna);
               if (status)
                   result = std::move(dna);
               return status;
           });
    return result;
}

QList<ORYNStyleDNA> ORYNLearningCorpusReader::allStyleDNA() const
{
    if (!m_learningDirectory)
        return {};
    const QDir folder(*m_learningDirectory + QStringLiteral("/style-dna"));
    if (!folder.exists())
        return {};
    QList<ORYNStyleDNA> records;
    // The System flag also lists entries such as broken links, so they reach decode and are logged
    // instead of vanishing from the listing. The same goes for a folder named "x.json", which
    // decode refuses as not a regular file.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The comparison is case-sensitive, so "a.JSON" is skipped silently.
        if (entry.suffix() != QLatin1String("json"))
            continue;
        decode(entry.absoluteFilePath(), QStringLiteral("all-style-dna/") + entry.fileName(),
               [&records](const Json& j) {
                   ORYNStyleDNA dna;
                   auto status = fromJson(j, dna);
                   if (status)
                       records.append(std::move(dna));
                   return status;
               });
    }
    // The stable sort keeps records with equal timestamps in the file name order of the listing.
    std::stable_sort(records.begin(), records.end(),
                     [](const ORYNStyleDNA& a, const ORYNStyleDNA& b) { return a.analyzedAtISO > b.analyzedAtISO; });
    return records;
}

// Builds the path only; the file need not exist.
std::optional<QString> ORYNLearningCorpusReader::modelSnapshotURL(const QString& domain) const
{
    if (!m_learningDirectory)
        return std::nullopt;
    const QString name = sanitize(domain);
    if (name.isEmpty())
        return std::nullopt;
    return *m_learningDirectory + QStringLiteral("/model/") + name + QStringLiteral(".json");
}

void ORYNLearningCorpusReader::readModelSnapshot(const QString& domain, const Reader& read) const
{
    if (const auto path = modelSnapshotURL(domain))
        decode(*path, QStringLiteral("model/") + domain, read);
}

std::optional<QMap<QString, AnyCodableValue>> ORYNLearningCorpusReader::trends(const QString& niche) const
{
    if (!m_learningDirectory)
        return std::nullopt;
    const QString name = sanitize(niche);
    if (name.isEmpty())
        return std::nullopt;
    std::optional<QMap<QString, AnyCodableValue>> result;
    decode(*m_learningDirectory + QStringLiteral("/trends/") + name + QStringLiteral(".json"),
           QStringLiteral("trends/") + name, [&result](const Json& j) {
               QMap<QString, AnyCodableValue> map;
               auto status = fromJson(j, map);
               if (status)
                   result = std::move(map);
               return status;
           });
    return result;
}

} // namespace oryn
