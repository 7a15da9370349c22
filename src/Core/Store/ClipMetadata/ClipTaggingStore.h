#pragma once

#include "Core/Store/ClipMetadata/ClipTag.h"
#include "Core/Store/ClipMetadata/SmartBin.h"
#include "Platform/Vision/ImageClassification.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class ClipMetadataSidecar;
class ImageClassifier;
class JobContext;
class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;

/// The clip tagging panel's store: tags per media asset, kept with the project in
/// its sidecar "clip-tags.json" with the smart bins of the last analysis.
///
/// An analysis classifies one frame of every asset (at 40 % of its length, fitted
/// to 224 × 224) on the media pool, assets in parallel, and merges once, when the
/// last asset is done: each asset's classifier tags are replaced, tags the user
/// made stay. An asset that cannot be classified keeps its tags and gets a message
/// on its row. Cancel drops the run; nothing of it is merged. Main thread only.
class ClipTaggingStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "clip-tags.json";
    static constexpr qsizetype kMaxTagLength = 200;
    using Classified = std::expected<QList<ImageClassification>, QString>;

    /// Over the package at `packagePath` (empty: tags live as long as the store).
    explicit ClipTaggingStore(const QString& packagePath, JobRegistry* jobs = nullptr,
                              std::shared_ptr<const ImageClassifier> classifier = nullptr, QObject* parent = nullptr);
    ~ClipTaggingStore() override;

    const QMap<QString, QList<ClipTag>>& tagsByClip() const { return m_tags; }
    QList<ClipTag> tags(const QString& clipID) const { return m_tags.value(clipID); }
    const QList<SmartBin>& smartBins() const { return m_bins; }
    bool isAnalyzing() const;
    /// Assets classified so far in the running analysis, of how many.
    int analyzedCount() const { return m_done; }
    int analysisSize() const { return m_total; }
    /// Why an asset got no new tags in the last analysis; empty when it did.
    QString message(const QString& clipID) const { return m_messages.value(clipID); }
    const QString& status() const { return m_status; }
    /// The status reports something that went wrong (an unreadable asset, a failed write).
    bool statusIsProblem() const { return m_statusIsProblem; }
    /// Why the sidecar could not be read or written.
    const QStringList& problems() const;

    const std::optional<QString>& selectedClipID() const { return m_selected; }
    void setSelectedClipID(std::optional<QString> id);
    const QString& newTagText() const { return m_newTagText; }
    void setNewTagText(const QString& text);
    ClipTagCategory newTagCategory() const { return m_newTagCategory; }
    void setNewTagCategory(ClipTagCategory category);

    /// Classifies every asset of `assets`; a running analysis is dropped first.
    void analyze(const QList<MediaAsset>& assets);
    void cancelAnalysis();
    /// Appends a manual tag; nothing for an empty name, a refusal for one too long.
    void addTag(const QString& clipID, const QString& name, ClipTagCategory category);
    /// Adds the draft of the add-tag row to the selected asset and clears the draft.
    void submitNewTag();
    void removeTag(const QString& clipID, const QString& tagID);

    /// One frame of the file at 40 % of its length, fitted to 224 × 224, classified.
    /// Runs on any thread; the failure says why in the user's words.
    static Classified classifyFile(const QString& path, const ImageClassifier& classifier, const JobContext& job);

Q_SIGNALS:
    void changed();
    /// An asset of the running analysis finished.
    void progressChanged();

private:
    void finish();
    void persist();

    std::unique_ptr<ClipMetadataSidecar> m_sidecar;
    std::unique_ptr<JobSlot<Classified>> m_jobs;
    std::shared_ptr<const ImageClassifier> m_classifier;
    QMap<QString, QList<ClipTag>> m_tags;
    QList<SmartBin> m_bins;
    QMap<QString, QString> m_messages;
    std::optional<QString> m_selected;
    QString m_newTagText;
    ClipTagCategory m_newTagCategory = ClipTagCategory::custom;
    QString m_status;
    QStringList m_problems;
    QList<MediaAsset> m_analysed;
    QMap<QString, Classified> m_results;
    int m_done = 0;
    int m_total = 0;
    bool m_running = false;
    bool m_statusIsProblem = false;
};

} // namespace oryn
