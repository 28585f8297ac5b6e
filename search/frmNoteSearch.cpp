#include "frmNoteSearch.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "MainWindowApi.h"
#include "StoreError.h"
#include "Twips.h"
#include "modMain.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {
platform::SingleDialog<frmNoteSearch> theDialog;
} // namespace

frmNoteSearch::frmNoteSearch(modMain::State& state, QWidget* parent)
    // A tool window has no taskbar entry and stays above the main window; without the system
    // menu hint there is no control box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmNoteSearch"_s);
    setWindowTitle(u"Search Notes"_s);
    setAccessibleName(u"Search Notes"_s);
    setModal(false);
    platform::KeepInFront(this, [this] { return m_closed; });
    setFixedSize(platform::Twips::toPixelsX(4680), platform::Twips::toPixelsY(1125));
    buildControls();
    modMain::CenterForm(this);
    theDialog.set(this);
}

frmNoteSearch::~frmNoteSearch()
{
    theDialog.forget(this);
}

void frmNoteSearch::buildControls()
{
    const QString prompt = u"Enter text to look for on this database's notes."_s;
    m_lbl = new QLabel(prompt, this);
    m_lbl->setObjectName(u"lblNoteSearch"_s);
    m_lbl->setAccessibleName(prompt);
    platform::PlaceTwips(m_lbl, 120, 240, 3255, 255);

    m_txt = new QLineEdit(this);
    m_txt->setObjectName(u"txtNoteSearch"_s);
    m_txt->setAccessibleName(prompt);
    platform::PlaceTwips(m_txt, 120, 600, 3255, 285);
    m_lbl->setBuddy(m_txt);

    const QString captions[2] = {u"Ok"_s, u"Cancel"_s};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(captions[k], this);
        b->setObjectName(u"cmdNoteSearch_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(captions[k]));
        platform::PlaceTwips(b, 3600, k == 0 ? 120 : 600, 975, 375);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdNoteSearch_Click(k); });
        m_cmd[std::size_t(k)] = b;
    }
    m_cmd[Ok]->setDefault(true);
    setTabOrder(m_txt, m_cmd[Ok]);
    setTabOrder(m_cmd[Ok], m_cmd[Cancel]);
    m_txt->setFocus(Qt::OtherFocusReason);
}

frmNoteSearch* frmNoteSearch::instance()
{
    return theDialog.get();
}

frmNoteSearch* frmNoteSearch::Open(modMain::State& state)
{
    frmNoteSearch* f =
        theDialog.open([&] { return new frmNoteSearch(state, modMain::windowOf(state.mainWindow())); });
    f->m_txt->setFocus(Qt::OtherFocusReason);
    return f;
}

void frmNoteSearch::unload()
{
    m_closed = true;
    theDialog.forget(this);
    // Hidden now, unloaded when the press is done: what runs after it may let events run,
    // and they must not delete the dialog under it.
    hide();
}

void frmNoteSearch::reject()
{
    cmdNoteSearch_Click(Cancel);
}

void frmNoteSearch::cmdNoteSearch_Click(int k)
{
    if (m_closed)
        return;
    press(k);
    if (m_closed)
        close();
}

void frmNoteSearch::press(int k)
{
    if (k == Cancel) {
        unload();
        return;
    }
    modMain::MainWindowApi* w = m_state.mainWindow();
    const int t = w ? w->currentTab() : -1;
    if (!w || t < 0)
        return;
    platform::BusyPointer busy;
    try {
        platform::Recordset& notes = w->notes(t).recordset();
        notes.findFirst(search::NoteCriteria(m_txt->text()));
        if (notes.noMatch()) {
            busy.done();
            Dialogs::message(u"Text not found in your notes for this database."_s, Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, {}, this);
            return;
        }
        bool ok = false;
        const qlonglong page = notes.field(u"index"_s).toLongLong(&ok);
        if (!ok)
            throw platform::StoreError(u"The page of the note has no page number."_s);
        platform::Recordset& pages = w->pages(t).recordset();
        pages.findPage(page);
        // A page outside the found pages: the tab goes back to all pages, so that the page
        // shown is the one whose note is shown.
        if (pages.noMatch() && m_state.FoundMode(t)) {
            w->backToAllPages();
            w->pages(t).recordset().findPage(page);
        }
        w->focusNote(t);
        busy.done();
        unload();
    } catch (const std::exception& e) {
        Dialogs::message(u"Error in Note Search: "_s + u"\n\n"_s + platform::describeError(e),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        busy.done();
        unload();
    }
}
