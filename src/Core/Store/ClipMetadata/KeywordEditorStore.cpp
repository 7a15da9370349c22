#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/ClipMetadata/ClipMetadataSidecar.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcKeywordEditor, "KeywordEditor")

namespace oryn {

namespace {

QString newId()
{
    return newUuidString().toUpper();
}

/// Spaces and tabs at both ends; line breaks stay.
bool blank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

KeywordEditorStore::KeywordEditorStore(EditorStore& store, const QString& packagePath,
                                       std::function<QList<QString>()> selectedAssetIDs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_selectedAssetIDs(std::move(selectedAssetIDs))
    , m_sidecar(std::make_unique<ClipMetadataSidecar>(packagePath, QString::fromLatin1(kDocumentName)))
{
    if (const std::optional<Json>& document = m_sidecar->loaded()) {
        QList<KeywordCollection> collections;
        const JsonStatus read = fromJson(*document, collections);
        if (read) {
            m_collections = std::move(collections);
            return;
        }
        m_sidecar->setAside(read.error().message());
        return;
    }
    // First use: the seed, written so the ids stay from now on.
    m_collections = defaultCollections();
    persist();
}

KeywordEditorStore::~KeywordEditorStore() = default;

QList<KeywordCollection> KeywordEditorStore::defaultCollections()
{
    const auto keyword = [](const char* name, const char* color, const char* shortcut) {
        return Keyword{newId(),  QString::fromUtf8(name), QString::fromLatin1(color), QString::fromLatin1(shortcut), 0,
                       QString()};
    };
    return {
        KeywordCollection{newId(),
                          QStringLiteral("Interview"),
                          {keyword("Good Take", "#7dc998", "1"), keyword("Pick Up", "#e2a96b", "2"),
                           keyword("Unusable", "#dc7a6d", "3")}},
        KeywordCollection{
            newId(),
            QStringLiteral("B-Roll"),
            {keyword("Office", "#6ba0e0", ""), keyword("Product", "#b07ad8", ""), keyword("People", "#85bbd2", "")}},
    };
}

const QStringList& KeywordEditorStore::problems() const
{
    return m_sidecar->problems();
}

void KeywordEditorStore::setSelectedCollectionId(std::optional<QString> id)
{
    if (m_selectedCollectionId == id)
        return;
    m_selectedCollectionId = std::move(id);
    Q_EMIT changed();
}

void KeywordEditorStore::setSearchQuery(const QString& text)
{
    const QString capped = text.left(kMaxNameLength);
    if (m_searchQuery == capped)
        return;
    m_searchQuery = capped;
    Q_EMIT changed();
}

void KeywordEditorStore::setNewKeyword(const QString& text)
{
    if (m_newKeyword == text)
        return;
    m_newKeyword = text;
    Q_EMIT changed();
}

std::optional<KeywordCollection> KeywordEditorStore::selectedCollection() const
{
    if (!m_selectedCollectionId)
        return m_collections.isEmpty() ? std::nullopt : std::optional(m_collections.first());
    for (const KeywordCollection& collection : m_collections)
        if (collection.id == *m_selectedCollectionId)
            return collection;
    return std::nullopt;
}

QList<Keyword> KeywordEditorStore::filteredKeywords() const
{
    const std::optional<KeywordCollection> collection = selectedCollection();
    if (!collection)
        return {};
    if (m_searchQuery.isEmpty())
        return collection->keywords;
    QList<Keyword> shown;
    for (const Keyword& keyword : collection->keywords)
        if (keyword.name.contains(m_searchQuery, Qt::CaseInsensitive))
            shown.append(keyword);
    return shown;
}

void KeywordEditorStore::addKeyword()
{
    if (blank(m_newKeyword)) {
        setStatus(QStringLiteral("Type a keyword to add."), WorkspaceActionTone::blocked);
        Q_EMIT changed();
        return;
    }
    if (m_newKeyword.size() > kMaxNameLength) {
        setStatus(QStringLiteral("A keyword can be at most %1.").arg(CountText::of(kMaxNameLength, u"character")),
                  WorkspaceActionTone::blocked);
        Q_EMIT changed();
        return;
    }
    const QString target =
        m_selectedCollectionId.value_or(m_collections.isEmpty() ? QString() : m_collections.first().id);
    const auto it = std::find_if(m_collections.begin(), m_collections.end(),
                                 [&](const KeywordCollection& c) { return c.id == target; });
    if (it == m_collections.end()) {
        setStatus(QStringLiteral("Create a collection for the keyword first."), WorkspaceActionTone::blocked);
        Q_EMIT changed();
        return;
    }
    it->keywords.append(Keyword{newId(), m_newKeyword, QStringLiteral("#6ba0e0"), QString(), 0, QString()});
    m_newKeyword.clear();
    setStatus(QStringLiteral("Keyword added"), WorkspaceActionTone::success);
    persist();
    Q_EMIT changed();
}

void KeywordEditorStore::deleteKeyword(const QString& id)
{
    for (KeywordCollection& collection : m_collections) {
        if (collection.keywords.removeIf([&](const Keyword& k) { return k.id == id; }) > 0) {
            setStatus(QStringLiteral("Keyword deleted"), WorkspaceActionTone::success);
            persist();
            Q_EMIT changed();
            return;
        }
    }
}

Keyword* KeywordEditorStore::find(const QString& id)
{
    for (KeywordCollection& collection : m_collections)
        for (Keyword& keyword : collection.keywords)
            if (keyword.id == id)
                return &keyword;
    return nullptr;
}

void KeywordEditorStore::applyKeyword(const QString& id)
{
    Keyword* keyword = find(id);
    if (!keyword)
        return;
    const QString name = keyword->name;
    int tagged = 0;
    QString where;
    const QSet<QString> clipIDs = m_store.selectedClipIDs();
    if (!clipIDs.isEmpty()) {
        const std::optional<Timeline> timeline = m_store.currentTimeline();
        QList<QString> ids;
        for (const QString& clipID : clipIDs) {
            const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
            if (clip && !clip->details().keywords.value_or(QList<QString>()).contains(name))
                ids.append(clipID);
        }
        std::sort(ids.begin(), ids.end());
        if (!ids.isEmpty()
            && m_store.editClips(
                ids,
                [&](const Timeline& t, const QString& clipID) -> EditorStore::CommandPtr {
                    Timeline after = t;
                    mutateClip(after, clipID, [&](Clip& clip) {
                        QList<QString> keywords = clip.details().keywords.value_or(QList<QString>());
                        keywords.append(name);
                        clip.editDetails().keywords = keywords;
                    });
                    return std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Apply Keyword"), t, after,
                                                                           false);
                },
                QStringLiteral("Apply Keyword")))
            tagged = int(ids.size());
        where = QStringLiteral("clip");
    } else {
        const QList<QString> assetIDs = m_selectedAssetIDs ? m_selectedAssetIDs() : QList<QString>();
        if (assetIDs.isEmpty()) {
            setStatus(QStringLiteral("Select clips in the timeline or a clip in the browser first."),
                      WorkspaceActionTone::blocked);
            Q_EMIT changed();
            return;
        }
        m_store.commitProjectChange([&](Project& project) {
            for (MediaAsset& asset : project.mediaAssets) {
                if (assetIDs.contains(asset.id) && !asset.assetKeywords.contains(name)) {
                    asset.assetKeywords.append(name);
                    ++tagged;
                }
            }
        });
        where = QStringLiteral("asset");
    }
    if (tagged == 0) {
        setStatus(QStringLiteral("Keyword '%1' is already on the selection").arg(name), WorkspaceActionTone::warning);
        Q_EMIT changed();
        return;
    }
    // The edit above may have run observers that changed the collections; look again.
    if (Keyword* applied = find(id))
        ++applied->usageCount;
    setStatus(QStringLiteral("Keyword '%1' applied to ").arg(name) + CountText::of(tagged, where),
              WorkspaceActionTone::success);
    qCDebug(lcKeywordEditor).noquote() << "Applied keyword:" << name;
    persist();
    Q_EMIT changed();
}

void KeywordEditorStore::addCollection(const QString& name)
{
    if (name.size() > kMaxNameLength) {
        setStatus(
            QStringLiteral("A collection name can be at most %1.").arg(CountText::of(kMaxNameLength, u"character")),
            WorkspaceActionTone::blocked);
        Q_EMIT changed();
        return;
    }
    m_collections.append(KeywordCollection{newId(), name, {}});
    setStatus(QStringLiteral("Collection '%1' created").arg(name), WorkspaceActionTone::success);
    persist();
    Q_EMIT changed();
}

void KeywordEditorStore::setStatus(const QString& text, WorkspaceActionTone tone)
{
    m_status = text;
    m_statusTone = tone;
}

void KeywordEditorStore::persist()
{
    if (const auto failed = m_sidecar->write(toJson(m_collections)))
        setStatus(QStringLiteral("Keywords not saved: ") + *failed, WorkspaceActionTone::blocked);
}

} // namespace oryn
