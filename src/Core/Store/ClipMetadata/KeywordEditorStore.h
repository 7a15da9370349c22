#pragma once

#include "Core/Models/Workspace/WorkspaceActionTone.h"
#include "Core/Store/ClipMetadata/KeywordCollection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class ClipMetadataSidecar;
class EditorStore;

/// The keyword editor's store: keyword collections kept with the project in its
/// sidecar "keyword-collections.json", seeded on first use with "Interview" and
/// "B-Roll" (usage counts 0).
///
/// Applying a keyword tags the selected timeline clips (their keywords, one undo
/// step "Apply Keyword"), or, with no clip selected, the browser's selected assets
/// (their `assetKeywords`, one document change). The usage count counts the
/// applications that tagged something. Main thread only.
class KeywordEditorStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "keyword-collections.json";
    static constexpr qsizetype kMaxNameLength = 200;

    /// `selectedAssetIDs` gives the browser's selected assets when a keyword is applied.
    KeywordEditorStore(EditorStore& store, const QString& packagePath,
                       std::function<QList<QString>()> selectedAssetIDs = {}, QObject* parent = nullptr);
    ~KeywordEditorStore() override;

    static QList<KeywordCollection> defaultCollections();

    const QList<KeywordCollection>& collections() const { return m_collections; }
    const std::optional<QString>& selectedCollectionId() const { return m_selectedCollectionId; }
    void setSelectedCollectionId(std::optional<QString> id);
    const QString& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& text);
    const QString& newKeyword() const { return m_newKeyword; }
    void setNewKeyword(const QString& text);
    const QString& status() const { return m_status; }
    /// How the status reads: success for what was done, blocked for a refusal,
    /// warning when nothing needed doing or the keywords could not be saved.
    WorkspaceActionTone statusTone() const { return m_statusTone; }
    const QStringList& problems() const;

    /// The chosen collection, else the first; none when the id names none.
    std::optional<KeywordCollection> selectedCollection() const;
    /// The selected collection's keywords whose name contains the search, ignoring case.
    QList<Keyword> filteredKeywords() const;

    void addKeyword();
    void deleteKeyword(const QString& id);
    void applyKeyword(const QString& id);
    void addCollection(const QString& name);

Q_SIGNALS:
    void changed();

private:
    Keyword* find(const QString& id);
    void persist();
    void setStatus(const QString& text, WorkspaceActionTone tone);

    EditorStore& m_store;
    std::function<QList<QString>()> m_selectedAssetIDs;
    std::unique_ptr<ClipMetadataSidecar> m_sidecar;
    QList<KeywordCollection> m_collections;
    std::optional<QString> m_selectedCollectionId;
    QString m_searchQuery;
    QString m_newKeyword;
    QString m_status;
    WorkspaceActionTone m_statusTone = WorkspaceActionTone::success;
};

} // namespace oryn
