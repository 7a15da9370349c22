#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace oryn {

class ModelGraduationRegistry;
class TrainingPairExporter;

enum class HindiHinglishInputKind {
    briefInput,
    hookRequest,
    captionRequest,
    voiceoverRequest,
    clientFeedback,
    knowledgeNote
};

template <>
struct EnumTraits<HindiHinglishInputKind> {
    using K = HindiHinglishInputKind;
    static constexpr std::array<EnumCase<K>, 6> cases{{
        {K::briefInput, "briefInput"},
        {K::hookRequest, "hookRequest"},
        {K::captionRequest, "captionRequest"},
        {K::voiceoverRequest, "voiceoverRequest"},
        {K::clientFeedback, "clientFeedback"},
        {K::knowledgeNote, "knowledgeNote"},
    }};
};

enum class HindiHinglishLanguageMode { hindiOnly, hinglish, englishOnly, autoDetect };

template <>
struct EnumTraits<HindiHinglishLanguageMode> {
    using M = HindiHinglishLanguageMode;
    static constexpr std::array<EnumCase<M>, 4> cases{{
        {M::hindiOnly, "hindiOnly"},
        {M::hinglish, "hinglish"},
        {M::englishOnly, "englishOnly"},
        {M::autoDetect, "autoDetect"},
    }};
};

struct HindiHinglishRequest {
    HindiHinglishInputKind inputKind = HindiHinglishInputKind::hookRequest;
    QString rawText;
    HindiHinglishLanguageMode languageMode = HindiHinglishLanguageMode::autoDetect;
    QStringList contextTags;

    static constexpr auto fields()
    {
        using R = HindiHinglishRequest;
        return std::tuple{field("inputKind", &R::inputKind), field("rawText", &R::rawText),
                          field("languageMode", &R::languageMode), field("contextTags", &R::contextTags)};
    }
};

struct HindiHinglishResponse {
    QString text;
    double confidence = 0;
    HindiHinglishLanguageMode detectedLanguageMode = HindiHinglishLanguageMode::englishOnly;
    QString modelVersion;
    bool isTemplateMode = true;
    QString generatedAt;

    bool operator==(const HindiHinglishResponse&) const = default;

    static constexpr auto fields()
    {
        using R = HindiHinglishResponse;
        return std::tuple{field("text", &R::text),
                          field("confidence", &R::confidence),
                          field("detectedLanguageMode", &R::detectedLanguageMode),
                          field("modelVersion", &R::modelVersion),
                          field("isTemplateMode", &R::isTemplateMode),
                          field("generatedAt", &R::generatedAt)};
    }
};

Json toJson(const HindiHinglishRequest& request);
JsonStatus fromJson(const Json& j, HindiHinglishRequest& out);
Json toJson(const HindiHinglishResponse& response);
JsonStatus fromJson(const Json& j, HindiHinglishResponse& out);

/// Answers short creator requests in Hindi (Devanagari), Hinglish or English from
/// built-in templates, and logs each answer as a training pair of the feature
/// "hook-generator-hi". Text is cut by grapheme cluster, so a conjunct or an emoji
/// is never split. An answer is in template mode unless the feature's contract has
/// moved past shadow and holds an in-house model: the text is always the
/// template's, so without a model it never claims otherwise.
namespace HindiHinglishAIEngine {

HindiHinglishResponse process(const HindiHinglishRequest& request, const ModelGraduationRegistry& registry,
                              TrainingPairExporter& pairs, const QDateTime& now = QDateTime::currentDateTimeUtc());
HindiHinglishLanguageMode detectLanguage(const HindiHinglishRequest& request);
QString templateResponse(const HindiHinglishRequest& request, HindiHinglishLanguageMode detected);
/// FNV-1a of kind|requested mode|grapheme count, lower-case hexadecimal.
QString inputSignature(const HindiHinglishRequest& request);
/// The first `count` grapheme clusters of `text`.
QString firstGraphemes(const QString& text, qsizetype count);
qsizetype graphemeCount(const QString& text);

} // namespace HindiHinglishAIEngine

} // namespace oryn
