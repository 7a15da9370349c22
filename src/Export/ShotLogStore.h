#pragma once

#include "Export/ShotLogEntry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The state of a shot-log export: the rows, the chosen format and options, and
/// whether an export runs, is shown, what it produced and what went wrong. Main
/// thread only; every setter emits changed() when a value changed.
class ShotLogStore final : public QObject {
    Q_OBJECT

public:
    explicit ShotLogStore(QObject* parent = nullptr);

    const QList<ShotLogEntry>& entries() const { return m_entries; }
    void setEntries(QList<ShotLogEntry> entries);
    ShotLogFormat selectedFormat() const { return m_selectedFormat; }
    void setSelectedFormat(ShotLogFormat format);
    bool includeGaps() const { return m_includeGaps; }
    void setIncludeGaps(bool include);
    bool includeNotes() const { return m_includeNotes; }
    void setIncludeNotes(bool include);
    bool includeThumbnails() const { return m_includeThumbnails; }
    void setIncludeThumbnails(bool include);
    bool isExporting() const { return m_isExporting; }
    void setExporting(bool exporting);
    bool showExporter() const { return m_showExporter; }
    void setShowExporter(bool show);
    const QString& exportContent() const { return m_exportContent; }
    void setExportContent(QString content);
    const std::optional<QString>& exportError() const { return m_exportError; }
    void setExportError(std::optional<QString> error);

    /// The entries as text in `format`; notes only when asked for. Spreadsheet
    /// cells (CSV, TSV) never start a formula: a cell beginning with "=", "+", "-",
    /// "@", tab or CR is prefixed with an apostrophe.
    static QString render(const QList<ShotLogEntry>& entries, ShotLogFormat format, bool includeNotes);

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void assign(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT changed();
    }

    QList<ShotLogEntry> m_entries;
    ShotLogFormat m_selectedFormat = ShotLogFormat::csv;
    bool m_includeGaps = false;
    bool m_includeNotes = true;
    bool m_includeThumbnails = false;
    bool m_isExporting = false;
    bool m_showExporter = false;
    QString m_exportContent;
    std::optional<QString> m_exportError;
};

} // namespace oryn
