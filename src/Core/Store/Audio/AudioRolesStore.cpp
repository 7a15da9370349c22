/*
 * Builds the role list afresh on each call to roles() from the built-in keys, the user's roles and
 * the clips heard, then overlays mute, solo and the last measurements. Mute and solo are kept in
 * the editor's view state and custom roles in their own store, so this class holds just the
 * selection, the status and the analysis. Keys are compared in lower case throughout, as clips and
 * view state may spell a role differently. An analysis takes its role keys before the job starts
 * and merges the result into the rows that exist when it ends.
 */
#include "Core/Store/Audio/AudioRolesStore.h"

#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <QStringList>

#include <cmath>

namespace oryn {

namespace {

const QStringList& builtInKeys()
{
    static const QStringList keys{QStringLiteral("dialogue"), QStringLiteral("music"), QStringLiteral("effects")};
    return keys;
}

// Called for built-in keys only, so the last colour is the one for "effects".
QColor builtInColor(const QString& key)
{
    if (key == QLatin1String("dialogue"))
        return QColor(10, 132, 255); // blue
    if (key == QLatin1String("music"))
        return QColor(191, 90, 242); // purple
    return QColor(255, 159, 10); // orange
}

/// A role of the user's keeps one colour from session to session: picked by its name
/// (FNV-1a, as Qt's string hash changes from run to run).
QColor customColor(const QString& key)
{
    static const QColor colors[] = {QColor(255, 69, 58),  QColor(48, 209, 88), QColor(100, 210, 255),
                                    QColor(255, 214, 10), QColor(255, 55, 95), QColor(102, 212, 207)};
    // Runs over UTF-16 units and wraps at 32 bits. Changing the number or order of the colours
    // above would recolour roles users already have.
    quint32 hash = 2166136261u;
    for (const QChar c : key) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return colors[hash % std::size(colors)];
}

// Disabled clips and types that are neither audio nor video do not count towards a role.
bool sounds(const Clip& clip)
{
    return !clip.disabled && (ClipKind::isAudio(clip.type) || ClipKind::isVideo(clip.type));
}

// Scans the whole set because QSet's own lookup is case-sensitive.
bool containsKey(const QSet<QString>& set, const QString& key)
{
    for (const QString& s : set)
        if (s.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Shows one decimal and a true minus sign in place of the hyphen: -16.04 becomes "−16.0 LUFS".
QString formatLUFS(double v)
{
    return QString::number(v, 'f', 1).replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" LUFS");
}

} // namespace

AudioRolesStore::AudioRolesStore(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_customRoles(CustomRoleStore::forDefaults(store.defaults()))
{
    // Editor changes are passed on as this object's own signal. The toggles rely on it and emit
    // nothing themselves.
    connect(&m_store.viewState(), &TimelineViewState::changed, this, &AudioRolesStore::changed);
    connect(&m_store, &EditorStore::timelineChanged, this, &AudioRolesStore::changed);
    connect(&m_store, &EditorStore::projectChanged, this, &AudioRolesStore::changed);
    connect(m_customRoles.get(), &CustomRoleStore::changed, this, &AudioRolesStore::changed);
}

AudioRolesStore::~AudioRolesStore() = default;

// Only a letter that opens the text or follows a space is raised: "voice over" becomes "Voice
// Over", and "2nd unit" becomes "2nd Unit" because the digit already opened the first word.
QString AudioRolesStore::displayName(const QString& key)
{
    QString name = key;
    bool start = true;
    for (QChar& c : name) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return name;
}

QList<AudioRoleRow> AudioRolesStore::roles() const
{
    QList<AudioRoleRow> rows;
    // The first row added for a key stays, so the order of the calls below sets precedence:
    // built-in, then custom, then carried by clips. A custom role named "music" therefore keeps
    // the built-in colour and is not marked custom.
    const auto add = [&](const QString& key, bool builtIn, bool custom) {
        for (const AudioRoleRow& r : rows)
            if (r.key == key)
                return;
        AudioRoleRow row;
        row.key = key;
        row.name = displayName(key);
        row.color = builtIn ? builtInColor(key) : customColor(key);
        row.isBuiltIn = builtIn;
        row.isCustom = custom;
        rows.append(row);
    };
    for (const QString& key : builtInKeys())
        add(key, true, false);
    for (const QString& key : m_customRoles->roles())
        add(key.toLower(), false, true);
    // The clips heard, those a compound clip (or any clip that nests a timeline)
    // plays counted where they are, as the mix hears them.
    QList<Clip> heard;
    if (const std::optional<Timeline> timeline = m_store.currentTimeline()) {
        const auto& project = m_store.project();
        NestedTimelines::forEachPlayedClip(*timeline,
                                           project ? project->compoundTimelines.value_or(QMap<QString, Timeline>{})
                                                   : QMap<QString, Timeline>{},
                                           [&](const Clip& clip, double) {
                                               if (sounds(clip))
                                                   heard.append(clip);
                                           });
    }
    // Clips with a blank role add no row. A role found only here is marked neither built-in nor
    // custom.
    for (const Clip& clip : std::as_const(heard))
        if (!clip.details().audio.role.trimmed().isEmpty())
            add(clip.details().audio.role.trimmed().toLower(), false, false);
    for (AudioRoleRow& row : rows) {
        row.isMuted = containsKey(m_store.viewState().audioRoleMuted(), row.key);
        row.isSoloed = containsKey(m_store.viewState().audioRoleSoloed(), row.key);
        // Roles that were silent or had no clips in the last analysis have no entry, so their
        // loudness stays unset.
        if (const auto it = m_measured.constFind(row.key); it != m_measured.constEnd())
            row.measuredLUFS = *it;
        for (const Clip& clip : std::as_const(heard))
            if (clip.details().audio.role.trimmed().toLower() == row.key)
                ++row.clipCount;
    }
    return rows;
}

void AudioRolesStore::setSelectedRole(std::optional<QString> key)
{
    if (m_selected == key)
        return;
    m_selected = std::move(key);
    Q_EMIT changed();
}

void AudioRolesStore::toggleMute(const QString& key)
{
    QSet<QString> muted = m_store.viewState().audioRoleMuted();
    if (containsKey(muted, key)) {
        // Every spelling has to go, since one left over would still read as muted. The loop walks
        // a copy because removing from the set being iterated would invalidate its iterators.
        for (const QString& s : QSet<QString>(muted))
            if (s.compare(key, Qt::CaseInsensitive) == 0)
                muted.remove(s);
    } else {
        muted.insert(key);
    }
    m_store.viewState().setAudioRoleMuted(muted);
}

void AudioRolesStore::toggleSolo(const QString& key)
{
    // The whole set is replaced either way, which is what keeps solo exclusive: soloing music
    // while dialogue is soloed leaves only music.
    const bool soloed = containsKey(m_store.viewState().audioRoleSoloed(), key);
    m_store.viewState().setAudioRoleSoloed(soloed ? QSet<QString>{} : QSet<QString>{key});
}

bool AudioRolesStore::addRole(const QString& name)
{
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return false;
    // Checks the full list, so a name that is built in or already carried by a clip heard on the
    // timeline is refused too.
    for (const AudioRoleRow& row : roles())
        if (row.key == key)
            return false;
    m_customRoles->add(key);
    m_status = QStringLiteral("Role added: ") + displayName(key);
    Q_EMIT changed();
    return true;
}

void AudioRolesStore::deleteRole(const QString& key)
{
    // Keys that are not the user's own leave here without a signal or a new status.
    if (!m_customRoles->roles().contains(key))
        return;
    m_customRoles->remove(key);
    // Mute and solo are stored apart from the role and would outlive it. toggleMute can only
    // unmute here, as it runs just when the key is muted. Clips are left alone, so a role they
    // still carry stays listed.
    if (containsKey(m_store.viewState().audioRoleSoloed(), key))
        m_store.viewState().setAudioRoleSoloed({});
    if (containsKey(m_store.viewState().audioRoleMuted(), key))
        toggleMute(key);
    if (m_selected == key)
        m_selected.reset();
    m_status = QStringLiteral("Role deleted: ") + displayName(key);
    Q_EMIT changed();
}

void AudioRolesStore::analyse(std::optional<AudioMixdownRequest> base)
{
    if (!base) {
        m_status = QStringLiteral("Open a timeline to analyse its roles.");
        Q_EMIT changed();
        return;
    }
    // The keys are collected before the job starts, as roles() reads editor state that belongs to
    // the main thread. The worker gets copies only.
    QStringList keys;
    for (const AudioRoleRow& row : roles())
        if (row.clipCount > 0)
            keys.append(row.key);
    m_isAnalysing = true;
    m_status = QStringLiteral("Measuring the loudness of each role…");
    Q_EMIT changed();
    m_job.start(
        [request = std::move(*base), keys](JobContext& job) -> std::expected<Measured, AudioMixdown::Error> {
            Measured measured;
            const auto cancel = job.cancelFlag();
            for (qsizetype i = 0; i < keys.size(); ++i) {
                // Each pass measures a single role. The first failure ends the job and discards
                // the roles already measured.
                auto m = AudioMixdown::measureRoles(request, QSet<QString>{keys[i]}, *cancel);
                if (!m)
                    return std::unexpected(m.error());
                // An entry without a value means the role was measured but counts as silent, at
                // -70 or below. A key with no entry at all was not measured. The report below
                // depends on this difference.
                measured.insert(keys[i],
                                m->integratedLUFS > -70 ? std::optional<double>(m->integratedLUFS) : std::nullopt);
                job.setProgress(float(i + 1) / float(keys.size()));
            }
            return measured;
        },
        [this](const std::expected<Measured, AudioMixdown::Error>& result) {
            m_isAnalysing = false;
            // Returning before m_measured is cleared keeps the earlier figures after a failed or
            // cancelled run. Cancelling also blanks the status.
            if (!result) {
                m_status = result.error().cancelled ? QString()
                                                    : QStringLiteral("Role analysis failed: ") + result.error().message;
                Q_EMIT changed();
                return;
            }
            m_measured.clear();
            QStringList parts;
            // Rows are read again so the report follows the current list, for example "Roles
            // analysed: Dialogue −16.2 LUFS, Music silent, Effects no clips".
            for (const AudioRoleRow& row : roles()) {
                const auto it = result->constFind(row.key);
                if (it == result->constEnd()) {
                    parts << row.name + QStringLiteral(" no clips");
                } else if (!*it) {
                    parts << row.name + QStringLiteral(" silent");
                } else {
                    m_measured.insert(row.key, **it);
                    parts << row.name + QLatin1Char(' ') + formatLUFS(**it);
                }
            }
            m_status = QStringLiteral("Roles analysed: ") + parts.join(QStringLiteral(", "));
            Q_EMIT changed();
        });
}

} // namespace oryn
