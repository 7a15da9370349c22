#pragma once

#include "Core/Services/ServiceCaller.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace oryn {

class ReviewClient;
class ReviewCommentStore;
class Scheduler;

/// Keeps a ReviewCommentStore and the review service in step: a round sends the
/// queued changes one at a time in the order they were made (a 412 becomes a
/// conflict of the store, a transport failure ends the round and keeps the rest
/// queued), then takes in what changed on the service since the store's version.
/// A round runs when a change is queued and every 10 s; one at a time.
class ReviewCommentSync : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPollIntervalMs = 10'000;
    static constexpr const char* kBaseURLKey = "oryn.review.baseURL.v1";
    static constexpr const char* kDefaultBaseURL = "http://127.0.0.1:3402";

    /// Works on `store`, which must outlive it; made its child by `attach()`.
    ReviewCommentSync(ReviewCommentStore& store, HttpClient& http, Scheduler& scheduler, AccessTokenSource tokens,
                      std::function<QUrl()> baseURL, QObject* parent = nullptr);
    ~ReviewCommentSync() override;

    /// The sync of the product for `store`, held by it: the shared HTTP client and
    /// scheduler, the signed-in account's token, `kBaseURLKey` of the user defaults
    /// (loopback by default). Started on first use.
    static ReviewCommentSync& attach(ReviewCommentStore& store);

    /// Sends and fetches now, then every 10 s.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    /// Runs a round now (or right after the one that is running).
    void syncNow();
    bool isBusy() const { return m_busy; }

    void setTimeoutMs(int timeoutMs);
    ServiceCaller& caller() const { return *m_caller; }

Q_SIGNALS:
    /// A round ended, well or not (the store's syncStatus() says which).
    void roundFinished();

private:
    void pushNext();
    void fetch();
    void finishRound(const QString& status);
    void schedulePoll();

    ReviewCommentStore& m_store;
    Scheduler& m_scheduler;
    std::unique_ptr<ServiceCaller> m_caller;
    std::unique_ptr<ReviewClient> m_client;
    bool m_running = false;
    bool m_busy = false;
    bool m_again = false;
    quint64 m_pollTask = 0;
};

} // namespace oryn
