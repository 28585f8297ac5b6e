// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The library-wide search: the query dialog's seven words and six connectors run over every
// loaded collection at once, one row per collection with its number of found pages, a bar of
// that number against the collection's pages and a line from its first found page. A row
// opens its collection's tab on those found pages, as OK in the query dialog does.

#include "LibrarySearch.h"
#include "modMain.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;

class frmSearchAll : public QDialog
{
    Q_OBJECT
public:
    static constexpr int WordCount = modMain::QueryWordCount;
    static constexpr int JoinCount = modMain::JoinCount;
    // cmdSearchAll indexes
    enum Button { Search = 0, Close = 1 };
    // columns of lstResults
    enum Column { NameColumn = 0, CountColumn = 1, BarColumn = 2, ContextColumn = 3, VersesColumn = 4 };
    // roles of the items, besides the text
    enum Role {
        CollectionRole = Qt::UserRole,
        CountRole,
        TotalRole,
        WordStartRole,
        WordLengthRole,
        WordIndexRole
    };

    explicit frmSearchAll(modMain::State& state, QWidget* parent = nullptr);
    ~frmSearchAll() override;

    static frmSearchAll* instance();
    static frmSearchAll* Open(modMain::State& state);

    // ---- controls, for tests ----
    QLineEdit* txtQuery(int i) const { return m_txtQuery[std::size_t(i)]; }
    QComboBox* cboAndOr(int i) const { return m_cboAndOr[std::size_t(i)]; }
    QPushButton* cmdSearchAll(int k) const { return m_cmd[std::size_t(k)]; }
    QTreeWidget* lstResults() const { return m_lstResults; }
    QCheckBox* chkWholeWord() const { return m_chkWholeWord; }
    QString helpText() const;

    // ---- public procedures ----
    // Runs the words over every loaded collection and lists the results; false when the
    // builder refused the words.
    bool SearchAllCollections();
    // The results of the last search, in row order.
    const std::vector<search::CollectionResult>& results() const { return m_results; }
    // The row's collection goes into found-page mode with the query of the last search, and
    // its first found page is shown highlighted.
    void OpenResult(int row);

    void cmdSearchAll_Click(int k);
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fitColumns();
    modMain::State& m_state;
    void buildControls();
    void setHelp(const QString& text);
    // The loaded collections' stores, given to the search; read ahead once the window shows.
    void setStores();
    void showResult(int row, const search::CollectionResult& r);
    // The found verses of a row, counted off the window's thread, once they come.
    void showVerses(int row, int verses);

    std::array<QLineEdit*, WordCount> m_txtQuery{};
    std::array<QComboBox*, JoinCount> m_cboAndOr{};
    std::array<QPushButton*, 2> m_cmd{};
    QGroupBox* m_famQuery = nullptr;
    QLabel* m_lblResults = nullptr;
    QCheckBox* m_chkWholeWord = nullptr;
    QTreeWidget* m_lstResults = nullptr;
    QStatusBar* m_help = nullptr;
    QLabel* m_helpLine = nullptr;

    search::LibrarySearch m_search;
    std::vector<search::CollectionResult> m_results;
    // The query the rows were found with.
    search::Words m_words;
    search::Joins m_joins;
    QString m_sql;
    bool m_wholeWords = false;
    int m_searches = 0; // a later search makes the results of an earlier one needless
    int m_pending = 0;  // collections of the latest search whose result has not come yet
    bool m_closed = false;
};
