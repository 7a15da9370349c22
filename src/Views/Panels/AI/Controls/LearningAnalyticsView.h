#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace oryn {

struct LearningAnalyticsInputs;

/// The "LEARNING ANALYTICS" column: the stat pills, the acceptance rate, the
/// override with its "Clear", the latest events, the drift, the module match, the
/// style-match history and the creator and timeline cards, each shown when its
/// inputs allow. Rebuilt from the inputs on every present(); it keeps no state.
class LearningAnalyticsView : public QWidget {
    Q_OBJECT
public:
    explicit LearningAnalyticsView(QWidget* parent = nullptr);
    ~LearningAnalyticsView() override;

    /// Builds the column for `inputs`; the same inputs as last time change nothing.
    void present(const LearningAnalyticsInputs& inputs, std::function<void()> onClearOverride);
    /// The object names of the blocks shown, top to bottom (tests).
    QStringList blocks() const;

private:
    QVBoxLayout* m_column;
    std::unique_ptr<LearningAnalyticsInputs> m_shown;
};

} // namespace oryn
