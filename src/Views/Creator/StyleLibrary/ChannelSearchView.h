#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class ChannelReferenceClient;
struct RemoteStyleDNA;

/// The library sheet's "YouTube Search" area: a query field with Search, the
/// client's error in an orange strip, the hits (or a hint while there are none)
/// and, once a style DNA was fetched, its footer with "Apply to Edit". Everything
/// it shows but the typed query is the shared client's, so hits, error and footer
/// outlive the sheet. "Analyze Style" on a hit fetches its DNA and applies it;
/// "Edit Like This" does the same, then hands the DNA to whoever builds the
/// production from it (disabled while nobody does).
class ChannelSearchView : public QWidget {
    Q_OBJECT

public:
    explicit ChannelSearchView(ChannelReferenceClient& client, QWidget* parent = nullptr);
    ~ChannelSearchView() override;

    QLineEdit* queryField() const { return m_query; }
    QPushButton* searchButton() const { return m_search; }
    QWidget* errorStrip() const { return m_errorStrip; }
    QLabel* errorText() const { return m_errorText; }
    QWidget* hint() const { return m_hint; }
    QWidget* footer() const { return m_footer; }
    /// The hits' rows, in list order.
    QList<QWidget*> rows() const;

    /// Starts a search with the field's text exactly as typed.
    void performSearch();

    /// What "Edit Like This" does with a hit's fetched and applied style DNA.
    using EditLikeThis = std::function<void(const RemoteStyleDNA& dna)>;
    void setEditLikeThis(EditLikeThis editLikeThis);

private:
    QWidget* makeRow(qsizetype index);
    QWidget* makeFooter();
    void sync();
    void syncRows();
    void syncFooter();

    ChannelReferenceClient& m_client;
    EditLikeThis m_editLikeThis;
    QLineEdit* m_query = nullptr;
    QWidget* m_spinner = nullptr;
    QPushButton* m_search = nullptr;
    QWidget* m_errorStrip = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_hint = nullptr;
    QWidget* m_results = nullptr;
    QVBoxLayout* m_resultRows = nullptr;
    QWidget* m_footerDivider = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_footerName = nullptr;
    QList<QLabel*> m_footerValues;
};

} // namespace oryn
