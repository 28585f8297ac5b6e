// SPDX-License-Identifier: GPL-2.0-or-later
// Back and Forward: the main window tells its history where the reader is after each move and
// shows the place the history gives back. A move is remembered once the command that made it
// is over (the program is next idle), so the steps on its way (a refresh to the first page, then
// the page found) are not places of their own.

#include "frmMain.h"

#include "CollectionTab.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "LastPlaces.h"
#include "RichTextView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using viewer::History;
using viewer::Place;

namespace {

// Notes that the reader pressed a key or a mouse button (a tab change before that is a step of
// its own, not the first half of a command), and tells when the main window is shown again.
class InputWatcher : public QObject
{
public:
    InputWatcher(QWidget* window, bool* flag, std::function<void()> shown)
        : QObject(window), m_window(window), m_flag(flag), m_shown(std::move(shown))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)
            *m_flag = true;
        else if (e->type() == QEvent::Show && watched == m_window)
            m_shown();
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* m_window;
    bool* m_flag;
    std::function<void()> m_shown;
};
} // namespace

void frmMain::buildHistoryCommands()
{
    // After the system's own menus, which keep their items and order.
    QMenu* go = menuBar()->addMenu(tr("&Go"));
    go->setObjectName(u"mnuGoMenu"_s);
    m_mnuBack = addCommand(go, tr("&Back"), u"mnuBack"_s, QKeySequence(Qt::ALT | Qt::Key_Left));
    m_mnuForward = addCommand(go, tr("&Forward"), u"mnuForward"_s, QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(m_mnuBack, &QAction::triggered, this, &frmMain::GoBack);
    connect(m_mnuForward, &QAction::triggered, this, &frmMain::GoForward);

    m_placeTimer = new QTimer(this);
    m_placeTimer->setSingleShot(true);
    m_placeTimer->setInterval(0);
    connect(m_placeTimer, &QTimer::timeout, this, [this] { settlePlace(false); });
    qApp->installEventFilter(new InputWatcher(this, &m_readerActed, [this] {
        if (m_pendingPlace.pending())
            m_placeTimer->start(0);
    }));

    // The navigation bar's previous and next page are the page-by-page moves that join.
    for (const viewer::CollectionTab* tab : m_tabs)
        for (QToolButton* b : {tab->bar()->previousButton(), tab->bar()->nextButton()})
            connect(b, &QToolButton::clicked, this, &frmMain::markPlainMove);
    updateHistoryCommands();
}

Place frmMain::placeShown() const
{
    Place p;
    const int t = m_tabMain->currentIndex();
    if (t < 0 || t >= N || !m_state.DbLoaded(t))
        return p;
    try {
        QString reason;
        p.page = tab(t).pageShown(&reason);
    } catch (const std::exception&) {
        return p;
    }
    p.tab = t;
    p.found = m_state.FoundMode(t);
    if (p.found) {
        p.query = data(t).recordSource();
        // The page store's own choice: another tab's query since has cleared the shared one.
        p.wholeWords = data(t).wholeWords();
        for (const QString& w : m_state.SearchWord())
            p.words << w;
    }
    return p;
}

void frmMain::startHistory()
{
    m_historyStarted = true;
    m_history.record(placeShown(), History::Move::Command);
    updateHistoryCommands();
}

void frmMain::reopenLastPlaces()
{
    if (!viewer::ReopenWhereLeftOff())
        return;
    const viewer::LastPlaces last = viewer::ReadLastPlaces();
    for (int t = 0; t < N; ++t) {
        if (!m_state.DbLoaded(t) || last.pages[size_t(t)] < 0)
            continue;
        tab(t).showPageOrFirst(last.pages[size_t(t)]);
    }
    // A store no longer loaded: the start stays the system's.
    if (last.tab >= 0 && last.tab < N && m_state.DbLoaded(last.tab))
        m_tabMain->setCurrentIndex(last.tab);
}

void frmMain::keepLastPlaces()
{
    viewer::LastPlaces places;
    places.tab = m_tabMain->currentIndex();
    for (int t = 0; t < N; ++t) {
        if (m_state.DbLoaded(t))
            places.pages[size_t(t)] = tab(t).currentPage();
    }
    viewer::WriteLastPlaces(places);
}

void frmMain::placeChanged(bool tabOnly)
{
    if (!m_historyStarted || m_restoringPlace || m_unloaded)
        return;
    m_pendingPlace.moved(tabOnly);
    if (m_placeTimer && !m_placeTimer->isActive())
        m_placeTimer->start(0);
}

void frmMain::markPlainMove()
{
    m_pendingPlace.plainMove();
}

void frmMain::settlePlace(bool now)
{
    if (!m_pendingPlace.pending())
        return;
    // Inside a move (its validate lets events run) or a walk over the pages the place is not
    // yet where the command ends.
    if (!now && (m_inPageMove || m_pageViewHolds > 0 || m_restoringPlace)) {
        m_placeTimer->start(1);
        return;
    }
    // While the window is out of sight (the index over it) the reader sees no page: the place
    // counts once the window is back.
    if (!now && !isVisible())
        return;
    const History::Move how = m_pendingPlace.take();
    m_placeTimer->stop();
    if (m_readerActed)
        m_history.confirm();
    m_readerActed = false;
    m_history.record(placeShown(), how);
    updateHistoryCommands();
}

void frmMain::updateHistoryCommands()
{
    if (m_mnuBack)
        m_mnuBack->setEnabled(m_history.canGoBack());
    if (m_mnuForward)
        m_mnuForward->setEnabled(m_history.canGoForward());
}

void frmMain::GoBack()
{
    settlePlace(true);
    if (const std::optional<Place> p = m_history.back())
        ShowPlace(*p);
    updateHistoryCommands();
}

void frmMain::GoForward()
{
    settlePlace(true);
    if (const std::optional<Place> p = m_history.forward())
        ShowPlace(*p);
    updateHistoryCommands();
}

void frmMain::ShowPlace(const Place& p)
{
    showPlaceQuietly(p);
    m_history.amend(placeShown());
}

bool frmMain::OpenPlace(const Place& p)
{
    settlePlace(true);
    const bool shown = showPlaceQuietly(p);
    // A move of its own, as a command's.
    m_history.confirm();
    m_readerActed = false;
    m_history.record(placeShown(), History::Move::Command);
    updateHistoryCommands();
    return shown;
}

bool frmMain::showPlaceQuietly(const Place& p)
{
    if (!p.valid() || p.tab >= N || !m_state.DbLoaded(p.tab))
        return false;
    bool shown = false;
    m_restoringPlace = true;
    SetBusyPointer(true);
    if (m_tabMain->currentIndex() != p.tab)
        m_tabMain->setCurrentIndex(p.tab);
    const int t = p.tab;
    const bool wasFound = m_state.FoundMode(t);
    {
        // The page view is given the page the steps end on, as Reset gives it.
        const modMain::PageViewsHeld held(this);
        try {
            if (p.found) {
                modMain::State::Words words;
                for (int k = 0; k < modMain::QueryWordCount; ++k)
                    words[std::size_t(k)] = p.words.value(k);
                m_state.setQuery(t, p.query, words, p.wholeWords);
            }
            m_state.SetFoundMode(p.found);
            shown = tab(t).showPlace(p, wasFound);
        } catch (const platform::StoreError& e) {
            platform::Dialogs::message(tr("Error in Showing a Page: \n\n%1").arg(e.description()));
        }
    }
    // The highlights of the mode shown, and no mark left from before.
    FormatText();
    ColorText();
    SetBusyPointer(false);
    m_restoringPlace = false;
    m_pendingPlace.drop();
    return shown;
}

void frmMain::focusAfterJump()
{
    const int t = m_tabMain->currentIndex();
    if (t < 0 || t >= N || !m_state.DbLoaded(t))
        return;
    activateWindow();
    QWidget* target = txtholytext(t);
    if (!NotesHidden && txtNote(t)->isVisible() && txtNote(t)->isEnabled())
        target = txtNote(t);
    target->setFocus(Qt::OtherFocusReason);
}

bool frmMain::hintReadOnlyTyping(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty() || !key->text().at(0).isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    for (const viewer::CollectionTab* tab : m_tabs) {
        const platform::RichTextView* view = tab->pageView();
        if (watched != view && watched != view->viewport())
            continue;
        // The page cannot take text: say so, instead of losing what was typed without a sign.
        const QString hint = NotesHidden
                                 ? tr("The page cannot be typed into: \"View Study Note\" opens this page's "
                                      "note for writing.")
                                 : tr("The page cannot be typed into. Your note goes in the box below it.");
        sayOnStatusLine(hint);
        describePlaceNow(hint);
        return true;
    }
    return false;
}
