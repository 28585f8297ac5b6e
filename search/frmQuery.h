// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The query dialog: up to seven words joined by AND or OR, optionally limited to one work, run
// against the page store of the chosen collection. Modeless; it keeps itself in front of the
// main window by coming back whenever it loses activation to another window of the program.

#include <QDialog>
#include <array>

#include "modMain.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

class frmQuery : public QDialog
{
    Q_OBJECT
public:
    static constexpr int WordCount = modMain::QueryWordCount;
    static constexpr int JoinCount = modMain::JoinCount;
    // cmdQuery indexes
    enum Button { OK = 0, ClearForm = 1, Cancel = 2, Advanced = 3 };

    explicit frmQuery(modMain::State& state, QWidget* parent = nullptr);
    ~frmQuery() override;

    // The open dialog, or nullptr.
    static frmQuery* instance();
    // Shows the dialog: a new one, or the open one brought to the front.
    static frmQuery* Open(modMain::State& state);

    // ---- controls, for the lookups and for tests ----
    QLineEdit* txtQuery(int i) const { return m_txtQuery[std::size_t(i)]; }
    QComboBox* cboAndOr(int i) const { return m_cboAndOr[std::size_t(i)]; }
    QComboBox* cboAuthor() const { return m_cboAuthor; }
    QComboBox* cboBooks() const { return m_cboBooks; }
    QPushButton* cmdQuery(int k) const { return m_cmdQuery[std::size_t(k)]; }
    QCheckBox* chkWholeWord() const { return m_chkWholeWord; }
    QGroupBox* famBooks() const { return m_famBooks; }
    QGroupBox* famAuthor() const { return m_famAuthor; }
    QGroupBox* famQuery() const { return m_famQuery; }
    QStatusBar* help() const { return m_help; }
    QString helpText() const;

    // ---- public procedures ----
    void SetupQueryForm();
    void SetupOldQueryTexts();
    void RememberOldQuery();
    // Not only builds the text (that is the pure search::MakeSQLString): stores the query and its
    // words in the shared state (State::setQuery); false, the refusal shown, when there is none.
    bool MakeSQLString();
    void DisplaySQLResults();
    void ExecuteSQL();

    // ---- event handlers, as the controls run them ----
    void cmdQuery_Click(int k);
    void cboAuthor_Click();

    // Esc and a close request: Cancel.
    void reject() override;

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    modMain::State& m_state;
    void buildControls();
    void setHelp(const QString& text);
    void fillBooks(int t);
    void comeBackInFront();
    int currentTab() const;
    // Out of sight and no longer the open dialog; unload() also lets it go.
    void hideForRun();
    void unload();

    std::array<QLineEdit*, WordCount> m_txtQuery{};
    std::array<QComboBox*, JoinCount> m_cboAndOr{};
    std::array<QPushButton*, 4> m_cmdQuery{};
    QComboBox* m_cboAuthor = nullptr;
    QComboBox* m_cboBooks = nullptr;
    QCheckBox* m_chkWholeWord = nullptr;
    QGroupBox* m_famBooks = nullptr;
    QGroupBox* m_famAuthor = nullptr;
    QGroupBox* m_famQuery = nullptr;
    QStatusBar* m_help = nullptr;
    bool m_settingUp = false;
    bool m_closed = false;
    bool m_deleting = false;
    bool m_inOk = false;
};
