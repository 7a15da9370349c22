#pragma once

#include "Core/Engine/Audio/BuiltinSoundRecipe.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class Scheduler;
class SoundPreviewPlayer;

/// What the built-in library stores share: making an entry's sound file into the
/// cache as a job, and previewing it through the sound output, one at a time.
/// GUI thread.
class LibrarySoundMaker : public QObject {
    Q_OBJECT
public:
    LibrarySoundMaker(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent = nullptr);
    ~LibrarySoundMaker() override;

    /// Plays the recipe's sound; `failed` (with the reason) when it cannot.
    void preview(const BuiltinSoundRecipe& recipe, std::function<void(const QString& reason)> failed);
    /// Plays the file `makeFile` makes (on a worker); `failed` when it cannot.
    void previewFile(std::function<std::expected<QString, QString>()> makeFile,
                     std::function<void(const QString& reason)> failed);
    void stop();
    double progress() const;
    const QString& cacheFolder() const { return m_cacheFolder; }
    /// Makes the recipe's file, then `ready(path)` or `failed(reason)`.
    void make(const BuiltinSoundRecipe& recipe, std::function<void(const QString& path)> ready,
              std::function<void(const QString& reason)> failed);
    /// Runs `makeFile` on a worker, then `ready(path)` or `failed(reason)`.
    void makeFile(std::function<std::expected<QString, QString>()> makeFile,
                  std::function<void(const QString& path)> ready, std::function<void(const QString& reason)> failed);

Q_SIGNALS:
    void changed();
    /// The preview played to its end.
    void finished();

private:
    QString m_cacheFolder;
    SoundPreviewPlayer* m_player;
    JobSlot<std::expected<QList<float>, QString>> m_previewJob;
    JobSlot<std::expected<QString, QString>> m_fileJob;
};

} // namespace oryn
