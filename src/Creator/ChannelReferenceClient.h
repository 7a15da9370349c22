#pragma once

#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Creator/EditLikeThisVideoChoice.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Net/HttpRequest.h"
#include "Platform/Net/NetError.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

class QProcessEnvironment;

namespace oryn {

class HttpClient;
class LearningModuleStore;
class LocalCreatorStyleLibrary;

/// The client of the channel-reference service: resolves a pasted video or
/// channel address to a channel id, searches channels and fetches a channel's
/// style DNA, and turns a style DNA into the active creator style.
///
/// Requests are GETs to the base URL followed directly by the path. Query values
/// and the channel id are percent-encoded (the id as one path segment), every
/// request has a time limit and a reply-size cap, and redirects never leave the
/// service's origin. Only the latest request of each kind publishes: a reply to
/// an older one is dropped and its completion gets none.
///
/// Main thread only; completions run from the event loop.
class ChannelReferenceClient : public QObject {
    Q_OBJECT

public:
    /// One channel of a search reply; every key is required when reading.
    struct ChannelSearchResult {
        QString channelId;
        QString channelName;
        QString handle;
        QString thumbnailUrl;
        qint64 subscriberCount = 0;
        qint64 videoCount = 0;
        QString description;
        QString niche;

        const QString& id() const { return channelId; }
        /// 999, 1.5K, 1000.0K, 2.3M.
        QString formattedSubscribers() const;

        static constexpr auto fields()
        {
            using R = ChannelSearchResult;
            return std::tuple{field("channelId", &R::channelId),
                              field("channelName", &R::channelName),
                              field("handle", &R::handle),
                              field("thumbnailUrl", &R::thumbnailUrl),
                              field("subscriberCount", &R::subscriberCount),
                              field("videoCount", &R::videoCount),
                              field("description", &R::description),
                              field("niche", &R::niche)};
        }
        bool operator==(const ChannelSearchResult&) const = default;
    };

    /// What the client talks to; null members mean the shared instances.
    struct ChannelReferenceDependencies {
        HttpClient* http = nullptr;
        LocalCreatorStyleLibrary* library = nullptr;
        LearningModuleStore* learning = nullptr;
        /// Taken as it is (see chooseBaseURL for the shared client's).
        QString baseURL;
        int requestTimeoutMs = kRequestTimeoutMs;
        qint64 maxReplyBytes = kMaxReplyBytes;
    };

    static constexpr int kRequestTimeoutMs = 60'000;
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    /// A search asks for 10 hits; a reply with more than this many is refused.
    static constexpr qsizetype kMaxSearchHits = 50;

    explicit ChannelReferenceClient(ChannelReferenceDependencies dependencies, QObject* parent = nullptr);
    ~ChannelReferenceClient() override;

    /// The process-wide client, over the shared HTTP client, library and learning
    /// store, with the base URL chosen from the environment when first used.
    static ChannelReferenceClient& shared();

    /// `CHANNEL_REFERENCE_URL` when the environment has it and it is an https URL,
    /// or an http URL to a loopback host; otherwise `configured` (and a refused
    /// value is logged). The accepted text is kept unchanged, trailing slash and all.
    static QString chooseBaseURL(const QProcessEnvironment& environment, const QString& configured);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    const QList<ChannelSearchResult>& searchResults() const { return m_searchResults; }
    const std::optional<RemoteStyleDNA>& currentStyleDNA() const { return m_currentStyleDNA; }
    double analysisProgress() const { return m_analysisProgress; }
    const QString& baseURL() const { return m_baseURL; }

    using ResolveDone = std::function<void(std::optional<QString> channelId)>;
    using StyleDNADone = std::function<void(std::optional<RemoteStyleDNA> dna)>;
    using SearchDone = std::function<void()>;

    /// The channel id of a pasted address; none when the service has none, the
    /// request fails (lastError says why) or a newer resolve was started.
    /// `done` is not called once `context` is gone.
    void resolveURL(const QString& pastedAddress, QObject* context, ResolveDone done);
    /// Fetches and publishes the channel's style DNA; none on failure.
    void analyzeStyleDNA(const QString& channelId, QObject* context, StyleDNADone done);
    /// Fills searchResults; a query of white space only sends nothing.
    void searchChannels(const QString& query, QObject* context = nullptr, SearchDone done = {});
    /// Stores the DNA's profile in the library, merges its thresholds into the
    /// learning override and makes it the active profile. When the library is full
    /// the active profile stays as it is and lastError says so.
    void applyStyleDNA(const RemoteStyleDNA& dna);

    using EditLikeThisVideoDone = std::function<void(std::optional<EditLikeThisVideoResult>)>;
    /// The edit-like-this-video flow up to the production plan: resolves the
    /// pasted address (lastError "Could not resolve YouTube URL" when it gives no
    /// channel), fetches and applies the channel's style DNA, and hands back the
    /// DNA with the production choice it implies; none on failure. Building and
    /// starting the production from it is the AI director's.
    void editLikeThisVideo(const QString& urlString, QObject* context, EditLikeThisVideoDone done);

Q_SIGNALS:
    /// Any published field was set.
    void changed();
    void isLoadingChanged();
    void lastErrorChanged();
    void searchResultsChanged();
    void currentStyleDNAChanged();
    void analysisProgressChanged();

private:
    enum class RequestKind { resolve, styleDNA, search };
    using Reply = std::expected<HttpReply, NetError>;

    /// Sends a GET to `url`; `handle` runs only for the latest request of its kind.
    void send(RequestKind kind, const QUrl& url, std::function<void(const Reply&)> handle,
              std::function<void()> superseded);
    /// The base URL followed by `path`; invalid when no http(s) address results.
    QUrl address(const QString& path) const;

    void setLastError(std::optional<QString> error);
    void setProgress(double progress);
    void setSearchResults(QList<ChannelSearchResult> results);
    void refreshLoading();

    HttpClient& m_http;
    LocalCreatorStyleLibrary& m_library;
    LearningModuleStore& m_learning;
    QString m_baseURL;
    int m_timeoutMs;
    qint64 m_maxReplyBytes;

    bool m_isLoading = false;
    std::optional<QString> m_lastError;
    QList<ChannelSearchResult> m_searchResults;
    std::optional<RemoteStyleDNA> m_currentStyleDNA;
    double m_analysisProgress = 0;

    quint64 m_latest[3] = {0, 0, 0};
    bool m_inFlight[3] = {false, false, false};
};

Json toJson(const ChannelReferenceClient::ChannelSearchResult& hit);
JsonStatus fromJson(const Json& j, ChannelReferenceClient::ChannelSearchResult& out);

} // namespace oryn
