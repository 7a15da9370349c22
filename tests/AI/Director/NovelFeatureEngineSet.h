#pragma once

#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/CollaborativeAIDirectionEngine.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/VersionArchaeologyEngine.h"

namespace oryn::test {

/// The hub's ten engines, instances of the test's own, so that no test reaches the
/// shared ones. A fixture derives from it to name the engines directly.
struct NovelFeatureEngineSet {
    EmotionalArcComposer emotional;
    AudienceGhostCursorEngine ghosts;
    EditLikeThisVideoEngine editLike;
    PredictiveRetentionOptimizer retention;
    NarrativeIntelligenceEngine narrative;
    CreatorFingerprintProtection fingerprint;
    EnergyBudgetSystem energy;
    MultiLanguageLocalizationEngine localization;
    VersionArchaeologyEngine versions;
    CollaborativeAIDirectionEngine collaborative;

    NovelFeatureEngines engines()
    {
        return {&emotional,   &ghosts, &editLike,     &retention, &narrative,
                &fingerprint, &energy, &localization, &versions,  &collaborative};
    }
};

} // namespace oryn::test
