#pragma once

#include "Core/Models/Review/ReviewComment.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// A stand-in of the review service on a loopback server (the protocol is
/// described with ReviewClient). Comments live in memory per project; every
/// change counts the project's version up and gives the comment a new revision.
/// A change whose "Idempotency-Key" was seen before is answered with the
/// comment as it is, and not applied again.
class ReviewServiceStandin : public QObject {
    Q_OBJECT
public:
    struct Options {
        /// Decides on the "Authorization" header; every request passes when unset.
        std::function<bool(const QByteArray& authorization)> authorize;
        /// Looked at first for every request: a response here is sent instead.
        std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)> intercept;
    };

    ReviewServiceStandin(LoopbackHttpServer& server, Options options, QObject* parent = nullptr);
    ~ReviewServiceStandin() override;

    void setIntercept(std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)> intercept);

    /// The project's comments, in the order they were made.
    QList<ReviewComment> comments(const QString& projectID) const;
    qint64 version(const QString& projectID) const;
    /// True when the change with this idempotency key was applied.
    bool appliedChange(const QString& projectID, const QString& key) const;

private:
    struct Project {
        qint64 version = 0;
        QList<ReviewComment> comments;
        QHash<QString, qint64> changedAt;
        QHash<QString, qint64> deletedAt;
        QSet<QString> appliedKeys;
    };

    LoopbackResponse handle(const LoopbackRequest& request, const QByteArray& route);
    LoopbackResponse changes(Project& project, const LoopbackRequest& request);
    LoopbackResponse create(Project& project, const LoopbackRequest& request);
    LoopbackResponse reply(Project& project, const LoopbackRequest& request, const QString& commentID);
    LoopbackResponse patch(Project& project, const LoopbackRequest& request, const QString& commentID);
    LoopbackResponse remove(Project& project, const LoopbackRequest& request, const QString& commentID);

    Options m_options;
    QHash<QString, Project> m_projects;
};

} // namespace oryn
