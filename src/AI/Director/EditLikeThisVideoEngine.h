#pragma once

#include "AI/Director/EditLikeThisVideoServices.h"
#include "AI/Director/StyleTransferRequest.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// Turns a reference video into a production plan in its channel's editing style:
/// resolves the address to a channel, fetches the channel's style DNA, adopts it as
/// the active creator style, derives the production style and platform, builds the
/// plan and installs it as the AI director's active plan, where it waits for the
/// user to start it. One run at a time; a call while one runs is ignored. Used on
/// the main thread; the service calls are asynchronous.
class EditLikeThisVideoEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<oryn::StyleTransferRequest> activeRequest READ activeRequest NOTIFY activeRequestChanged)
    Q_PROPERTY(QList<oryn::StyleTransferRequest> history READ history NOTIFY historyChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(QString progressMessage READ progressMessage NOTIFY progressMessageChanged)
    Q_PROPERTY(double progressPercent READ progressPercent NOTIFY progressPercentChanged)

public:
    explicit EditLikeThisVideoEngine(QObject* parent = nullptr);
    ~EditLikeThisVideoEngine() override;

    static EditLikeThisVideoEngine& shared();

    void setServices(EditLikeThisVideoServices services);
    /// Whether every outside call is bound.
    bool hasServices() const { return m_services.isComplete(); }

    const std::optional<StyleTransferRequest>& activeRequest() const { return m_activeRequest; }
    /// Every ended request, newest first.
    const QList<StyleTransferRequest>& history() const { return m_history; }
    bool isProcessing() const { return m_isProcessing; }
    const QString& progressMessage() const { return m_progressMessage; }
    /// 0 to 1.
    double progressPercent() const { return m_progressPercent; }

    void editLikeThisVideo(const QString& url, const QString& projectID);
    /// Ends the running run at its next step as cancelled; what it did so far stays.
    void cancel();

    /// "Viral Short", "Educational", …
    static QString styleLabel(ProductionStyle style);

Q_SIGNALS:
    void activeRequestChanged();
    void historyChanged();
    void isProcessingChanged();
    void progressMessageChanged();
    void progressPercentChanged();

private:
    void afterResolve(std::optional<QString> channelId);
    void afterStyleDNA(std::optional<RemoteStyleDNA> dna);
    bool stopIfCancelled();
    void fail(const QString& error, const QString& message);
    void end();
    void publish();
    void setProgress(double percent);
    void setMessage(const QString& message);
    void setStatus(StyleTransferStatus status);

    EditLikeThisVideoServices m_services;
    StyleTransferRequest m_request;
    std::optional<StyleTransferRequest> m_activeRequest;
    QList<StyleTransferRequest> m_history;
    bool m_isProcessing = false;
    bool m_cancelRequested = false;
    QString m_progressMessage;
    double m_progressPercent = 0;
};

} // namespace oryn
