/*
 * Takes a surah and a verse, picked from lists or typed, and writes them as one text into the
 * first box of the query dialog. Open() reuses a lookup that is already open, or else builds one,
 * hides the query dialog and fills both lists. Both buttons, Esc and a desktop close all end in
 * closeEvent(), which brings the query dialog back; OK writes its text before that. m_unloading
 * records that this closing work has run, and the destructor and the KeepInFront callback read it
 * too. The shared lookup flag is cleared here but not set by Open().
 */
#include "frmQuran.h"

#include "DialogParts.h"
#include "LookupReadings.h"
#include "MainWindowApi.h"
#include "Twips.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Twips = platform::Twips;
using platform::IgnoringErrors;
using platform::PlaceTwipsSized;

namespace {

platform::SingleDialog<frmQuran> theDialog;

// Sizes are in twips, 1440 to the inch, so at 96 dpi the form is 3870 / 15 = 258 by 1560 / 15 =
// 104 pixels. The help line starts at 1560 - 300 = 1260, just below the buttons, which end at 870
// + 375 = 1245.
constexpr double FormWidth = 3870;
constexpr double FormHeight = 1560;
constexpr double StatusHeight = 300;

} // namespace

frmQuran::frmQuran(modMain::State& state, QWidget* parent)
    // No control box, nothing to minimise or maximise.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setObjectName(u"frmQuran"_s);
    setWindowTitle(tr("Special Qur'án Search"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    platform::KeepInFront(
        this, [this] { return m_unloading; },
        [this]() -> QWidget* { return modMain::windowOf(m_state.mainWindow()); });
    buildControls();
    setFixedSize(Twips::toPixelsX(FormWidth), Twips::toPixelsY(FormHeight));
}

frmQuran::~frmQuran()
{
    // Taken away with the window that owns it: the query dialog must not wait for it. One that
    // was unloaded has cleared the flag already, and a newer lookup may have set it again.
    if (!m_unloading)
        m_state.setLookupOpen(false);
}

frmQuran* frmQuran::instance()
{
    return theDialog.get();
}

frmQuran* frmQuran::Open(modMain::State& state)
{
    if (frmQuran* open = theDialog.raise())
        return open;
    // Owned by the main window: the query dialog is hidden while this is open.
    auto* d = new frmQuran(state, modMain::windowOf(state.mainWindow()));
    theDialog.set(d);
    IgnoringErrors([d] { modMain::CenterForm(d); });
    IgnoringErrors([] {
        if (frmQuery* q = frmQuery::instance())
            q->hide();
    });
    IgnoringErrors([d] {
        d->m_cboSurah->addItems(options::NumberList(options::SurahCount));
        d->m_cboSurah->setCurrentIndex(0);
    });
    // The verse list is the same for every surah: it is filled once and does not change with the
    // surah chosen.
    IgnoringErrors([d] {
        d->m_cboVerse->addItems(options::NumberList(options::QuranVerseCount));
        d->m_cboVerse->setCurrentIndex(0);
    });
    d->show();
    IgnoringErrors([d] { modMain::CenterForm(d); });
    d->raise();
    d->activateWindow();
    d->m_cboSurah->setFocus(Qt::OtherFocusReason);
    return d;
}

void frmQuran::buildControls()
{
    const auto combo = [this](const QString& name, const QString& accessible, const QString& helpLine) {
        auto* c = new QComboBox;
        c->setObjectName(name);
        c->setEditable(true);
        platform::NameComboBox(c, accessible);
        // A typed number is used as typed, not added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(15);
        // The filter sits on the combo box, not on its line edit, because an editable QComboBox
        // takes the focus on behalf of its line edit.
        c->installEventFilter(this);
        m_helpLines.insert(c, helpLine);
        return c;
    };
    m_fraQuran = new QGroupBox(tr("Suráh"), this);
    m_fraQuran->setObjectName(u"fraQuran"_s);
    m_cboSurah = combo(u"cboSurah"_s, tr("Suráh"), tr("Selects the Surah to look for"));
    (new QVBoxLayout(m_fraQuran))->addWidget(m_cboSurah);
    PlaceTwipsSized(m_fraQuran, 60, 0, 1845, 780);

    m_fraVerse = new QGroupBox(tr("Verse"), this);
    m_fraVerse->setObjectName(u"fraVerse"_s);
    m_cboVerse = combo(u"cboVerse"_s, tr("Verse"), tr("Selects the Verse to look for"));
    (new QVBoxLayout(m_fraVerse))->addWidget(m_cboVerse);
    PlaceTwipsSized(m_fraVerse, 1965, 0, 1845, 780);

    const QString buttons[2] = {tr("&OK"), tr("&Cancel")};
    const QString buttonHelp[2] = {tr("Uses settings"), tr("Cancels operation")};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(buttons[k], this);
        b->setObjectName(u"cmdQuran_%1"_s.arg(k));
        b->setAccessibleName(QString(buttons[k]).remove(u'&'));
        b->installEventFilter(this);
        m_helpLines.insert(b, buttonHelp[k]);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdQuran_Click(k); });
        m_cmdQuran[std::size_t(k)] = b;
    }
    // With autoDefault off, Cancel does not become the default button when it gets the focus;
    // Enter still means OK.
    m_cmdQuran[OK]->setDefault(true);
    m_cmdQuran[Cancel]->setAutoDefault(false);
    PlaceTwipsSized(m_cmdQuran[OK], 60, 870, 1845, 375);
    PlaceTwipsSized(m_cmdQuran[Cancel], 1965, 870, 1845, 375);

    const platform::HelpLine help = platform::AddHelpLine(this, u"help"_s, tr("Help"));
    m_help = help.bar;
    m_helpText = help.text;
    PlaceTwipsSized(m_help, 0, FormHeight - StatusHeight, FormWidth, StatusHeight);

    setTabOrder(m_cboSurah, m_cboVerse);
    setTabOrder(m_cboVerse, m_cmdQuran[OK]);
    setTabOrder(m_cmdQuran[OK], m_cmdQuran[Cancel]);
}

QString frmQuran::helpText() const
{
    return m_helpText->text();
}

void frmQuran::cmdQuran_Click(int k)
{
    if (k == OK) {
        // For an editable box this is the text in its edit field, so a typed entry counts even
        // when the list lacks it.
        const QString surah = m_cboSurah->currentText();
        const QString verse = m_cboVerse->currentText();
        if (frmQuery* q = frmQuery::instance())
            IgnoringErrors([&] { q->txtQuery(0)->setText(options::SurahVerseText(surah, verse)); });
    }
    unload();
}

void frmQuran::unload()
{
    close();
}

// QDialog's own reject() hides the dialog without a closeEvent(), which would leave the query
// dialog hidden and the shared flag set.
void frmQuran::reject()
{
    // Esc is "Cancel".
    cmdQuran_Click(Cancel);
}

// The base class version is not called, since it would call reject() and so ask for another close.
void frmQuran::closeEvent(QCloseEvent* e)
{
    // Either button, or a close from the desktop all the same, though there is no close box.
    e->accept();
    if (m_unloading)
        return;
    m_unloading = true;
    // Deletion waits for the event loop, so the dialog is forgotten now: instance() stops
    // returning it and Open() can build a new one.
    theDialog.forget(this);
    IgnoringErrors([] {
        if (frmQuery* q = frmQuery::instance()) {
            q->show();
            q->raise();
            q->activateWindow();
        }
    });
    // Cleared last, so code that runs while the query dialog is being shown still finds the flag
    // set.
    m_state.setLookupOpen(false);
}

bool frmQuran::eventFilter(QObject* watched, QEvent* e)
{
    const auto it = m_helpLines.constFind(watched);
    if (it == m_helpLines.constEnd())
        return QDialog::eventFilter(watched, e);
    // Null for the buttons. Boxes therefore change the help line only on focus, buttons on focus
    // and on mouse movement.
    auto* c = qobject_cast<QComboBox*>(watched);
    switch (e->type()) {
    case QEvent::FocusIn:
        m_helpText->setText(*it);
        // The whole number is selected, so that typing replaces it.
        if (c && c->lineEdit())
            QTimer::singleShot(0, c->lineEdit(), &QLineEdit::selectAll);
        break;
    case QEvent::Enter:
    case QEvent::MouseMove:
        // The buttons say what they do when the mouse moves over them.
        if (!c)
            m_helpText->setText(*it);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}
