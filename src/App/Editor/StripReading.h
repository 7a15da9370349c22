#pragma once

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

namespace oryn {

/// A file read in the background and shown on the analysis strip, as the imports
/// that read one file do.
///
/// Each start() shows `label` on the strip as a run of its own and replaces a
/// reading still going. The strip follows the reading's progress while it shows
/// that run, and the run ends when the result comes, before it is delivered. The
/// strip's Stop cancels the reading (a result that still comes is dropped) and the
/// status says `stoppedText`. `ended` is called whenever a reading ends without a
/// result: stopped, replaced by a newer one, or cut off by the destructor.
///
/// Main thread only; the session must outlive it.
template <class T>
class StripReading {
public:
    StripReading(EditorSession& session, QString label, QString stoppedText, std::function<void()> ended)
        : m_session(session)
        , m_slot(session.jobs())
        , m_label(std::move(label))
        , m_stoppedText(std::move(stoppedText))
        , m_ended(std::move(ended))
    {
        m_slot.setProgressHandler([this](float fraction) {
            if (m_session.progress().analysisRun() == m_strip)
                m_session.progress().setAnalysisProgress(fraction);
        });
        m_connection = QObject::connect(&session.progress(), &BackgroundProgress::analysisChanged,
                                        [this] { onAnalysisChanged(); });
    }
    ~StripReading()
    {
        // Ending the run is heard as the strip's Stop: the reading is cancelled and said so.
        if (m_slot.isRunning())
            m_session.progress().endAnalysis(m_strip);
        QObject::disconnect(m_connection);
    }
    StripReading(const StripReading&) = delete;
    StripReading& operator=(const StripReading&) = delete;

    /// A file is being read.
    bool isRunning() const { return m_slot.isRunning(); }

    /// Shows the label on the strip and starts `work(JobContext&)`, replacing a
    /// reading still going; `deliver(const T&)` runs on the main thread with its
    /// result once the strip's run has ended.
    template <class Work, class Deliver>
    void start(Work work, Deliver deliver)
    {
        // A reading still going is replaced: its file is no longer wanted.
        const bool replacing = m_slot.isRunning();
        m_session.progress().startAnalysis(m_label);
        m_strip = m_session.progress().analysisRun();
        if (replacing)
            m_ended();
        m_slot.start(std::move(work), [this, deliver = std::move(deliver)](const T& result) {
            m_session.progress().endAnalysis(m_strip);
            deliver(result);
        });
    }

private:
    void onAnalysisChanged()
    {
        // The strip's Stop ends the reading; its result, should it still come, is dropped.
        const BackgroundProgress& progress = m_session.progress();
        if (!m_slot.isRunning() || progress.analysisRunning() || progress.endedAnalysisRun() != m_strip)
            return;
        m_slot.cancel();
        m_session.showStatus(m_stoppedText, WorkspaceActionTone::warning);
        m_ended();
    }

    EditorSession& m_session;
    JobSlot<T> m_slot;
    QString m_label;
    QString m_stoppedText;
    std::function<void()> m_ended;
    QMetaObject::Connection m_connection;
    quint64 m_strip = 0;
};

} // namespace oryn
