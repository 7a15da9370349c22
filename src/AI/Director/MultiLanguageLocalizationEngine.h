#pragma once

#include "AI/Director/LocalizationReport.h"
#include "AI/Director/LocalizationVariant.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct PerceptionGraph;

/// Plans the localised versions of a cut, one per selected language: captions timed
/// to the language's reading speed, text overlays for its script, the dubbed mix and
/// one delivery per platform, with warnings where a language will not fit. Nothing
/// is translated and no media is touched. Used on the main thread.
class MultiLanguageLocalizationEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<oryn::TargetLanguage> selectedLanguages READ selectedLanguages WRITE setSelectedLanguages NOTIFY
                   selectedLanguagesChanged)
    Q_PROPERTY(QList<oryn::LocalizationVariant> variants READ variants NOTIFY variantsChanged)
    Q_PROPERTY(std::optional<oryn::LocalizationReport> report READ report NOTIFY reportChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    explicit MultiLanguageLocalizationEngine(QObject* parent = nullptr);
    ~MultiLanguageLocalizationEngine() override;

    static MultiLanguageLocalizationEngine& shared();

    const QList<TargetLanguage>& selectedLanguages() const { return m_selectedLanguages; }
    void setSelectedLanguages(QList<TargetLanguage> languages);
    const QList<LocalizationVariant>& variants() const { return m_variants; }
    const std::optional<LocalizationReport>& report() const { return m_report; }
    bool isProcessing() const { return m_isProcessing; }
    /// The fraction of selected languages done, 0 to 1.
    double progress() const { return m_progress; }
    /// Empty when the last run succeeded.
    const QString& lastError() const { return m_lastError; }

    /// Plans a variant per selected language for the shots of `graph`. A frame rate
    /// below 1 (or not a number) counts as 1. A caption's source words are the words
    /// of `transcript` (timeline frames) that start in its shot; with no transcript
    /// they are estimated at 2.5 a second. A selected language without a usable
    /// reading speed or expansion stops the run before anything changes but the error.
    /// Takes `other`'s state (its results, error and settings) and announces what
    /// changed: an analysis run on a worker's copy of the engine is published here.
    void adoptStateOf(const MultiLanguageLocalizationEngine& other);
    void generateVariants(const PerceptionGraph& graph, double fps, const TargetLanguage& sourceLanguage,
                          const QStringList& targetPlatforms, const QList<TranscriptWord>& transcript = {});

    /// English as the hub passes it for the source.
    static TargetLanguage english();

Q_SIGNALS:
    void selectedLanguagesChanged();
    void variantsChanged();
    void reportChanged();
    void isProcessingChanged();
    void progressChanged();
    void lastErrorChanged();

private:
    void setLastError(const QString& error);
    void setIsProcessing(bool processing);
    void setProgress(double progress);

    QList<TargetLanguage> m_selectedLanguages;
    QList<LocalizationVariant> m_variants;
    std::optional<LocalizationReport> m_report;
    bool m_isProcessing = false;
    double m_progress = 0;
    QString m_lastError;
};

} // namespace oryn
