#pragma once

#include "Core/Models/Generative/GenerativeBRollResult.h"
#include "Views/Editor/Browser/Generative/GenerativeResultRow.h"

namespace oryn {

class Scheduler;

/// One B-roll result: "<whole seconds>s · <ratio> · <status>". Its preview is a
/// 3-second highlight (purple tint and border) timed on the scheduler; a stopped
/// or replaced timer never ends a later preview.
class BRollResultRow : public GenerativeResultRow {
    Q_OBJECT
public:
    BRollResultRow(const GenerativeBRollResult& result, Scheduler& scheduler, std::function<void()> onInsert,
                   std::function<void()> onCancel, QWidget* parent = nullptr);
    ~BRollResultRow() override;

    bool isPreviewing() const { return look().previewing; }
    static QString summary(const GenerativeBRollResult& result);

private:
    void togglePreview();
    void apply();

    GenerativeBRollResult m_result;
    Scheduler& m_scheduler;
    quint64 m_timer = 0;
};

} // namespace oryn
