#pragma once

#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

namespace oryn {

struct ORYNBrowserTemplate;

/// The title templates' preview pictures for the browser's tiles, kept per
/// template and size. A picture not kept yet is drawn by a media job
/// (`TitleTemplateLook::preview`, through the render graph) and announced by
/// `ready` with the template's drag identifier; a request already running is
/// shared. Lives on the main thread; destroying it cancels its jobs without
/// waiting, and nothing is delivered after.
class TitleTemplatePreviews : public QObject {
    Q_OBJECT
public:
    explicit TitleTemplatePreviews(JobRegistry& jobs = JobRegistry::media(), QObject* parent = nullptr);
    ~TitleTemplatePreviews() override;

    /// The kept picture of the template at `size` (device pixels); when there is
    /// none yet, a null image, and the drawing starts.
    QImage preview(const ORYNBrowserTemplate& browserTemplate, QSize size);
    /// Some drawing has not been delivered yet.
    bool isLoading() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void ready(const QString& dragID);

private:
    static constexpr qsizetype kMaxKept = 256;

    JobSlot<QImage> m_draws;
    QSet<QString> m_pending;
    QHash<QString, QImage> m_kept;
};

} // namespace oryn
