#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Creator/StyleMeterReading.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

class LearningModuleStore;
class LocalCreatorStyleLibrary;

/// The style blend sheet's state: profile A (the card's), a chosen target B and
/// B's share of the mix. Applying installs the mix's thresholds as the learning
/// override, labelled with both names and their shares, and stores it at once.
/// Nothing is added to the library and nothing is logged.
///
/// Main thread only.
class StyleBlendModel : public QObject {
    Q_OBJECT

public:
    StyleBlendModel(LocalCreatorStyleLibrary& library, ChannelStyleProfile base,
                    LearningModuleStore* learning = nullptr, QObject* parent = nullptr);
    ~StyleBlendModel() override;

    /// A's and B's whole-percent shares for a weight: A's share rounded, B's the
    /// rest, so the two always add up to 100 (0.55 gives 45 and 55).
    static std::pair<int, int> shares(double weight);
    /// "45% A  ·  55% B".
    static QString shareText(double weight);
    /// The four preview meters of a blended profile: pacing, warmth, loudness, B-roll.
    static QList<StyleMeterReading> previewMeters(const ChannelStyleProfile& blended);
    /// "Crossfade" for "crossfade", "Dip To Black" for "dip to black".
    static QString transitionTitle(const QString& transition);

    const ChannelStyleProfile& baseProfile() const { return m_base; }
    /// Curated then user profiles, in library order, without A.
    QList<ChannelStyleProfile> allProfiles() const;
    const std::optional<ChannelStyleProfile>& blendTarget() const { return m_target; }
    void setBlendTarget(std::optional<ChannelStyleProfile> target);
    double weight() const { return m_weight; }
    void setWeight(double weight);
    bool applied() const { return m_applied; }
    /// None while no target is chosen.
    std::optional<ChannelStyleProfile> blended() const;
    /// "75% A-name + 25% B-name"; empty without a target.
    QString overrideLabel() const;
    /// Installs and stores the mix; false (nothing done) without a target.
    bool applyBlend();

Q_SIGNALS:
    void changed();

private:
    LocalCreatorStyleLibrary& m_library;
    LearningModuleStore& m_learning;
    ChannelStyleProfile m_base;
    std::optional<ChannelStyleProfile> m_target;
    double m_weight = 0.5;
    bool m_applied = false;
};

} // namespace oryn
