/*
 * Keeps three views of the imported LUTs in step: the list the interface shows, the stored
 * records, and an id-to-path table that lookups on other threads read under a mutex. An import
 * picks a free name, checks and copies the file, then joins the list. In the background the name
 * is reserved on the calling thread, the copy runs as a job, and the outcome waits until the
 * imports started before it are delivered. Code that changes m_luts must call publish()
 * afterwards, or the table and the records fall behind.
 */
#include "Core/Store/CustomLUTLibrary.h"

#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/CustomLUTRecord.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Media/LutTransform.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QUuid>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcCustomLuts, "oryn.customLUTs")
} // namespace

Json toJson(const CustomLUTRecord& record)
{
    return RecordJson::write(record);
}

JsonStatus fromJson(const Json& j, CustomLUTRecord& out)
{
    return RecordJson::read(j, out);
}

QString CustomLUTImportError::description() const
{
    if (kind == Kind::notALut)
        return QStringLiteral("This file is not a LUT that can be read: ") + reason;
    return QStringLiteral("The LUT could not be copied into the library: ") + reason;
}

// The ids and files the renderer may look up from any thread.
struct CustomLUTLibrary::Directory {
    // Guards files, which publish() replaces on the main thread while a lookup may be reading it
    // on another.
    QMutex mutex;
    QHash<QString, QString> files;
};

CustomLUTLibrary::CustomLUTLibrary(UserDefaults& defaults, QString folder, QObject* parent, JobRegistry* jobs)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_directory(std::make_shared<Directory>())
    , m_imports(std::make_unique<JobSlot<ImportOutcome>>(jobs ? *jobs : JobRegistry::shared()))
{
    QDir().mkpath(m_folder);
    m_records = std::make_unique<PersistedList<CustomLUTRecord>>(defaults, PersistedKeys::customLUTs(), lcCustomLuts());
    // An entry without an id or whose file has gone is left out of the list only; the stored
    // record is not rewritten here. The next storing publish() passes on just what m_luts holds.
    for (const CustomLUTRecord& r : m_records->items()) {
        if (r.id.isEmpty() || !QFileInfo(r.path).isFile())
            continue;
        m_luts.append(ColorLUT{r.id, r.name, r.path,
                               r.fmt == u".3dl" ? AdvancedLUTFormat::threeD : AdvancedLUTFormat::cube, 1.0, false});
    }
    // Fills the lookup table without writing back what was just read and without emitting
    // changed().
    publish(false);
    // The lookup stays registered after the library is gone, so it holds a weak pointer and then
    // finds nothing. While it runs, its own reference keeps the table alive, and the lock,
    // declared later, is released before that reference.
    LutLocator::addLookup([weak = std::weak_ptr<Directory>(m_directory)](const QString& id) -> std::optional<QString> {
        const auto directory = weak.lock();
        if (!directory)
            return std::nullopt;
        QMutexLocker lock(&directory->mutex);
        const auto it = directory->files.constFind(id);
        return it == directory->files.cend() ? std::nullopt : std::optional(*it);
    });
}

// Defined here because the unique_ptr members need the complete JobSlot and PersistedList types,
// which the header only declares.
CustomLUTLibrary::~CustomLUTLibrary() = default;

CustomLUTLibrary& CustomLUTLibrary::shared()
{
    static CustomLUTLibrary* library = new CustomLUTLibrary(UserDefaults::shared(), LutLocator::libraryFolder());
    return *library;
}

QString CustomLUTLibrary::targetFor(const QString& sourcePath) const
{
    const QFileInfo source(sourcePath);
    const QString fileName = source.fileName();
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..")
        return {};
    const QString base = source.completeBaseName();
    QString target = m_folder + u'/' + fileName;
    // A running import's file may not exist yet, so reserved names count as taken too. With
    // "look.v1.cube" taken, the complete base name "look.v1" gives "look.v1_2.cube"; a file
    // without a suffix, "grade", becomes "grade_2".
    for (int n = 2; QFileInfo::exists(target) || m_reserved.contains(target); ++n)
        target = m_folder + u'/' + base + u'_' + QString::number(n)
            + (source.suffix().isEmpty() ? QString() : u'.' + source.suffix());
    return target;
}

// Uses no member, so it can run on a worker while the main thread changes the library.
CustomLUTLibrary::ImportOutcome CustomLUTLibrary::checkAndCopy(const QString& sourcePath, const QString& target)
{
    using Kind = CustomLUTImportError::Kind;
    const auto checked = LutTransform::open(sourcePath);
    if (!checked)
        return std::unexpected(CustomLUTImportError{Kind::notALut, checked.error().description()});
    if (target.isEmpty())
        return std::unexpected(CustomLUTImportError{Kind::copyFailed, QStringLiteral("the file has no name")});
    if (auto copied = RegularFile::copy(sourcePath, target); !copied)
        return std::unexpected(CustomLUTImportError{Kind::copyFailed, copied.error().message()});
    // The name comes from the source, not the target: a second "Teal.cube" is stored as
    // "Teal_2.cube" but still listed as "Teal".
    const QFileInfo source(sourcePath);
    return ColorLUT{QUuid::createUuid().toString(QUuid::WithoutBraces),
                    source.completeBaseName(),
                    target,
                    source.suffix().toLower() == u"3dl" ? AdvancedLUTFormat::threeD : AdvancedLUTFormat::cube,
                    1.0,
                    false};
}

void CustomLUTLibrary::adopt(const ColorLUT& lut)
{
    m_luts.append(lut);
    publish();
}

// Needs no reservation, since the name is chosen and the file copied in one call on the main
// thread. It also takes no ticket, so its LUT is listed ahead of background imports still waiting.
CustomLUTLibrary::ImportOutcome CustomLUTLibrary::importLUT(const QString& sourcePath)
{
    ImportOutcome imported = checkAndCopy(sourcePath, targetFor(sourcePath));
    if (imported)
        adopt(*imported);
    return imported;
}

void CustomLUTLibrary::importInBackground(const QString& sourcePath, std::function<void(const ImportOutcome&)> done)
{
    const QString target = targetFor(sourcePath);
    if (!target.isEmpty())
        m_reserved.insert(target);
    ++m_running;
    const quint64 ticket = m_nextImport++;
    m_imports->add([sourcePath, target](JobContext&) { return checkAndCopy(sourcePath, target); },
                   [this, target, ticket, done = std::move(done)](ImportOutcome imported) {
                       // After a successful copy the file itself keeps the name taken; after a
                       // failure the name is free again.
                       m_reserved.remove(target);
                       m_finishedImports.insert(ticket, FinishedImport{std::move(imported), done});
                       deliverFinishedImports();
                   });
}

// If ticket 1 finishes before ticket 0, nothing is found at 0 and it waits; when 0 finishes, both
// are delivered in turn. A failed import uses up its ticket as well, so it does not hold back
// later ones.
void CustomLUTLibrary::deliverFinishedImports()
{
    for (auto next = m_finishedImports.find(m_nextDelivery); next != m_finishedImports.end();
         next = m_finishedImports.find(m_nextDelivery)) {
        // The entry is taken out and the counters moved on before adopt() and done run, so code
        // they call sees the current state and may start another import. The loop searches the map
        // afresh each time for the same reason.
        FinishedImport finished = std::move(next.value());
        m_finishedImports.erase(next);
        ++m_nextDelivery;
        --m_running;
        if (finished.outcome)
            adopt(*finished.outcome);
        if (finished.done)
            finished.done(finished.outcome);
    }
}

void CustomLUTLibrary::remove(const QString& id)
{
    const auto it = std::find_if(m_luts.cbegin(), m_luts.cend(), [&](const ColorLUT& l) { return l.id == id; });
    if (it == m_luts.cend() || !it->filePath)
        return;
    // A stored path may point outside the library folder; such a file is left on disk and only its
    // entry goes.
    if (RegularFile::resolvesInside(*it->filePath, m_folder))
        QFile::remove(*it->filePath);
    m_luts.removeIf([&](const ColorLUT& l) { return l.id == id; });
    publish();
}

void CustomLUTLibrary::publish(bool store)
{
    QList<CustomLUTRecord> records;
    QHash<QString, QString> files;
    for (const ColorLUT& l : m_luts) {
        if (!l.filePath)
            continue;
        records.append({l.id, l.name, *l.filePath, rawValue(l.format)});
        files.insert(l.id, *l.filePath);
    }
    {
        // The table is built before locking, so lookups wait only for the assignment.
        QMutexLocker lock(&m_directory->mutex);
        m_directory->files = files;
    }
    if (!store)
        return;
    m_records->set(records);
    Q_EMIT changed();
}

} // namespace oryn
