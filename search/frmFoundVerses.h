// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The found verses: for the current tab's found pages, each verse that holds the query, with its
// reference and the search words in their styles, and the counts at the top. A row shows its page
// among the found pages with the verse marked. The list and its rules are FoundVerses'; this window
// only shows them.

#include "BusyPointer.h"
#include "FoundVerses.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QRect>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QListView;
class QPushButton;

namespace search {

// The rows, made only as the view asks for them.
class FoundVersesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { ReferenceRole = Qt::UserRole, TextRole, AloneRole, PageRole };
    using QAbstractListModel::QAbstractListModel;

    void setList(FoundVerseList list);
    // The list moved out, the model left empty.
    FoundVerseList takeList();
    const FoundVerseList& list() const { return m_list; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    FoundVerseList m_list;
};

// Where the window goes: beside the main window's frame, on the side with room for it (the right
// first), so that it never covers the page it shows; with room on neither side, on the wider
// one, as narrow as that room allows; with less than minWidth on both, at the screen's edge over
// the main window's far side. Always wholly on the screen.
QRect FoundVersesPlace(const QRect& mainFrame, const QSize& size, const QRect& screen, int minWidth = 320);
// The window's frame kept clear of an area of the screen (the verse it shows): moved below the
// area, or above it where there is more room, and cut to that room; as it is when it does not
// cover the area or neither side has minHeight.
QRect FoundVersesClearOf(const QRect& frame, const QRect& area, const QRect& screen, int minHeight);

} // namespace search

class frmFoundVerses : public QDialog
{
    Q_OBJECT
public:
    enum Button { ShowPage = 0, Copy = 1, Close = 2 };

    explicit frmFoundVerses(modMain::State& state, QWidget* parent = nullptr);
    ~frmFoundVerses() override;

    static frmFoundVerses* instance();
    // Shows the window with the found verses of the current tab, listed afresh.
    static frmFoundVerses* Open(modMain::State& state);

    // ---- for tests ----
    QLabel* lblCounts() const { return m_lblCounts; }
    QListView* lstVerses() const { return m_lstVerses; }
    QPushButton* cmdFoundVerses(int k) const { return m_cmd[std::size_t(k)]; }
    QCheckBox* chkApart() const { return m_chkApart; }
    const search::FoundVersesModel& model() const { return *m_model; }

    // Lists the found verses of the current tab.
    void ListVerses();
    // Shows the page of a row among the found pages, the verse scrolled into view and marked.
    bool ShowVerse(int row);
    // The selected rows with their references, one a line, on the clipboard.
    void CopyVerses();

    void cmdFoundVerses_Click(int k);

    // The choice "Also list pages whose words are in different verses" (settings key
    // "FoundVersesApart"; missing is off).
    static bool ListApart();
    static bool SetListApart(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void placeBesideMainWindow();
    void keepClearOf(const QRect& area);
    // The rows of the list as the choice has them, after it changed.
    void showRows();
    void showList(search::FoundVerseList list);
    // Closed: the found rows are freed.
    void letGo();
    // The list made and shown, with its counts or the error that stopped it; apart: its rows that
    // the choice does not show, taken out already.
    void listed(search::FoundVerseList list, const QString& counts, search::ApartRows* apart = nullptr);

    modMain::State& m_state;
    QLabel* m_lblCounts = nullptr;
    QListView* m_lstVerses = nullptr;
    QCheckBox* m_chkApart = nullptr;
    std::array<QPushButton*, 3> m_cmd{};
    search::FoundVersesModel* m_model = nullptr;
    search::ApartRows m_apart; // the rows the choice does not show, out of the model's list
    int m_t = -1;              // the tab listed
    int m_listing = 0;         // the list being made off the window's thread; older ones are dropped
    std::unique_ptr<platform::BusyPointer> m_busy; // while it is made
};
