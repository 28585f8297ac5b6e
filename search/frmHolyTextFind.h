// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The find-text dialog: a piece of text looked for on the page shown, or on the next (or the
// previous) page of the current collection's page store that holds it. Modeless; it keeps itself
// in front of the main window until it closes.

#include "DialogParts.h"
#include "modMain.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace search {
// Criteria of a page whose text holds text: the store's dialect, the apostrophes written twice.
QString HolyTextCriteria(const QString& text);
// What the user is told when no further page holds text, as typed.
QString NoMorePagesMessage(const QString& text);
} // namespace search

class frmHolyTextFind : public QDialog
{
    Q_OBJECT
public:
    // cmdHolyTextFind indexes
    enum Button { Find = 0, Cancel = 1, Advanced = 2, FindNext = 3, FindPrevious = 4 };
    static constexpr int ButtonCount = 5;

    explicit frmHolyTextFind(modMain::State& state, QWidget* parent = nullptr);
    ~frmHolyTextFind() override;

    // The open dialog, or nullptr.
    static frmHolyTextFind* instance();
    // Shows the dialog (a new one, or the open one brought to the front) and selects the mode
    // option: 0 this page only, 1 any one page.
    static frmHolyTextFind* Open(modMain::State& state, int option);

    QRadioButton* optFind(int i) const { return m_optFind[std::size_t(i)]; }
    QPushButton* cmdHolyTextFind(int k) const { return m_cmd[std::size_t(k)]; }
    QLineEdit* txtHolytextFind() const { return m_txt; }
    QLabel* lblFindWhat() const { return m_lblFindWhat; }
    QCheckBox* chkWholeWord() const { return m_chkWholeWord; }

    // ---- event handlers, as the controls run them ----
    void optFind_Click(int i);
    void cmdHolyTextFind_Click(int k);

protected:
    void reject() override;                       // Esc presses Cancel
    void closeEvent(QCloseEvent* event) override; // waits for a press that runs

private:
    platform::PressGuard m_press;
    modMain::State& m_state;
    void buildControls();
    void press(int k);
    // Takes the dialog away; the press that did so unloads it when it is done.
    void unload();
    bool m_closed = false;

    std::array<QRadioButton*, 2> m_optFind{};
    std::array<QPushButton*, ButtonCount> m_cmd{};
    QLineEdit* m_txt = nullptr;
    QLabel* m_lblFindWhat = nullptr;
    QCheckBox* m_chkWholeWord = nullptr;
};
