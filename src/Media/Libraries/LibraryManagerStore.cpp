/*
 * Keeps the user's list of media libraries, creates their folders and measures what those folders
 * hold. Changes go through the persisted list, mostly by copying it, editing the copy and setting
 * it back in one go, while the selection, the sheet's fields and the message live only in memory.
 * Creating a library ends by starting a measurement of all of them. That work runs in a job on
 * copied ids and paths, and its figures are merged by id into whatever the list holds when it
 * finishes.
 */
#include "Media/Libraries/LibraryManagerStore.h"

#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/SafeFileName.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Project/ProjectFolderName.h"
#include "Media/Management/MediaIngestStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcLibraries, "oryn.libraries")

QString trimmedOfSpaces(const QString& text)
{
    // Narrows a window from both ends, so inner spaces survive: a tab followed by "My Films "
    // gives "My Films". Other whitespace, such as a line break, is kept. Text of blanks alone ends
    // with start equal to end and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString displayName(LibraryStorageType type)
{
    switch (type) {
    case LibraryStorageType::managed: return QStringLiteral("Managed (In Library)");
    case LibraryStorageType::external: return QStringLiteral("External (Linked)");
    case LibraryStorageType::cloud: return QStringLiteral("Cloud Storage");
    }
    return {};
}

QString iconName(LibraryStorageType type)
{
    switch (type) {
    case LibraryStorageType::managed: return QStringLiteral("internaldrive");
    case LibraryStorageType::external: return QStringLiteral("externaldrive");
    case LibraryStorageType::cloud: return QStringLiteral("icloud");
    }
    return {};
}

constexpr auto recordFields(std::type_identity<ORYNLibrary>)
{
    using L = ORYNLibrary;
    // These strings are the keys in the saved list, so renaming one makes existing lists
    // unreadable under the new name. The member names can change freely. Both dates go through
    // ReferenceDateSeconds rather than the plain field codec.
    return std::tuple{field("id", &L::id),
                      field("name", &L::name),
                      field("path", &L::path),
                      field("storageType", &L::storageType),
                      field("sizeGB", &L::sizeGB),
                      field("clipCount", &L::clipCount),
                      field("eventCount", &L::eventCount),
                      field("isOpen", &L::isOpen),
                      field("isDefault", &L::isDefault),
                      fieldAs<ReferenceDateSeconds>("lastOpenedDate", &L::lastOpenedDate),
                      fieldAs<ReferenceDateSeconds>("createdDate", &L::createdDate)};
}

Json toJson(const ORYNLibrary& l)
{
    return RecordJson::write(l);
}

JsonStatus fromJson(const Json& j, ORYNLibrary& out)
{
    return RecordJson::read(j, out);
}

LibraryManagerStore::LibraryManagerStore(UserDefaults& defaults, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_list(std::make_unique<PersistedList<ORYNLibrary>>(defaults, PersistedKeys::mediaLibraries(), lcLibraries()))
    , m_measure(jobs ? *jobs : JobRegistry::shared())
{
    // Forwards the list's own change signal, so listeners need to connect only to this store.
    connect(m_list.get(), &PersistedStore::changed, this, &LibraryManagerStore::changed);
}

LibraryManagerStore::~LibraryManagerStore() = default;

const QList<ORYNLibrary>& LibraryManagerStore::libraries() const
{
    return m_list->items();
}

// Returns a copy, and none when the selected id is no longer in the list, so callers need not
// clear a stale selection first.
std::optional<ORYNLibrary> LibraryManagerStore::selected() const
{
    if (!selectedId)
        return std::nullopt;
    for (const ORYNLibrary& library : libraries())
        if (library.id == *selectedId)
            return library;
    return std::nullopt;
}

bool LibraryManagerStore::isBlankName(const QString& name)
{
    return trimmedOfSpaces(name).isEmpty();
}

bool LibraryManagerStore::createLibrary(const QString& externalFolder)
{
    // Records the reason, tells listeners and returns false, so that each failed check can leave
    // in one statement. The name and the other sheet fields stay as typed for another try.
    const auto refuse = [this](const QString& why) {
        m_message = why;
        Q_EMIT changed();
        return false;
    };
    if (isBlankName(newLibraryName))
        return false;
    if (hasControlCharacter(newLibraryName))
        return refuse(QStringLiteral("A library's name cannot hold control characters."));
    // The length counts UTF-16 units of the untrimmed name, so a character outside the basic
    // plane, such as an emoji, takes two. Exactly 200 is accepted.
    if (newLibraryName.size() > kMaxNameLength)
        return refuse(
            QStringLiteral("A library's name can be at most %1.").arg(CountText::of(kMaxNameLength, u"character")));
    QString path;
    switch (newLibraryStorage) {
    case LibraryStorageType::cloud: return refuse(QStringLiteral("No cloud storage is configured."));
    case LibraryStorageType::managed: {
        const auto root = StandardLocations::libraries();
        if (!root)
            return refuse(QStringLiteral("The libraries folder could not be made: ") + root.error().message());
        // One folder inside the libraries folder, whatever the name holds.
        const QString folderName =
            safeProjectFolderName(trimmedOfSpaces(newLibraryName)) + QStringLiteral(".orynlibrary");
        path = QDir(*root).filePath(folderName);
        // Looks for the first free name, starting at 2: if "Trip.orynlibrary" exists, "Trip
        // 2.orynlibrary" is tried, then "Trip 3.orynlibrary". Without this, mkpath would succeed
        // on the existing folder and two libraries would share it.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = QDir(*root).filePath(safeProjectFolderName(trimmedOfSpaces(newLibraryName))
                                        + QStringLiteral(" %1.orynlibrary").arg(n));
        if (!isSameOrInside(path, *root) || !QDir().mkpath(path))
            return refuse(QStringLiteral("The library's folder could not be made in ") + *root + u'.');
        break;
    }
    case LibraryStorageType::external: {
        const QFileInfo folder(externalFolder);
        if (externalFolder.isEmpty())
            return refuse(QStringLiteral("Choose the folder the library links."));
        if (!folder.isDir())
            return refuse(QStringLiteral("That folder does not exist."));
        if (!folder.isWritable())
            return refuse(QStringLiteral("That folder cannot be written to."));
        // Stored as an absolute path, so the link does not depend on the working directory of a
        // later run.
        path = folder.absoluteFilePath();
        break;
    }
    }
    // The open and default flags keep their false defaults: a new library is neither until
    // openLibrary() or setDefault() is called.
    ORYNLibrary library;
    library.id = newUuidString().toUpper();
    library.name = newLibraryName;
    library.path = path;
    library.storageType = newLibraryStorage;
    library.lastOpenedDate = QDateTime::currentDateTimeUtc();
    library.createdDate = QDateTime::currentDateTimeUtc();
    // The sheet's state is reset before measure() emits changed(), so a listener redrawing then
    // sees a closed sheet and an empty name. The storage kind is left as chosen.
    m_message.clear();
    newLibraryName.clear();
    showNewLibrarySheet = false;
    m_list->append(std::move(library));
    measure();
    return true;
}

void LibraryManagerStore::changeEach(const std::function<void(ORYNLibrary&)>& change)
{
    // The copy detaches on the first write, so the stored list stays untouched until set()
    // replaces it with the finished one.
    QList<ORYNLibrary> items = libraries();
    for (ORYNLibrary& library : items)
        change(library);
    m_list->set(std::move(items));
}

void LibraryManagerStore::openLibrary(const QString& id)
{
    // Assigning the comparison to each library opens the match and closes the others in the same
    // pass, which keeps at most one id open.
    changeEach([&](ORYNLibrary& l) { l.isOpen = l.id == id; });
    selectedId = id;
    // The selection is not part of the persisted list, so its change needs a signal of its own,
    // sent once selectedId is in place.
    Q_EMIT changed();
}

void LibraryManagerStore::closeLibrary(const QString& id)
{
    // Only the first library of that id, as the list may hold a repeated one.
    bool found = false;
    changeEach([&](ORYNLibrary& l) {
        if (!found && l.id == id) {
            l.isOpen = false;
            found = true;
        }
    });
}

void LibraryManagerStore::setDefault(const QString& id)
{
    changeEach([&](ORYNLibrary& l) { l.isDefault = l.id == id; });
}

void LibraryManagerStore::removeLibrary(const QString& id)
{
    const auto& items = libraries();
    const auto it = std::find_if(items.begin(), items.end(), [&](const ORYNLibrary& l) { return l.id == id; });
    // An unknown id and the default library are both left alone without a message. Another library
    // has to be made the default before this one can go.
    if (it == items.end() || it->isDefault)
        return;
    // Drops every entry with this id, unlike closeLibrary(), which changes just the first.
    m_list->removeIf([&](const ORYNLibrary& l) { return l.id == id; });
    if (selectedId == id)
        selectedId.reset();
    Q_EMIT changed();
}

LibraryFigures LibraryManagerStore::measureFolder(const QString& path, const std::atomic<bool>* cancel)
{
    LibraryFigures figures;
    qint64 bytes = 0;
    qint64 walked = 0;
    const QString packageSuffix = u'.' + QString::fromLatin1(ProjectPackageStore::kPackageExtension);
    // Hidden and system entries are asked for explicitly, as the iterator would otherwise leave
    // them out of the size.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // Folders and links count towards the cap as well as files. When the cap or a cancel ends the
    // walk, the figures cover only what was visited so far.
    while (it.hasNext() && walked < kMaxWalkedEntries) {
        if (cancel && cancel->load())
            break;
        it.next();
        ++walked;
        const QFileInfo info = it.fileInfo();
        // QFileInfo reports a link's target, so counting links would add bytes that lie elsewhere
        // or count a file twice.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            // A project package is a folder. The walk still descends into it, so the files inside
            // also add to the size and the clip count.
            if (info.fileName().endsWith(packageSuffix))
                ++figures.eventCount;
            continue;
        }
        if (!info.isFile())
            continue;
        bytes += info.size();
        if (!MediaIngestStore::kindOf(info.fileName()).isEmpty())
            ++figures.clipCount;
    }
    // Decimal gigabytes: 2,500,000,000 bytes give 2.5.
    figures.sizeGB = double(bytes) / 1e9;
    return figures;
}

void LibraryManagerStore::measure()
{
    // The job gets plain copies of ids and paths, so the worker never touches the list. For a
    // repeated id the later path replaces the earlier one, and both entries then receive the same
    // figures.
    QHash<QString, QString> folders;
    for (const ORYNLibrary& library : libraries())
        folders.insert(library.id, library.path);
    m_measuring = true;
    Q_EMIT changed();
    m_measure.start(
        [folders](JobContext& job) {
            QHash<QString, LibraryFigures> figures;
            const auto cancel = job.cancelFlag();
            // A library whose folder is absent gets no entry in the result, so it keeps its last
            // known figures instead of falling to zero.
            for (auto it = folders.cbegin(); it != folders.cend() && !cancel->load(); ++it)
                if (QFileInfo(it.value()).isDir())
                    figures.insert(it.key(), measureFolder(it.value(), cancel.get()));
            return figures;
        },
        [this](const QHash<QString, LibraryFigures>& figures) {
            m_measuring = false;
            // The list is read afresh, because libraries may have been added, removed or changed
            // during the measurement. Writing back a copy taken at the start would undo those
            // changes.
            QList<ORYNLibrary> items = libraries();
            for (ORYNLibrary& library : items) {
                const auto found = figures.constFind(library.id);
                if (found == figures.cend())
                    continue;
                library.sizeGB = found->sizeGB;
                library.clipCount = found->clipCount;
                library.eventCount = found->eventCount;
            }
            m_list->set(std::move(items));
            Q_EMIT changed();
        });
}

} // namespace oryn
