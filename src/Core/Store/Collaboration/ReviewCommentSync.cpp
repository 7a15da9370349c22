/*
 * Exchanges comment changes with the review service in rounds that run through callbacks.
 * `syncNow()` opens a round, `pushNext()` sends the head of the store's queue and calls itself
 * from each answer until the queue is empty, then `fetch()` takes in remote changes and
 * `finishRound()` closes. `m_busy` stays set across all these callbacks, so rounds never overlap;
 * a request made meanwhile only sets `m_again`.
 */
#include "Core/Store/Collaboration/ReviewCommentSync.h"

#include "Core/Services/BackendEnvironment.h"
#include "Core/Services/Review/ReviewClient.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Collaboration/ReviewCommentStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

ReviewCommentSync::ReviewCommentSync(ReviewCommentStore& store, HttpClient& http, Scheduler& scheduler,
                                     AccessTokenSource tokens, std::function<QUrl()> baseURL, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_caller(std::make_unique<ServiceCaller>(http, scheduler, std::move(tokens)))
    , m_client(std::make_unique<ReviewClient>(*m_caller, std::move(baseURL)))
{
    // A change queued while stopped stays in the store's pending list and goes out with the first
    // round after `start()`.
    connect(&m_store, &ReviewCommentStore::changeQueued, this, [this] {
        if (m_running)
            syncNow();
    });
}

ReviewCommentSync::~ReviewCommentSync()
{
    m_scheduler.cancel(m_pollTask);
    // The client goes first: its requests end without calling back into a
    // half-destroyed sync.
    m_client.reset();
}

ReviewCommentSync& ReviewCommentSync::attach(ReviewCommentStore& store)
{
    // The sync is created below as a child of the store, so a second call finds it here instead of
    // starting a rival one on the same queue.
    if (auto* existing = store.findChild<ReviewCommentSync*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    AccessTokenSource tokens = [](bool force, std::function<void(std::optional<QString>)> done) {
        AccountStore& account = AccountStore::shared();
        if (!account.isAuthenticated())
            return done(std::nullopt);
        account.refreshAccessTokenIfNeeded(force, std::move(done));
    };
    auto baseURL = [] {
        return BackendEnvironment::baseURL(UserDefaults::shared(), QString::fromLatin1(kBaseURLKey),
                                           QString::fromLatin1(kDefaultBaseURL));
    };
    auto* sync = new ReviewCommentSync(store, HttpClient::shared(), Scheduler::shared(), std::move(tokens),
                                       std::move(baseURL), &store);
    sync->start();
    return *sync;
}

void ReviewCommentSync::setTimeoutMs(int timeoutMs)
{
    m_client->setTimeoutMs(timeoutMs);
}

void ReviewCommentSync::start()
{
    m_running = true;
    syncNow();
}

// Ends the polling but not a round in progress: that one still sends and fetches to its end, after
// which `m_running` keeps another from being scheduled.
void ReviewCommentSync::stop()
{
    m_running = false;
    m_scheduler.cancel(m_pollTask);
    m_pollTask = 0;
}

void ReviewCommentSync::syncNow()
{
    if (m_store.projectID().isEmpty())
        return;
    // However many requests come in during a round, they collapse into one further round.
    if (m_busy) {
        m_again = true;
        return;
    }
    m_busy = true;
    m_again = false;
    m_scheduler.cancel(m_pollTask);
    m_pollTask = 0;
    pushNext();
}

void ReviewCommentSync::pushNext()
{
    if (m_store.pending().isEmpty())
        return fetch();
    // Copied, because the answer arrives after this function has returned and the store's list may
    // have changed by then.
    const ReviewCommentChange change = m_store.pending().constFirst();
    m_client->push(m_store.projectID(), change, [this, change](const ReviewPushOutcome& outcome) {
        using Status = ReviewPushOutcome::Status;
        switch (outcome.status) {
        case Status::applied: m_store.acknowledge(change.id, outcome.comment); break;
        case Status::conflict:
        case Status::gone: m_store.refuse(change.id, outcome.comment, outcome.message); break;
        case Status::failed: {
            const qsizetype waiting = m_store.pending().size();
            QString reason = outcome.message;
            if (!reason.endsWith(u'.'))
                reason += u'.';
            // Returning here skips the fetch and leaves the failed change at the head of the
            // queue, so the next round retries it first and the order holds.
            return finishRound(
                QStringLiteral("%1 %2 %3 waiting to be sent.")
                    .arg(reason, CountText::of(waiting, u"change"), CountText::verb(waiting, u"is", u"are")));
        }
        }
        pushNext();
    });
}

void ReviewCommentSync::fetch()
{
    m_client->fetchChanges(m_store.projectID(), m_store.syncedVersion(), [this](ReviewClient::ChangesResult page) {
        if (!page)
            return finishRound(page.error());
        m_store.applyRemote(*page);
        finishRound({});
    });
}

void ReviewCommentSync::finishRound(const QString& status)
{
    m_store.setSyncStatus(status);
    // Must be cleared before `syncNow()` below, which would otherwise only set `m_again` again and
    // start nothing. When a round follows directly, `roundFinished` waits for the last one.
    m_busy = false;
    if (m_again && m_running) {
        m_again = false;
        syncNow();
        return;
    }
    schedulePoll();
    Q_EMIT roundFinished();
}

void ReviewCommentSync::schedulePoll()
{
    m_scheduler.cancel(m_pollTask);
    m_pollTask = 0;
    if (!m_running)
        return;
    // The interval counts from the end of a round, so a slow round delays the next poll rather
    // than colliding with it.
    m_pollTask = scheduleFor(m_scheduler, kPollIntervalMs, this, [this] {
        m_pollTask = 0;
        syncNow();
    });
}

} // namespace oryn
