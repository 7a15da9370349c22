/*
 * Makes sound files on jobs and either plays the result or hands back its path. preview and make
 * wrap a recipe as a file-making function and reuse previewFile and makeFile. Errors travel from
 * the worker as the unexpected side of std::expected and end in the caller's failed callback.
 * Previews and file making use separate job slots, so stop() leaves files being made alone.
 */
#include "Core/Store/Audio/LibrarySoundMaker.h"

#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Store/Audio/SoundPreviewPlayer.h"
#include "Platform/Media/AudioPcmReader.h"

namespace oryn {

// The player is a child object, deleted by the QObject base after the members, so both job slots
// are gone before it is.
LibrarySoundMaker::LibrarySoundMaker(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_cacheFolder(std::move(cacheFolder))
    , m_player(new SoundPreviewPlayer(clock, this))
    , m_previewJob(jobs)
    , m_fileJob(jobs)
{
    connect(m_player, &SoundPreviewPlayer::changed, this, &LibrarySoundMaker::changed);
    connect(m_player, &SoundPreviewPlayer::finished, this, &LibrarySoundMaker::finished);
}

LibrarySoundMaker::~LibrarySoundMaker() = default;

void LibrarySoundMaker::preview(const BuiltinSoundRecipe& recipe, std::function<void(const QString& reason)> failed)
{
    // Copied so that the function run on the worker does not reach into this object.
    const QString folder = m_cacheFolder;
    previewFile([recipe, folder] { return BuiltinSoundGenerator::fileFor(recipe, folder); }, std::move(failed));
}

void LibrarySoundMaker::previewFile(std::function<std::expected<QString, QString>()> makeFile,
                                    std::function<void(const QString& reason)> failed)
{
    // Silences the previous preview at once instead of letting it play on while the new one is
    // prepared.
    m_player->stop();
    m_previewJob.start(
        [makeFile = std::move(makeFile)](JobContext&) -> std::expected<QList<float>, QString> {
            const auto path = makeFile();
            if (!path)
                return std::unexpected(path.error());
            auto samples = readMonoFloat(*path, SoundPreviewPlayer::kSampleRate);
            // A failed read gets this fixed text, while a failure to make the file passes on its
            // own reason.
            if (!samples)
                return std::unexpected(QStringLiteral("The preview could not be read."));
            return *samples;
        },
        [this, failed = std::move(failed)](std::expected<QList<float>, QString> samples) {
            // The callbacks are called unchecked, so callers must pass real ones: invoking an
            // empty std::function throws.
            if (!samples) {
                failed(samples.error());
            } else if (!m_player->play(std::move(*samples))) {
                failed(m_player->problem());
            }
        });
}

void LibrarySoundMaker::stop()
{
    // Stopping the player alone is not enough: a preview still being prepared would start to play
    // later.
    m_previewJob.cancel();
    m_player->stop();
}

double LibrarySoundMaker::progress() const
{
    return m_player->progress();
}

void LibrarySoundMaker::make(const BuiltinSoundRecipe& recipe, std::function<void(const QString& path)> ready,
                             std::function<void(const QString& reason)> failed)
{
    const QString folder = m_cacheFolder;
    makeFile([recipe, folder] { return BuiltinSoundGenerator::fileFor(recipe, folder); }, std::move(ready),
             std::move(failed));
}

void LibrarySoundMaker::makeFile(std::function<std::expected<QString, QString>()> makeFile,
                                 std::function<void(const QString& path)> ready,
                                 std::function<void(const QString& reason)> failed)
{
    m_fileJob.add([makeFile = std::move(makeFile)](JobContext&) { return makeFile(); },
                  [ready = std::move(ready), failed = std::move(failed)](std::expected<QString, QString> path) {
                      if (path)
                          ready(*path);
                      else
                          failed(path.error());
                  });
}

} // namespace oryn
