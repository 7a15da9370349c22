#pragma once

#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/AILearningEvent.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace oryn {

/// The consent-gated log of learning events.
///
/// The newest `kMaxEvents` events stay in memory, oldest first. While the user has
/// agreed to AI learning, each appended event also goes to the events file as one
/// compact JSON object per line; in every other state it lives in memory only and
/// is never written later. The file only grows while the process runs: the first
/// use in the next process loads it and, when it holds more than `kMaxEvents`
/// readable events, rewrites it in one atomic step with just the newest ones.
/// Lines that do not read are skipped.
///
/// Threading: the in-memory list belongs to the thread that uses the log (the main
/// thread). File writes run in order on the logs' serial queue; `append` returns
/// before its line is written, and destroying the log does not wait: queued writes
/// still land, and the application's shutdown waits for them. Disk failures are
/// silent: they lose that line only and never touch the in-memory list.
class AILearningEventLog {
public:
    /// Finds the events file, creating its folder; none when there is nowhere to keep it.
    using Locator = std::function<std::optional<QString>()>;
    using ConsentReader = std::function<AILearningConsentState()>;

    AILearningEventLog(Locator locate, ConsentReader consent);
    ~AILearningEventLog();
    AILearningEventLog(const AILearningEventLog&) = delete;
    AILearningEventLog& operator=(const AILearningEventLog&) = delete;

    void append(const AILearningEvent& event);
    /// The newest `limit` events, oldest first; a negative limit gives none.
    QList<AILearningEvent> recent(qsizetype limit);
    qsizetype eventCount();
    /// Every event held, oldest first (what an export writes).
    QList<AILearningEvent> loadedEvents();

    /// Forgets every event: the in-memory list at once, the events file on the
    /// write queue after the writes already queued (so none of them brings an event
    /// back). Returns how many events were held. `done` runs on `context`'s thread
    /// with false when a file was there and could not be removed.
    qsizetype purge(QObject* context, std::function<void(bool removed)> done);

    /// Reads the events file on the log's queue instead of the calling thread, so
    /// opening the editor never waits for a long log. Until it lands the log holds
    /// only what was appended meanwhile (recent() does not read the file then); when
    /// it lands the file's events go before those, on the thread that called
    /// preload(), and every whenLoaded() callback runs. Nothing when already loaded
    /// or loading.
    void preload();
    bool isLoaded() const { return m_loaded; }
    /// Runs `done` on `context`'s thread once the events are loaded: at once when
    /// they are, else when preload() lands. Dropped when `context` goes first.
    void whenLoaded(QObject* context, std::function<void()> done);

    /// Blocks until every queued file write has run (tests and tools; never the GUI
    /// thread of a running application).
    void waitForWrites();

    /// The application's log: "learning/events.jsonl" in the application-support
    /// folder, gated by the stored consent.
    static AILearningEventLog& shared();
    /// The application's events file, with its folder created; none when that fails.
    static std::optional<QString> defaultFileLocation();

    static constexpr qsizetype kMaxEvents = 10'000;
    static constexpr const char* kFileName = "events.jsonl";

private:
    struct FileEvents;
    void loadIfNeeded();
    void takeLoaded(FileEvents loaded);
    static FileEvents readFile(const std::optional<QString>& path);
    void queueAppend(const AILearningEvent& event);
    void queueRewrite(QList<AILearningEvent> events);

    Locator m_locate;
    ConsentReader m_consent;
    QList<AILearningEvent> m_events;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_discardLoad = false;
    /// Receives the preloaded events on the thread that asked; made by preload().
    std::unique_ptr<QObject> m_receiver;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace oryn
