#include "Core/Store/Macros/MacroRecorderStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <limits>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcMacros, "oryn.macros")

struct BuiltIn {
    const char* name;
    const char* description;
    const char* category;
    std::initializer_list<const char*> steps;
};

Macro builtIn(const BuiltIn& row, const QDateTime& now)
{
    Macro macro;
    macro.id = newUuidString();
    macro.name = QString::fromLatin1(row.name);
    macro.description = QString::fromLatin1(row.description);
    macro.category = QString::fromLatin1(row.category);
    macro.createdDate = now;
    for (const char* text : row.steps) {
        MacroStep step;
        step.id = newUuidString();
        step.actionName = QString::fromLatin1(text);
        step.description = step.actionName;
        macro.steps.append(step);
    }
    return macro;
}

QString stepsText(qsizetype count)
{
    return CountText::of(count, u"step");
}

} // namespace

QList<Macro> MacroRecorderStore::builtIns()
{
    static const BuiltIn kRows[] = {
        {"Normalize + Export", "Normalize audio then start export", "Audio", {"normalizeAudio", "openExport"}},
        {"Color + BRoll", "Auto-color grade then insert B-roll suggestions", "AI", {"autoColorAll", "suggestBRoll"}},
        {"Remove Silences + Captions", "Remove pauses then auto-caption", "AI", {"removeSilences", "autoCaption"}},
        {"Stabilize + Denoise", "Stabilize then apply video denoise", "Video", {"stabilize", "videoDenoise"}},
        {"Export Multi-Platform",
         "Export 16:9, 9:16, and 1:1 versions",
         "Export",
         {"export169", "export916", "export11"}},
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Macro> macros;
    for (const BuiltIn& row : kRows)
        macros.append(builtIn(row, now));
    return macros;
}

MacroRecorderStore::MacroRecorderStore(UserDefaults& defaults, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_saved(std::make_unique<PersistedList<Macro>>(defaults, PersistedKeys::macros(), lcMacros()))
{
    m_macros = m_saved->items();
    QSet<QString> names;
    for (const Macro& macro : std::as_const(m_macros))
        names.insert(macro.name);
    QList<Macro> missing;
    for (Macro& macro : builtIns()) {
        if (!names.contains(macro.name))
            missing.append(std::move(macro));
    }
    m_macros = missing + m_macros;
}

MacroRecorderStore::~MacroRecorderStore()
{
    m_scheduler.cancel(m_stepTask);
}

QList<Macro> MacroRecorderStore::filteredMacros() const
{
    if (m_searchText.isEmpty())
        return m_macros;
    QList<Macro> found;
    for (const Macro& macro : m_macros) {
        if (macro.name.contains(m_searchText, Qt::CaseInsensitive))
            found.append(macro);
    }
    return found;
}

void MacroRecorderStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void MacroRecorderStore::setRecordingName(const QString& name)
{
    if (name == m_recordingName)
        return;
    m_recordingName = name;
    Q_EMIT changed();
}

void MacroRecorderStore::startRecording()
{
    m_isRecording = true;
    m_recordedSteps.clear();
    m_recordingName = QStringLiteral("Macro ") + QString::number(m_macros.size() + 1);
    m_lastStepAt = m_scheduler.now();
    Q_EMIT changed();
}

void MacroRecorderStore::recordStep(const QString& actionName, const QString& description)
{
    if (!m_isRecording)
        return;
    const qint64 now = m_scheduler.now();
    MacroStep step;
    step.id = newUuidString();
    step.actionName = actionName;
    step.description = description;
    step.delayBeforeMs = std::clamp<qint64>(now - m_lastStepAt, 0, kMaxRecordedDelayMs);
    m_lastStepAt = now;
    m_recordedSteps.append(step);
    Q_EMIT changed();
}

bool MacroRecorderStore::stopRecording(bool save)
{
    m_isRecording = false;
    bool added = false;
    if (save && !m_recordedSteps.isEmpty()) {
        Macro macro;
        macro.id = newUuidString();
        macro.name = m_recordingName;
        macro.description = stepsText(m_recordedSteps.size());
        macro.steps = m_recordedSteps;
        macro.category = QStringLiteral("Custom");
        macro.createdDate = QDateTime::currentDateTimeUtc();
        m_macros.append(macro);
        added = true;
        this->save();
    }
    m_recordedSteps.clear();
    Q_EMIT changed();
    return added;
}

void MacroRecorderStore::deleteMacro(const QString& id)
{
    if (m_macros.removeIf([&](const Macro& m) { return m.id == id; }) == 0)
        return;
    save();
    Q_EMIT changed();
}

void MacroRecorderStore::save()
{
    if (m_saved->set(m_macros))
        return;
    m_status = QStringLiteral("The macros could not be saved.");
}

bool MacroRecorderStore::playMacro(const QString& id, StepRunner run)
{
    if (m_isPlaying) {
        m_status = QStringLiteral("A macro is already playing.");
        Q_EMIT changed();
        return false;
    }
    const auto it = std::find_if(m_macros.cbegin(), m_macros.cend(), [&](const Macro& m) { return m.id == id; });
    if (it == m_macros.cend())
        return false;
    m_selectedMacroID = id;
    m_playing = it->steps;
    m_nextStep = 0;
    m_runner = std::move(run);
    m_isPlaying = true;
    m_progress = 0;
    m_status.clear();
    Q_EMIT changed();
    scheduleStep();
    return true;
}

void MacroRecorderStore::scheduleStep()
{
    if (m_nextStep >= m_playing.size()) {
        // Counted only when the macro is still in the list.
        for (Macro& macro : m_macros) {
            if (macro.id != m_selectedMacroID)
                continue;
            if (macro.useCount < std::numeric_limits<qint64>::max())
                macro.useCount += 1;
            macro.lastUsedDate = QDateTime::currentDateTimeUtc();
            save();
            break;
        }
        finishPlayback(m_status);
        return;
    }
    const qint64 delay = std::clamp(m_playing.at(m_nextStep).delayBeforeMs, kMinStepDelayMs, MacroStep::kMaxDelayMs);
    m_stepTask = scheduleFor(m_scheduler, delay, this, [this] {
        m_stepTask = 0;
        const qsizetype index = m_nextStep;
        // A copy: the step may stop the playback, which lets go of the steps.
        const MacroStep step = m_playing.at(index);
        const StepRunner runner = m_runner;
        const auto ran =
            runner ? runner(step) : std::expected<void, QString>(std::unexpected(QStringLiteral("nothing runs it")));
        if (!m_isPlaying)
            return; // stopped from inside the step
        if (!ran) {
            finishPlayback(QStringLiteral("Step %1 could not run: %2").arg(index + 1).arg(ran.error()));
            return;
        }
        m_nextStep = index + 1;
        m_progress = double(m_nextStep) / double(m_playing.size());
        Q_EMIT changed();
        scheduleStep();
    });
}

void MacroRecorderStore::stopPlayback()
{
    if (!m_isPlaying)
        return;
    m_scheduler.cancel(m_stepTask);
    m_stepTask = 0;
    finishPlayback({});
}

void MacroRecorderStore::finishPlayback(const QString& status)
{
    m_isPlaying = false;
    m_playing.clear();
    m_runner = {};
    m_status = status;
    Q_EMIT changed();
}

} // namespace oryn
