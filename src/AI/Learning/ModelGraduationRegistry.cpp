/*
 * Holds the graduation contracts in a persisted list and edits them by feature key. The
 * constructor binds to the stored list, forwards its change signal and seeds the built-in
 * contracts when nothing is stored. Lookups walk the list from the front, so the first contract
 * with a key is the one that counts. Pinning and recording an evaluation share one path: copy the
 * list, alter the first match, hand the whole list back to be saved and announced. Registering
 * instead replaces or appends a whole contract.
 */
#include "AI/Learning/ModelGraduationRegistry.h"

#include "Core/Models/ModelLifecycleKeys.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcGraduation, "oryn.graduation")

ModelGraduationContract builtIn(const char* key, const char* name, TeacherSource teacher, const char* notes)
{
    // What is not set here keeps its default: no in-house model, no pin, no evaluation time and a
    // sample count of 0. With no pin, effectiveStage() gives the teacher stage.
    ModelGraduationContract c;
    c.featureKey = QString::fromUtf8(key);
    c.displayName = QString::fromUtf8(name);
    c.teacher = std::move(teacher);
    c.currentStage = GraduationStage::teacher();
    c.qualityGate = QualityGateSpec::defaultGate();
    c.notes = QString::fromUtf8(notes);
    return c;
}

} // namespace

ModelGraduationRegistry::ModelGraduationRegistry(UserDefaults& defaults, std::function<QDateTime()> now,
                                                 QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_list(std::make_unique<PersistedList<ModelGraduationContract>>(
          defaults, ModelLifecycleKeys::graduationContracts(), lcGraduation()))
{
    // Connected before seeding, so the list's signal is forwarded from the first change on. Nobody
    // can be connected to this object's own signal while it is still being constructed, so callers
    // do not see the seeding and must read contracts() once themselves.
    connect(m_list.get(), &PersistedStore::changed, this, &ModelGraduationRegistry::changed);
    // An empty stored list is treated like none and seeded again. A list whose
    // contracts this build cannot read (a newer build's) is not seeded over.
    if (m_list->items().isEmpty() && m_list->unreadableCount() == 0)
        for (const ModelGraduationContract& contract : builtInContracts())
            registerContract(contract);
}

// Defined here because the header only forward-declares PersistedList, and the unique_ptr needs
// the complete type to delete it.
ModelGraduationRegistry::~ModelGraduationRegistry() = default;

ModelGraduationRegistry& ModelGraduationRegistry::shared()
{
    static ModelGraduationRegistry registry(UserDefaults::shared());
    return registry;
}

// The order of the returned list becomes the stored order, since seeding appends one contract
// after another. The keys are what stored contracts are found by, so renaming one would leave its
// old contract unmatched; "hook-generator-hi" must also stay equal to kHindiHookFeatureKey.
QList<ModelGraduationContract> ModelGraduationRegistry::builtInContracts()
{
    using T = TeacherSource;
    const T vision{T::Case::appleVision, {}};
    const T speech{T::Case::appleSpeech, {}};
    const T heuristic = T::heuristic(QStringLiteral("1.0"));
    const T templates{T::Case::coldStartTemplate, {}};
    const char* phaseEpsilon = "Template-driven; graduates to in-house LLM in Phase ε.";
    return {
        builtIn("perception-shot-detect", "Shot detection", vision,
                "Apple Vision drives clip-mid-frame luminance scan."),
        builtIn("perception-subject-tracking", "Subject tracking", vision, "Face + body detection across shots."),
        builtIn("perception-transcript", "Transcript", speech, "Apple Speech transcribes audio."),
        builtIn("caption-auto-correct", "Caption auto-correct (M2.2)", heuristic,
                "Confidence threshold + homophone dictionary."),
        builtIn("scene-mood-inference", "Scene mood (M3.5)", heuristic, "Luminance + warmth + motion + RMS variance."),
        builtIn("tension-curve", "Pacing-vs-tension (M3.6)", heuristic, "Per-scene cuts/motion/audio dynamism."),
        builtIn("hook-generator-en", "Hook generator (English)", templates, phaseEpsilon),
        builtIn("hook-generator-hi", "Hook generator (Hindi/Hinglish)", templates, phaseEpsilon),
        builtIn("music-director", "Music direction (α.8)", heuristic,
                "Per-scene mood/tempo direction from PerceptionGraph."),
        builtIn("broll-mapper", "B-roll mapper (α.9)", heuristic,
                "Identifies weak talking-head moments + cutaway opportunities."),
    };
}

const QList<ModelGraduationContract>& ModelGraduationRegistry::contracts() const
{
    return m_list->items();
}

std::optional<ModelGraduationContract> ModelGraduationRegistry::contract(const QString& featureKey) const
{
    // The caller gets a copy: changing it has no effect on the list until it is passed to
    // registerContract.
    for (const ModelGraduationContract& c : m_list->items())
        if (c.featureKey == featureKey)
            return c;
    return std::nullopt;
}

// The new contract replaces the old one whole, including the pin, the sample count and the last
// evaluation. To change one field and keep the rest, start from the copy that contract() returns.
void ModelGraduationRegistry::registerContract(const ModelGraduationContract& contract)
{
    m_list->replaceOrAppend(contract,
                            [&](const ModelGraduationContract& c) { return c.featureKey == contract.featureKey; });
}

template <class Change>
void ModelGraduationRegistry::changeFirst(const QString& featureKey, Change change)
{
    // Works on a copy, so the stored list stays as it was until set() receives the finished one.
    // An unknown key falls out of the loop without a save or a signal.
    QList<ModelGraduationContract> items = m_list->items();
    for (ModelGraduationContract& c : items) {
        if (c.featureKey == featureKey) {
            change(c);
            // The list being iterated is moved away here, so the function must return at once;
            // another loop step would use a moved-from list.
            m_list->set(std::move(items));
            return;
        }
    }
}

void ModelGraduationRegistry::pin(const QString& featureKey, std::optional<GraduationStage> stage)
{
    // Only the pin changes. With the current stage at teacher and a pin of graduated,
    // effectiveStage() gives graduated; clearing the pin brings teacher back.
    changeFirst(featureKey, [&](ModelGraduationContract& c) { c.userPin = stage; });
}

void ModelGraduationRegistry::recordEvaluation(const QString& featureKey, qint64 sampleCount, double agreement)
{
    changeFirst(featureKey, [&](ModelGraduationContract& c) {
        // The figures replace the previous ones and are not added up: recording 40 samples and
        // then 10 leaves 10.
        c.sampleCount = sampleCount;
        c.lastAgreementScore = agreement;
        c.lastEvalISO8601 = IsoDate::toString(m_now());
    });
}

} // namespace oryn
