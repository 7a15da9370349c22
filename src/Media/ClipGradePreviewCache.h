#pragma once

#include "Core/Models/Effect.h"
#include "Platform/Media/Composition.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

/// The selected clip's file as a playable composition with its grade applied, for
/// the viewer to show when the timeline player has nothing.
///
/// One build per key ("<clip id>:<mutation count>"). Builds run on the media pool;
/// a generation counter drops the result of any build that a newer request (or a
/// reset) has overtaken, so an older build never replaces a newer item.
/// Lives on the main thread.
class ClipGradePreviewCache : public QObject {
    Q_OBJECT
public:
    explicit ClipGradePreviewCache(QObject* parent = nullptr);

    /// The item of the last accepted build, or null.
    std::shared_ptr<const Composition> playerItem() const { return m_playerItem; }
    QString lastKey() const { return m_lastKey; }

    void rebuild(const QString& clipID, const QString& filePath, const QList<Effect>& effects, qint64 mutationCount);
    /// Clears the item and the key; pending builds publish nothing.
    void reset();

    /// A composition of the file, graded by the stack's first enabled "color_grade" effect.
    static Composition buildItem(const QString& filePath, const QList<Effect>& effects);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<const Composition> m_playerItem;
    QString m_lastKey;
    quint64 m_generation = 0;
};

} // namespace oryn
