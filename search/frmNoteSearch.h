// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The note search dialog: finds the first page of the current collection whose study note holds
// a piece of text, shows that page and opens its study note. Modeless; it keeps itself in front
// of the main window until it closes.

#include "DialogParts.h"
#include "NoteSearch.h"
#include "modMain.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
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
    QCheckBox* chkEveryCollection() const { return m_chkAll; }
    QListWidget* lstNotes() const { return m_lstNotes; }

    void cmdNoteSearch_Click(int k);
    // The page of a row of the list shown with its note, as the search shows the first one.
    bool OpenListedNote(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

    void reject() override;                       // Esc presses Cancel
    void closeEvent(QCloseEvent* event) override; // waits for a press that runs

private:
    platform::PressGuard m_press;
    modMain::State& m_state;
    void buildControls();
    void press(int k);
    // "in every collection": every note that holds the text, listed.
    void listEveryCollection();
    // Shows page of tab t with its note, as the search shows the note it found.
    void showNote(int t, qint64 page);
    // Takes the dialog away; the press that did so unloads it when it is done.
    void unload();
    bool m_closed = false;

    QLabel* m_lbl = nullptr;
    QLineEdit* m_txt = nullptr;
    std::array<QPushButton*, 2> m_cmd{};
    QCheckBox* m_chkAll = nullptr;
    QListWidget* m_lstNotes = nullptr;
    struct Listed {
        int collection = 0;
        qint64 page = 0;
    };
    std::vector<Listed> m_listed;
};
