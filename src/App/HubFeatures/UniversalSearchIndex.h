#pragma once

#include "App/HubFeatures/UniversalSearchHit.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
struct Project;
struct Timeline;

/// The universal search over the open document and the fixed tables: media
/// assets, the current timeline's clips with their keywords, its transcript words
/// (one hit per distinct word, ignoring case: the timeline's stored transcript, then
/// the words the window's transcript engine recognised, from whichever command
/// ran it) and markers, then the nine settings
/// sections, nine AI commands and twenty roadmap features, in that order.
///
/// The hits and their lower-cased match text are built once and kept until the
/// store announces a change of the project, a timeline, the selected timeline, the
/// compound level or the recognised words; a query then only scans the kept text, so typing never
/// walks the document again. A rebuild redoes only the sources that changed
/// (assets, clips, transcript, markers): an unchanged source is the very list
/// indexed before, still shared with the index's own copy.
///
/// Main thread only (it follows the store).
class UniversalSearchIndex : public QObject {
    Q_OBJECT

public:
    /// `store` must outlive the index.
    explicit UniversalSearchIndex(const EditorStore& store, QObject* parent = nullptr);
    ~UniversalSearchIndex() override;

    /// Every hit, in index order (built now when the document changed since).
    const QList<UniversalSearchHit>& hits();
    /// The hits whose title, subtitle and category label (joined by spaces)
    /// contain `query` trimmed and lower-cased; none for an empty needle.
    QList<UniversalSearchHit> search(const QString& query);
    /// How often the hits were built, for tests and the benchmark.
    int buildCount() const { return m_builds; }

    /// The hits of a document, in index order; `heard` are the recognised words
    /// published beside the document (indexed after the timeline's own transcript).
    static QList<UniversalSearchHit> build(const std::optional<Project>& project,
                                           const std::optional<Timeline>& timeline,
                                           const QList<TranscriptWord>& heard = {});
    static QString needle(const QString& query);

private:
    /// The hits of one source, their match texts lower-cased and joined by a
    /// separator no needle holds, and where each hit's text starts.
    struct SearchSection {
        QList<UniversalSearchHit> hits;
        QString text;
        QList<qsizetype> starts;
    };
    struct SearchSources;

    void invalidate() { m_stale = true; }
    void rebuild();
    static void index(SearchSection& section, QList<UniversalSearchHit> hits);

    const EditorStore& m_store;
    bool m_stale = true;
    int m_builds = 0;
    std::array<SearchSection, 5> m_sections;
    std::unique_ptr<SearchSources> m_sources;
    QList<UniversalSearchHit> m_hits;
    bool m_hitsStale = true;
};

} // namespace oryn
