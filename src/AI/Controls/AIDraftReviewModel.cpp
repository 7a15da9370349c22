#include "AI/Controls/AIDraftReviewModel.h"

#include "Platform/Foundation/CountText.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

const QString kDot = u" \u00B7 "_s;

QString quoted(const QString& text)
{
    return u"\u201C"_s + AIDraftReviewModel::firstGraphemes(text, 40) + u"\u201D"_s;
}

QString frames(const QString& prefix, qint64 count)
{
    return prefix + QString::number(count) + u"fr"_s;
}

/// The denoise share as whole per cent; a dash when it has no defined value.
QString denoisePercent(double amount)
{
    const double hundredfold = amount * 100.0;
    if (!std::isfinite(hundredfold) || std::fabs(hundredfold) >= 9.2e18)
        return u"\u2014 denoise"_s;
    return QString::number(static_cast<qint64>(std::trunc(hundredfold))) + u"% denoise"_s;
}

} // namespace

AIDraftReviewModel::AIDraftReviewModel(QList<AIEditOperation> operations)
    : m_operations(std::move(operations))
{
}

void AIDraftReviewModel::toggleSkip(const QString& id)
{
    if (!m_skipped.remove(id))
        m_skipped.insert(id);
}

qsizetype AIDraftReviewModel::acceptedCount() const
{
    qsizetype count = 0;
    for (const AIEditOperation& operation : m_operations)
        count += isSkipped(operation) ? 0 : 1;
    return count;
}

QList<AIEditOperation> AIDraftReviewModel::acceptedOperations() const
{
    QList<AIEditOperation> accepted;
    for (const AIEditOperation& operation : m_operations)
        if (!isSkipped(operation))
            accepted.append(operation);
    return accepted;
}

QStringList AIDraftReviewModel::acceptedTags() const
{
    QStringList tags;
    for (const AIEditOperation& operation : m_operations)
        if (!isSkipped(operation))
            tags.append(tag(operation));
    return tags;
}

QStringList AIDraftReviewModel::rejectedTags() const
{
    QStringList tags;
    for (const AIEditOperation& operation : m_operations)
        tags.append(tag(operation));
    return tags;
}

QString AIDraftReviewModel::headerText() const
{
    return QStringLiteral("plan \u00B7 ") + CountText::of(m_operations.size(), u"op")
        + QStringLiteral(" \u00B7 1 undo step");
}

QString AIDraftReviewModel::counterText() const
{
    return CountText::of(acceptedCount(), u"op") + QStringLiteral(" accepted");
}

QString AIDraftReviewModel::applyTitle() const
{
    return u"Apply %1 \u2192"_s.arg(acceptedCount());
}

QString AIDraftReviewModel::tag(const AIEditOperation& operation)
{
    return AIEditOperation::kindName(operation.kind());
}

QString AIDraftReviewModel::firstGraphemes(const QString& text, qsizetype count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            return text;
        position = next;
        ++seen;
    }
    return text.left(position);
}

AIOpRowText AIDraftReviewModel::rowText(const AIEditOperation& operation)
{
    using K = AIEditOperation::Kind;
    switch (operation.kind()) {
    case K::trim: {
        const qint64 d = operation.as<TrimOperation>()->durationFrames;
        return {u"scissors"_s, u"Trim clip"_s + kDot + QString::number(d) + u" fr"_s, frames(u"\u2212"_s, d)};
    }
    case K::blade:
        return {u"square.and.line.vertical.and.square"_s,
                u"Blade at frame "_s + QString::number(operation.as<BladeOperation>()->frame), u"split"_s};
    case K::move:
        return {u"arrow.left.and.right"_s,
                u"Move clip to layer "_s + QString::number(operation.as<MoveOperation>()->targetLayerIndex), u"move"_s};
    case K::addCaption: {
        const auto* caption = operation.as<AddCaptionOperation>();
        return {u"captions.bubble"_s, u"Add caption"_s + kDot + quoted(caption->text),
                frames(u"+"_s, caption->durationFrames)};
    }
    case K::applyEffect:
        return {u"wand.and.stars"_s, u"Apply effect"_s + kDot + operation.as<ApplyEffectOperation>()->effectType.name(),
                u"fx"_s};
    case K::addMarker: return {u"flag"_s, u"Marker"_s + kDot + operation.as<AddMarkerOperation>()->name, u"mark"_s};
    case K::reframe:
        return {u"crop"_s, u"Subject Reframe"_s + kDot + operation.as<ReframeOperation>()->targetAspectRatio,
                u"crop"_s};
    case K::colorMatch: return {u"paintpalette"_s, u"Match color grade"_s, u"grade"_s};
    case K::audioClean:
        return {u"waveform.path.ecg"_s,
                u"Audio cleanup"_s + kDot + denoisePercent(operation.as<AudioCleanOperation>()->denoiseAmount),
                u"clean"_s};
    case K::addTitle: {
        const auto* title = operation.as<AddTitleOperation>();
        return {u"t.square"_s, u"Title"_s + kDot + quoted(title->text), frames(u"+"_s, title->durationFrames)};
    }
    case K::addTransition: {
        const auto* transition = operation.as<AddTransitionOperation>();
        return {u"arrow.triangle.2.circlepath"_s, u"Transition"_s + kDot + transition->transitionType,
                frames(u"\u00B1"_s, transition->durationFrames)};
    }
    case K::exportCheck:
        return {u"checkmark.shield"_s, u"Export check"_s + kDot + operation.as<ExportCheckOperation>()->targetPreset,
                u"check"_s};
    }
    return {};
}

} // namespace oryn
