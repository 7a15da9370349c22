/*
 * Builds a clip's preview composition on a worker and publishes it on the main thread if no newer
 * request or reset came in between. The key stops repeated builds, while the generation number
 * rejects late results.
 */
#include "Media/ClipGradePreviewCache.h"

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Media/MediaWorkPool.h"

#include <QPointer>

namespace oryn {

ClipGradePreviewCache::ClipGradePreviewCache(QObject* parent)
    : QObject(parent)
{
}

Composition ClipGradePreviewCache::buildItem(const QString& filePath, const QList<Effect>& effects)
{
    if (const Effect* grade = firstEnabledGrade(effects))
        return ColorGradeProcessor::makeComposition(filePath, *grade);
    return Composition::forFile(filePath);
}

void ClipGradePreviewCache::rebuild(const QString& clipID, const QString& filePath, const QList<Effect>& effects,
                                    qint64 mutationCount)
{
    const QString key = clipID + QLatin1Char(':') + QString::number(mutationCount);
    if (key == m_lastKey)
        return;
    // Recorded when the build starts, not when it ends, so repeating a request during the build
    // does not queue a second one.
    m_lastKey = key;
    const quint64 generation = ++m_generation;
    QPointer<ClipGradePreviewCache> self(this);
    MainThreadDelivery::later(MediaWorkPool::run([filePath, effects] {
                                  return std::make_shared<const Composition>(buildItem(filePath, effects));
                              }),
                              [self, generation](std::shared_ptr<const Composition> item) {
                                  // The pointer is null once the cache is destroyed. If build 1
                                  // finishes after build 2 was requested, 1 differs from 2 and its
                                  // item is dropped.
                                  if (!self || generation != self->m_generation)
                                      return;
                                  self->m_playerItem = std::move(item);
                                  Q_EMIT self->changed();
                              });
}

void ClipGradePreviewCache::reset()
{
    ++m_generation;
    // Without this, asking for the same clip and count after a reset would return early and leave
    // no item.
    m_lastKey.clear();
    if (m_playerItem) {
        m_playerItem.reset();
        Q_EMIT changed();
    }
}

} // namespace oryn
