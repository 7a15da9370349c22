#pragma once

#include "AI/Learning/AnyCodableValue.h"
#include "AI/Learning/ORYNStyleDNA.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// The one reader of the learning corpus: JSON documents placed in the learning
/// folder from outside (style DNA per channel, model snapshots per domain, trends
/// per niche). It never creates, writes or deletes anything and caches nothing.
///
/// Identifiers become file names through `sanitize`, so they cannot name another
/// folder; a document is read only when it is a regular file whose real location
/// is inside the learning folder (a link pointing elsewhere is refused) and below
/// `kMaxDocumentBytes`. A missing file reads as absent; an unreadable or
/// undecodable one as absent with one logged line.
///
/// Stateless after construction: any thread may call it.
class ORYNLearningCorpusReader {
public:
    /// `learningDirectory` is the learning folder, none when there is no place for it.
    explicit ORYNLearningCorpusReader(std::optional<QString> learningDirectory);

    /// The reader of the application's learning folder.
    static const ORYNLearningCorpusReader& shared();

    std::optional<ORYNStyleDNA> styleDNA(const QString& channelID) const;
    /// Every readable record of the style DNA folder, newest analysis first.
    QList<ORYNStyleDNA> allStyleDNA() const;
    /// The model snapshot's path; none when the domain sanitises to nothing.
    std::optional<QString> modelSnapshotURL(const QString& domain) const;
    template <class T>
    std::optional<T> modelSnapshot(const QString& domain) const
    {
        std::optional<T> result;
        readModelSnapshot(domain, [&result](const Json& j) {
            T value{};
            auto status = fromJson(j, value);
            if (status)
                result = std::move(value);
            return status;
        });
        return result;
    }
    /// The niche's trends document; its top level must be an object.
    std::optional<QMap<QString, AnyCodableValue>> trends(const QString& niche) const;

    /// Letters, digits (any script), "-" and "_" only, at most 64 characters, lower-cased.
    static QString sanitize(const QString& component);

    const std::optional<QString>& learningDirectory() const { return m_learningDirectory; }

    static constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

private:
    using Reader = std::function<JsonStatus(const Json&)>;
    /// Nothing when the file is missing; otherwise reads it, logging any failure.
    void decode(const QString& path, const QString& label, const Reader& read) const;
    void readModelSnapshot(const QString& domain, const Reader& read) const;

    std::optional<QString> m_learningDirectory;
};

} // namespace oryn
