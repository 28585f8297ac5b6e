// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The note search dialog: finds the first page of the current collection whose study note holds
// a piece of text, shows that page and opens its study note. Modeless; it keeps itself in front
// of the main window until it closes.

#include "NoteSearch.h"
#include "modMain.h"
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmNoteSearch : public QDialog
{
    Q_OBJECT
public:
    // cmdNoteSearch indexes
    enum Button { Ok = 0, Cancel = 1 };

    explicit frmNoteSearch(modMain::State& state, QWidget* parent = nullptr);
    ~frmNoteSearch() override;

    // The open dialog, or nullptr.
    static frmNoteSearch* instance();
    // Shows the dialog: a new one, or the open one brought to the front.
    static frmNoteSearch* Open(modMain::State& state);

    QLineEdit* txtNoteSearch() const { return m_txt; }
    QLabel* lblNoteSearch() const { return m_lbl; }
    QPushButton* cmdNoteSearch(int k) const { return m_cmd[std::size_t(k)]; }

    void cmdNoteSearch_Click(int k);

protected:
    void reject() override; // Esc presses Cancel

private:
    modMain::State& m_state;
    void buildControls();
    void press(int k);
    // Takes the dialog away; the press that did so unloads it when it is done.
    void unload();
    bool m_closed = false;

    QLabel* m_lbl = nullptr;
    QLineEdit* m_txt = nullptr;
    std::array<QPushButton*, 2> m_cmd{};
};
