/*
 * Answers from a map of drawn pictures or queues a background draw; the finished picture enters
 * the map before the signal goes out, so a listener that asks again finds it.
 */
#include "Media/Browser/TitleTemplatePreviews.h"

#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/TitleTemplateLook.h"

namespace oryn {

TitleTemplatePreviews::TitleTemplatePreviews(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_draws(jobs)
{
}

TitleTemplatePreviews::~TitleTemplatePreviews() = default;

QImage TitleTemplatePreviews::preview(const ORYNBrowserTemplate& browserTemplate, QSize size)
{
    if (size.isEmpty())
        return {};
    const QString dragID = browserTemplate.dragID();
    // One key per template and pixel size, such as "<drag id>@320x180", so a resized tile gets its
    // own picture.
    const QString key = dragID + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
    if (const auto kept = m_kept.constFind(key); kept != m_kept.constEnd())
        return *kept;
    if (m_pending.contains(key))
        return {};
    m_pending.insert(key);
    m_draws.add(
        [browserTemplate, size](JobContext& context) {
            return context.isCancelled() ? QImage() : TitleTemplateLook::preview(browserTemplate, size);
        },
        [this, key, dragID](const QImage& image) {
            m_pending.remove(key);
            // At 256 pictures the whole map is emptied; a picture needed later is drawn again on
            // request.
            if (m_kept.size() >= kMaxKept)
                m_kept.clear();
            m_kept.insert(key, image);
            Q_EMIT ready(dragID);
        });
    return {};
}

} // namespace oryn
