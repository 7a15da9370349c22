/*
 * Picks a language for the request, fills in a built-in template and logs the pair for training.
 * `process` ties the steps together: it reads the feature's contract from the registry, detects
 * the language, builds the text, appends the training pair and then labels the response. The
 * contract affects only the labels, never the text. Cutting and counting text both rest on
 * `clusterEnds`, which corrects Qt's grapheme boundaries. Nothing is kept between calls here; the
 * registry and the exporter belong to the caller.
 */
#include "AI/Studio/HindiHinglishAIEngine.h"

#include "AI/Learning/ModelGraduationRegistry.h"
#include "AI/Provider/TrainingPairExporter.h"
#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/RecordJson.h"

#include <QTextBoundaryFinder>

namespace oryn {

Json toJson(const HindiHinglishRequest& request)
{
    return RecordJson::write(request);
}

JsonStatus fromJson(const Json& j, HindiHinglishRequest& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const HindiHinglishResponse& response)
{
    return RecordJson::write(response);
}

JsonStatus fromJson(const Json& j, HindiHinglishResponse& out)
{
    return RecordJson::read(j, out);
}

namespace HindiHinglishAIEngine {

namespace {

using Mode = HindiHinglishLanguageMode;
using Kind = HindiHinglishInputKind;

// Fixed labels rather than measured scores; `process` picks one by whether the answer counts as
// the template's or the model's.
constexpr double kTemplateConfidence = 0.72;
constexpr double kModelConfidence = 0.91;

QString genericText(const QString& raw)
{
    // At most 50 clusters of the input are quoted; an empty input leaves the bare prefix.
    return QStringLiteral("Content generated for: ") + firstGraphemes(raw, 50);
}

} // namespace

namespace {

char32_t codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    // Only a complete pair is combined. A lone surrogate comes back as its own value, so malformed
    // text is never read past its end.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

char32_t codePointBefore(const QString& text, qsizetype i)
{
    // Needs `i` of at least 1, as it reads the unit just before that offset.
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    return c.unicode();
}

bool isRegionalIndicator(char32_t u)
{
    return u >= 0x1F1E6 && u <= 0x1F1FF;
}

/// Whether the finder's boundary at `at` also holds by the rules it misses for
/// characters outside the Basic Multilingual Plane: no break inside a surrogate
/// pair, before a mark, modifier, variation selector, tag or joiner, after a
/// zero-width joiner, or between the two halves of a flag.
bool keepsBoundary(const QString& text, qsizetype at)
{
    // The start and end of the text always count as boundaries. Returning here also keeps the
    // reads on both sides of `at` within the string.
    if (at <= 0 || at >= text.size())
        return true;
    if (text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        return false;
    const char32_t next = codePointAt(text, at);
    const char32_t previous = codePointBefore(text, at);
    const auto category = QChar::category(next);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing)
        return false;
    // In order: the zero-width joiner, the variation selectors, the skin tone modifiers and the
    // tag characters. Each extends the character before it, so a thumbs-up followed by U+1F3FD
    // stays one cluster.
    if (next == 0x200D || (next >= 0xFE00 && next <= 0xFE0F) || (next >= 0x1F3FB && next <= 0x1F3FF)
        || (next >= 0xE0020 && next <= 0xE007F))
        return false;
    if (previous == 0x200D)
        return false;
    if (isRegionalIndicator(previous) && isRegionalIndicator(next)) {
        qsizetype count = 0;
        // Counts the unbroken run of flag halves before `at`, stepping by 2 because each takes two
        // UTF-16 units. For two flags in a row (8 units), offset 2 has one half before it, which
        // is odd, so there is no break; offset 4 has two, so the second flag starts there.
        for (qsizetype i = at; i >= 2 && isRegionalIndicator(codePointBefore(text, i)); i -= 2)
            ++count;
        return count % 2 == 0;
    }
    return true;
}

/// The ends of the grapheme clusters of `text`, in order (the last is its size).
QList<qsizetype> clusterEnds(const QString& text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder returns -1 past the last boundary, which ends the loop; an empty text gives an
    // empty list. Boundaries are only dropped here, never added.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (keepsBoundary(text, at))
            ends.append(at);
    return ends;
}

} // namespace

qsizetype graphemeCount(const QString& text)
{
    // Counts what a reader sees, not UTF-16 units: a flag counts as 1 although its `size()` is 4.
    return clusterEnds(text).size();
}

QString firstGraphemes(const QString& text, qsizetype count)
{
    // Also keeps the index `count - 1` below from going negative.
    if (count <= 0)
        return {};
    const QList<qsizetype> ends = clusterEnds(text);
    // Each entry is the offset just past a cluster. For a flag followed by "ab" the ends are 4, 5
    // and 6, so a count of 2 takes the first 5 units.
    return count >= ends.size() ? text : text.left(ends.at(count - 1));
}

HindiHinglishLanguageMode detectLanguage(const HindiHinglishRequest& request)
{
    // A mode chosen by the caller wins, whatever the text holds.
    if (request.languageMode != Mode::autoDetect)
        return request.languageMode;
    // One character of the Devanagari block is enough, even in a text that is otherwise Latin.
    for (const char32_t scalar : request.rawText.toUcs4())
        if (scalar >= 0x0900 && scalar <= 0x097F)
            return Mode::hindiOnly;
    const QString lower = request.rawText.toLower();
    int markers = 0;
    // Markers match as substrings and each counts once, however often it occurs. "kya hoga" holds
    // two and is Hinglish; "hair" holds only "hai" and stays English, which is why two are
    // required.
    for (const char* marker : {"hai", "kar", "nahi", "tha", "aur", "kya", "hoga", "mein", "ko"})
        markers += lower.contains(QLatin1String(marker)) ? 1 : 0;
    return markers >= 2 ? Mode::hinglish : Mode::englishOnly;
}

QString templateResponse(const HindiHinglishRequest& request, HindiHinglishLanguageMode detected)
{
    const QString& raw = request.rawText;
    switch (request.inputKind) {
    case Kind::hookRequest:
        // The Devanagari templates are fixed sentences; the Hinglish ones quote the start of the
        // input, cut to a length set per kind.
        if (detected == Mode::hindiOnly)
            return QStringLiteral("क्या आपने कभी सोचा है कि यह सब क्यों होता है? आज हम इसी का जवाब देंगे।");
        if (detected == Mode::hinglish)
            return QStringLiteral("Kya aapne kabhi socha hai ki ") + firstGraphemes(raw, 30)
                + QStringLiteral("... — yahi hai asli sawaal.");
        return QStringLiteral("Have you ever wondered why this happens? Today, we answer that question.");
    case Kind::captionRequest:
        if (detected == Mode::hindiOnly)
            return QStringLiteral("देखिए — यह वीडियो आपके लिए है | लाइक और सब्सक्राइब करें");
        if (detected == Mode::hinglish)
            return QStringLiteral("Yeh dekho — ") + firstGraphemes(raw, 20)
                + QStringLiteral(" | Like & Subscribe kar lo");
        return genericText(raw);
    case Kind::voiceoverRequest:
        if (detected == Mode::hindiOnly)
            return QStringLiteral("आज हम बात करेंगे इस विषय के बारे में। तो चलिए शुरू करते हैं।");
        if (detected == Mode::hinglish)
            return QStringLiteral("Aaj hum baat karenge ") + firstGraphemes(raw, 25)
                + QStringLiteral(" ke baare mein...");
        return genericText(raw);
    // Kinds without a template of their own get the generic text in every language. Naming them
    // instead of using a default lets a compiler warn when a new kind is not handled.
    case Kind::briefInput:
    case Kind::clientFeedback:
    case Kind::knowledgeNote: break;
    }
    return genericText(raw);
}

QString inputSignature(const HindiHinglishRequest& request)
{
    // Uses the requested mode, not the detected one, and the length instead of the text. A
    // 12-cluster hook request on auto-detect hashes "hookRequest|autoDetect|12", so different
    // texts of that length share a signature.
    return Fnv1a::hexOfText(rawValue(request.inputKind) + u'|' + rawValue(request.languageMode) + u'|'
                            + QString::number(graphemeCount(request.rawText)));
}

HindiHinglishResponse process(const HindiHinglishRequest& request, const ModelGraduationRegistry& registry,
                              TrainingPairExporter& pairs, const QDateTime& now)
{
    const auto contract = registry.contract(QString::fromLatin1(ModelGraduationRegistry::kHindiHookFeatureKey));
    const bool hasModel = contract && contract->inhouseModel;
    // A feature without a contract is treated as being at the teacher stage, which means template
    // mode.
    const auto stage = contract ? contract->effectiveStage().stage : GraduationStage::Case::teacher;
    const bool modelStage = stage == GraduationStage::Case::mix || stage == GraduationStage::Case::graduated;
    // The text always comes from the templates; it counts as the model's only when a
    // model exists and the feature has moved on to it.
    const bool templateMode = !hasModel || !modelStage;

    const Mode detected = detectLanguage(request);
    HindiHinglishResponse response;
    response.text = templateResponse(request, detected);
    // The kind and the requested mode come first, then the caller's own tags in their order.
    QStringList tags{rawValue(request.inputKind), rawValue(request.languageMode)};
    tags += request.contextTags;
    pairs.append(TrainingPair::make(QString::fromLatin1(ModelGraduationRegistry::kHindiHookFeatureKey),
                                    inputSignature(request), response.text, std::nullopt, std::nullopt, tags, now));
    response.confidence = templateMode ? kTemplateConfidence : kModelConfidence;
    response.detectedLanguageMode = detected;
    // Follows the model's existence alone, not the stage: a model that has not reached the mix
    // stage is named here while `isTemplateMode` stays true.
    response.modelVersion = hasModel ? contract->inhouseModel->versionSemver : QStringLiteral("template-1.0");
    response.isTemplateMode = templateMode;
    response.generatedAt = IsoDate::toString(now);
    return response;
}

} // namespace HindiHinglishAIEngine

} // namespace oryn
