/*
 * Builds a word query over one collection, runs it and has the main window show the pages found.
 * OK stores the entries, lets MakeSQLString put the query into the shared state, and then runs it
 * through DisplaySQLResults and ExecuteSQL, which take no query as an argument. Entries are kept
 * in that state by tab, so choosing an author saves those of the tab being left before loading
 * those of the new one. The dialog is hidden before a search and deleted only from the event loop,
 * because progress steps and messages let events run while its members are still read.
 */
#include "frmQuery.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "MainWindowApi.h"
#include "QueryBuilder.h"
#include "StoreError.h"
#include "Twips.h"
#include "frmWorking.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::Dialogs;
namespace Twips = platform::Twips;
using platform::IgnoringErrors;
using platform::PlaceTwips;

namespace {
// The constructor registers the dialog here; hideForRun and the destructor take it out.
platform::SingleDialog<frmQuery> theDialog;

QString initialHelp()
{
    return frmQuery::tr("Search current Database");
}
QString wordHelp()
{
    return frmQuery::tr("Enter the text here to search for");
}
QString buttonHelp(int k)
{
    // Indexed by button number, so the order must match the Button values, and k must be 0 to 3.
    // The macro only marks the texts for translation; tr() looks them up at each call.
    static const char* const texts[4] = {
        QT_TRANSLATE_NOOP("frmQuery", "Starts the search"),
        QT_TRANSLATE_NOOP("frmQuery", "Clears all text from this form"),
        QT_TRANSLATE_NOOP("frmQuery", "Cancels search"),
        QT_TRANSLATE_NOOP("frmQuery", "Advanced search techniques for selected texts")};
    return frmQuery::tr(texts[k]);
}
QString buttonCaptions(int k)
{
    static const char* const texts[4] = {
        QT_TRANSLATE_NOOP("frmQuery", "&OK"), QT_TRANSLATE_NOOP("frmQuery", "C&lear Form"),
        QT_TRANSLATE_NOOP("frmQuery", "&Cancel"), QT_TRANSLATE_NOOP("frmQuery", "&Advanced")};
    return frmQuery::tr(texts[k]);
}
// The frame over the works of the collection named; without a name, as its list is named.
QString booksCaption(const QString& name)
{
    return frmQuery::tr("Search only these works from %1").arg(name);
}
QString dialogCaption(const QString& name)
{
    return frmQuery::tr("Query the Writings of: %1").arg(name);
}

constexpr int WidthTwips = 6255;
constexpr int HeightTwips = 5325;
constexpr int HelpHeightTwips = 345;
// Rows 360 apart. Word i and the connector before it share WordTops[i], so the first row has no
// connector.
constexpr int WordTops[frmQuery::WordCount] = {1440, 1800, 2160, 2520, 2880, 3240, 3600};
// By index, not by place: index 3 stands at 2400, second from the left.
constexpr int ButtonLefts[4] = {1200, 3600, 4800, 2400}; // by cmdQuery index

void step(const QString& message, int value)
{
    modMain::ShowProgress(message, value);
    // The search blocks the event loop, so the progress window is repainted only here. Other
    // events run here too, which is why the dialog must be hidden before the first step.
    QCoreApplication::processEvents();
}

modMain::MainWindowApi& mainWindow(const modMain::State& state)
{
    modMain::MainWindowApi* m = state.mainWindow();
    // Turns a missing window into an exception, so callers need a try block around the call.
    if (!m)
        throw platform::StoreError(frmQuery::tr("The main window is not open."));
    return *m;
}

// A window whose activation does not count as the user turning to another window: message
// boxes and the common dialogs, popups, the progress window.
bool countsAsAnotherWindow(const QWidget* w, const QWidget* self)
{
    // A null w means that no window of this application is active, as when the user has gone to
    // another program.
    if (!w || w == self || self->isAncestorOf(w))
        return false;
    // While a modal window is open anywhere in the application, no change of activation counts.
    if (w->isModal() || QApplication::activeModalWidget())
        return false;
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        return false;
    return w != modMain::WorkingWindow();
}
} // namespace

frmQuery* frmQuery::instance()
{
    return theDialog.get();
}

frmQuery* frmQuery::Open(modMain::State& state)
{
    frmQuery* d = theDialog.get();
    const bool fresh = !d;
    if (fresh)
        d = new frmQuery(state, modMain::windowOf(state.mainWindow()));
    d->show();
    // An open dialog keeps its place and its help line; only a new one is centred and reset.
    if (fresh) {
        // Centred once more now that the frame around it is known; the first word box took
        // the focus on the way, which is not the user's move.
        modMain::CenterForm(d);
        d->setHelp(initialHelp());
    }
    d->raise();
    d->activateWindow();
    return d;
}

frmQuery::frmQuery(modMain::State& state, QWidget* parent)
    // Owned by the main window: no task-bar entry; no control box, minimise or maximise button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    theDialog.set(this);
    setObjectName(u"frmQuery"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips::toPixelsX(WidthTwips), Twips::toPixelsY(HeightTwips));
    buildControls();

    // A flag left set from an earlier lookup would stop comeBackInFront from ever acting for this
    // dialog.
    m_state.setLookupOpen(false);
    modMain::CenterForm(this);
    const int t = currentTab();
    // With no tab the name is empty. The titles set from it stay only if SetupQueryForm finds no
    // author to select; otherwise cboAuthor_Click writes them again.
    const QString name = t >= 0 ? modMain::TabCaption[t] : QString();
    setWindowTitle(dialogCaption(name));
    setAccessibleName(windowTitle());
    m_famBooks->setTitle(booksCaption(name));
    m_famBooks->setAccessibleName(m_famBooks->title());
    platform::NameComboBox(m_cboBooks, m_famBooks->title());
    SetupQueryForm();
    // The set-up's author change wrote its line; the dialog opens with its own.
    setHelp(initialHelp());
    m_txtQuery[0]->setFocus(Qt::OtherFocusReason);
}

frmQuery::~frmQuery()
{
    theDialog.forget(this);
}

void frmQuery::buildControls()
{
    // The frames first, so that the controls drawn over them lie above them.
    const auto frame = [this](const QString& name, const QString& title, int l, int t, int w, int h) {
        auto* f = new QGroupBox(title, this);
        f->setObjectName(name);
        f->setAccessibleName(title);
        PlaceTwips(f, l, t, w, h);
        return f;
    };
    m_famBooks = frame(u"famBooks"_s, booksCaption({}), 0, 120, 3615, 855);
    m_famAuthor = frame(u"famAuthor"_s, tr("Author to Search"), 3720, 120, 2415, 855);
    m_famQuery = frame(u"famQuery"_s, tr("Enter text(s) to search for"), 0, 1080, 6135, 3855);

    m_cboBooks = new QComboBox(this);
    m_cboBooks->setObjectName(u"cboBooks"_s);
    PlaceTwips(m_cboBooks, 240, 480, 3135, 315);
    platform::NameComboBox(m_cboBooks, booksCaption({}).trimmed());

    m_cboAuthor = new QComboBox(this);
    m_cboAuthor->setObjectName(u"cboAuthor"_s);
    PlaceTwips(m_cboAuthor, 3960, 480, 1935, 315);
    platform::NameComboBox(m_cboAuthor, tr("Author to Search"));
    connect(m_cboAuthor, &QComboBox::currentIndexChanged, this, [this] {
        // The signal also fires when code fills the list, since the first item added to an empty
        // combo box becomes current. Without the flag, the set-up would switch tabs by itself.
        if (!m_settingUp)
            cboAuthor_Click();
    });

    for (int i = 0; i < WordCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(u"txtQuery_%1"_s.arg(i));
        box->setAccessibleName(tr("Word %1").arg(i + 1));
        PlaceTwips(box, 1200, WordTops[i], 4695, 285);
        box->installEventFilter(this);
        m_txtQuery[std::size_t(i)] = box;
        if (i == 0)
            continue;
        // Connector i - 1 stands beside word i and joins it to what comes before.
        auto* join = new QComboBox(this);
        join->setObjectName(u"cboAndOr_%1"_s.arg(i - 1));
        PlaceTwips(join, 240, WordTops[i], 855, 315);
        platform::NameComboBox(join, tr("Connector %1").arg(i));
        m_cboAndOr[std::size_t(i - 1)] = join;
    }

    m_chkWholeWord = new QCheckBox(tr("Whole words only ('peace' will not then find 'peaceful')"), this);
    m_chkWholeWord->setObjectName(u"chkWholeWord"_s);
    m_chkWholeWord->setAccessibleName(m_chkWholeWord->text());
    PlaceTwips(m_chkWholeWord, 240, 4080, 4815, 255);
    m_chkWholeWord->setChecked(false);

    // In the order they stand, left to right: OK, Advanced, Clear Form, Cancel.
    for (const int k : {int(OK), int(Advanced), int(ClearForm), int(Cancel)}) {
        auto* b = new QPushButton(buttonCaptions(k), this);
        b->setObjectName(u"cmdQuery_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(buttonCaptions(k)));
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
        // would then take Enter. Switched off, Enter stays with OK whichever button has the focus;
        // Space presses the focused one.
        b->setAutoDefault(false);
        PlaceTwips(b, ButtonLefts[k], 4440, 1095, 375);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdQuery_Click(k); });
        m_cmdQuery[std::size_t(k)] = b;
    }
    m_cmdQuery[OK]->setDefault(true);
    // Stays off until cboAuthor_Click finds an author that has a lookup.
    m_cmdQuery[Advanced]->setEnabled(false);

    m_help = platform::AddHelpLine(this, u"help"_s, tr("Status"), tr("Search current Database")).bar;
    // Starts at 5325 - 345 = 4980, just under the query frame, which ends at 1080 + 3855 = 4935.
    PlaceTwips(m_help, 0, HeightTwips - HelpHeightTwips, WidthTwips, HelpHeightTwips);

    // The keyboard follows the boxes top to bottom, each connector before its word.
    QWidget* order[] = {m_cboBooks, m_cboAuthor, m_txtQuery[0]};
    QWidget::setTabOrder(order[0], order[1]);
    QWidget::setTabOrder(order[1], order[2]);
    QWidget* last = m_txtQuery[0];
    // Gives the chain word 0, connector 0, word 1, connector 1 and so on, with last as its end so
    // far.
    for (int i = 1; i < WordCount; ++i) {
        QWidget::setTabOrder(last, m_cboAndOr[std::size_t(i - 1)]);
        QWidget::setTabOrder(m_cboAndOr[std::size_t(i - 1)], m_txtQuery[std::size_t(i)]);
        last = m_txtQuery[std::size_t(i)];
    }
    // The box below the words comes after them, as it stands.
    QWidget::setTabOrder(last, m_chkWholeWord);
    last = m_chkWholeWord;
    for (const int k : {int(OK), int(Advanced), int(ClearForm), int(Cancel)}) {
        QWidget::setTabOrder(last, m_cmdQuery[std::size_t(k)]);
        last = m_cmdQuery[std::size_t(k)];
    }
}

QString frmQuery::helpText() const
{
    // The text sits in a label inside the bar, found by its object name; if there is none, reading
    // gives an empty string and setHelp does nothing.
    const auto* line = m_help->findChild<QLabel*>(u"helpText"_s);
    return line ? line->text() : QString();
}

void frmQuery::setHelp(const QString& text)
{
    if (auto* line = m_help->findChild<QLabel*>(u"helpText"_s))
        line->setText(text);
}

int frmQuery::currentTab() const
{
    const modMain::MainWindowApi* m = m_state.mainWindow();
    if (!m)
        return -1;
    return m->currentTab();
}

void frmQuery::fillBooks(int t)
{
    m_cboBooks->clear();
    // Position 0 stands for the whole collection, and MakeSQLString falls back to it. It is the
    // only entry when t is out of range.
    m_cboBooks->addItem(tr("Search All Texts"));
    if (t >= 0 && t < modMain::CollectionCount)
        for (int p = 0; p < modMain::BookListSize; ++p)
            if (modMain::BookList[p][t].size() >= 2)
                m_cboBooks->addItem(modMain::BookList[p][t]);
    m_cboBooks->setCurrentIndex(0);
}

void frmQuery::SetupQueryForm()
{
    using namespace modMain;
    // Held while the lists are filled, so that cboAuthor_Click does not run on half-built ones.
    // Each step is wrapped on its own, so that an error in one does not keep the next from
    // running.
    m_settingUp = true;
    IgnoringErrors([this] {
        for (QComboBox* join : m_cboAndOr) {
            join->clear();
            join->addItems({u"AND"_s, u"OR"_s});
        }
    });
    // Must follow the filling of the connectors: setting an index on an empty combo box has no
    // effect.
    IgnoringErrors([this] { SetupOldQueryTexts(); });
    IgnoringErrors([this] { fillBooks(currentTab()); });
    IgnoringErrors([this] {
        m_cboAuthor->clear();
        // Two maps that undo each other: comboPos goes from collection to list position,
        // comboAuthor from position to collection. With only collections 0 and 2 loaded,
        // comboPos[2] is 1 and comboAuthor[1] is 2. Positions that are not filled keep the values
        // the state had.
        std::array<int, CollectionCount> comboPos{};
        std::array<int, CollectionCount> comboAuthor{};
        for (int i = 0; i < CollectionCount; ++i)
            comboAuthor[std::size_t(i)] = m_state.ComboAuthor(i);
        for (int i = 0; i < CollectionCount; ++i) {
            if (!m_state.DbLoaded(i))
                continue;
            const int at = m_cboAuthor->count();
            m_cboAuthor->addItem(AuthorName[i]);
            comboPos[std::size_t(i)] = at;
            comboAuthor[std::size_t(at)] = i;
        }
        // Must come before the author is selected below, because cboAuthor_Click finds its
        // collection through this map.
        m_state.setAuthorList(comboPos, comboAuthor);
    });
    m_settingUp = false;
    IgnoringErrors([this] {
        const int t = currentTab();
        if (t < 0 || m_cboAuthor->count() == 0)
            return;
        m_settingUp = true;
        // Selecting an index that is already current sends no signal, and the first author is
        // current from the filling. So the signal is held off and cboAuthor_Click called by hand,
        // which runs it exactly once either way.
        m_cboAuthor->setCurrentIndex(m_state.AuthorComboPos(t));
        m_settingUp = false;
        cboAuthor_Click();
    });
    // Clears the flag again in case an error left the step above while it was set; the author list
    // would otherwise stay dead.
    m_settingUp = false;
}

void frmQuery::SetupOldQueryTexts()
{
    const int t = currentTab();
    if (t < 0)
        return;
    for (int i = 0; i < WordCount; ++i)
        IgnoringErrors([&] { m_txtQuery[std::size_t(i)]->setText(m_state.OldQueryText(i, t)); });
    for (int i = 0; i < JoinCount; ++i)
        IgnoringErrors([&] {
            // Anything but AND, an empty text included, selects OR, the second entry.
            m_cboAndOr[std::size_t(i)]->setCurrentIndex(m_state.OldQueryJoin(i, t) == u"AND"_s ? 0 : 1);
        });
    IgnoringErrors([&] { m_chkWholeWord->setChecked(m_state.OldQueryWhole(t)); });
}

// The counterpart of SetupOldQueryTexts: files words, connectors and the whole-words choice under
// the current tab. Without a tab nothing is stored.
void frmQuery::RememberOldQuery()
{
    const int t = currentTab();
    if (t < 0)
        return;
    std::array<QString, WordCount> words;
    std::array<QString, JoinCount> joins;
    for (int i = 0; i < WordCount; ++i)
        words[std::size_t(i)] = m_txtQuery[std::size_t(i)]->text();
    for (int i = 0; i < JoinCount; ++i)
        joins[std::size_t(i)] = m_cboAndOr[std::size_t(i)]->currentIndex() == 0 ? u"AND"_s : u"OR"_s;
    m_state.rememberQuery(t, words, joins);
    m_state.rememberWholeWords(t, m_chkWholeWord->isChecked());
}

void frmQuery::cboAuthor_Click()
{
    // The index is -1 while the list is empty.
    const int pos = m_cboAuthor->currentIndex();
    if (pos < 0 || pos >= modMain::CollectionCount)
        return;
    // Must come before showTab: the entries are filed under the current tab, so after the switch
    // they would overwrite those of the new collection.
    RememberOldQuery();
    if (modMain::MainWindowApi* m = m_state.mainWindow()) {
        m->showTab(m_state.ComboAuthor(pos));
        QCoreApplication::processEvents();
    }
    const QString name = m_cboAuthor->currentText();
    setWindowTitle(dialogCaption(name));
    setAccessibleName(windowTitle());
    m_famBooks->setTitle(booksCaption(name));
    m_famBooks->setAccessibleName(m_famBooks->title());
    SetupOldQueryTexts();
    fillBooks(currentTab());
    // A lookup fills the words in for these two; without its window there is nothing to offer.
    const bool quran = name.contains(u"Qur"_s) && m_state.hasOpener(modMain::Form::Quran);
    // Leaving out the first letter lets the test match the word with a capital or a small b.
    const bool bible = name.contains(u"ible"_s) && m_state.hasOpener(modMain::Form::Verse);
    m_cmdQuery[Advanced]->setEnabled(quran || bible);
    setHelp(tr("Chooses which texts to search through"));
}

bool frmQuery::MakeSQLString()
{
    search::QueryInput in;
    for (int i = 0; i < WordCount; ++i)
        in.words[std::size_t(i)] = m_txtQuery[std::size_t(i)]->text();
    // The entries are the fixed words AND and OR, not translated ones, so the shown text can go
    // into the query.
    for (int i = 0; i < JoinCount; ++i)
        in.joins[std::size_t(i)] = m_cboAndOr[std::size_t(i)]->currentText();
    in.workPosition = qMax(0, m_cboBooks->currentIndex());
    in.workTitle = m_cboBooks->currentText();
    const int t = currentTab();
    in.collection = t;

    const search::QueryOutput out = search::MakeSQLString(in);
    // A refused query leaves no query text and still its words, as before.
    // The query text as built for words anywhere; the whole-words choice goes beside it.
    m_state.setQuery(t, out.ok ? out.sql : QString(), out.searchWords, m_chkWholeWord->isChecked());
    // The state has been set by now, so a refused query has also replaced the one before it. False
    // tells the OK branch to keep the dialog open for a correction.
    if (!out.ok) {
        Dialogs::message(search::RefusalMessage(), Dialogs::Icon::Information, Dialogs::Buttons::Ok, {},
                         this);
        m_txtQuery[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmQuery::hideForRun()
{
    // Set before hide(), which takes the activation away: changeEvent then sees a closed dialog
    // and does not bring it back. Nothing is deleted here, because the run still reads the word
    // boxes.
    m_closed = true;
    theDialog.forget(this);
    hide();
}

void frmQuery::unload()
{
    hideForRun();
    // Several paths can end here; the flag leaves the deletion requested once. deleteLater waits
    // for the event loop, so callers may still use members after unload.
    if (!m_deleting) {
        m_deleting = true;
        deleteLater();
    }
}

void frmQuery::DisplaySQLResults()
{
    // Run from OK, the dialog is left for cmdQuery_Click to unload, which still has work to do
    // with it; run otherwise, it unloads itself at the end.
    const bool fromOk = m_inOk;
    try {
        hideForRun();
        // Lets the dialog vanish from the screen before the progress window comes up; the next
        // call lets that one paint.
        QCoreApplication::processEvents();
        modMain::ShowWorking();
        QCoreApplication::processEvents();
        step(tr("Setting up Query"), 20);
        mainWindow(m_state); // nothing to search without it
        m_state.SetFoundMode(true);
        RememberOldQuery();
        step(tr("Doing the Search"), 30);
        // Reports its own errors and does not pass them on, so the progress still runs to its end
        // after a failed search. The catch below is for the steps around it.
        ExecuteSQL();
        step(tr("Finished"), 90);
        modMain::UnloadWorking();
    } catch (const std::exception& e) {
        // The dialog is hidden by now, so the main window is the message's parent.
        Dialogs::message(tr("Error in Displaying Search: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {},
                         modMain::windowOf(m_state.mainWindow()));
        // The user cannot close the progress window: it goes with the message.
        modMain::UnloadWorking();
    }
    if (!fromOk)
        unload();
}

void frmQuery::ExecuteSQL()
{
    const int t = currentTab();
    try {
        modMain::MainWindowApi& m = mainWindow(m_state);
        if (t < 0)
            throw platform::StoreError(tr("No collection is chosen."));
        // True ends the work here, with the found pages shown; only an empty result goes on to the
        // message.
        if (m.showFoundPages(t))
            return;

        step(tr("No matches found"), 50);
        Dialogs::message(tr("No pages contained the text you are looking for."), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, {}, m.window());
        step(tr("Restoring settings"), 70);
        // Called only after the user has dismissed the message, so the tab changes back
        // afterwards.
        m.queryFoundNothing(t);
        platform::SetBusyPointer(false);
    } catch (const std::exception& e) {
        // The words as typed go along with the error text, so that the description can refer to
        // them. The boxes can still be read because the dialog is only hidden.
        QStringList typed;
        for (const QLineEdit* box : m_txtQuery)
            typed << box->text();
        Dialogs::message(tr("Error in Setting up Search: \n\n%1")
                             .arg(search::DescribeRejection(platform::describeError(e), typed)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {},
                         modMain::windowOf(m_state.mainWindow()));
        platform::SetBusyPointer(false);
    }
}

void frmQuery::cmdQuery_Click(int k)
{
    switch (Button(k)) {
    case OK: {
        // Stored before the query is checked, so the words are kept even if it is refused.
        RememberOldQuery();
        if (!MakeSQLString())
            return;
        m_inOk = true;
        DisplaySQLResults();
        // Asked for again, because events ran during the search and the window may be gone.
        if (modMain::MainWindowApi* m = m_state.mainWindow())
            m->restyle();
        m_inOk = false;
        unload();
        break;
    }
    // Empties the words and sets each connector to OR. Author, work and the whole-words box stay,
    // and the stored entries change only at the next RememberOldQuery.
    case ClearForm:
        for (QLineEdit* box : m_txtQuery)
            box->clear();
        for (QComboBox* join : m_cboAndOr)
            join->setCurrentIndex(1);
        break;
    case Cancel:
        unload();
        break;
    case Advanced: {
        const QString name = m_cboAuthor->currentText();
        const auto lookup = [this](modMain::Form form) {
            if (!m_state.hasOpener(form))
                return;
            // Set before the window opens: the lookup takes the activation, and comeBackInFront
            // holds still while this flag is on.
            m_state.setLookupOpen(true);
            m_state.open(form);
        };
        if (name.contains(u"Qur"_s))
            lookup(modMain::Form::Quran);
        if (name.contains(u"ible"_s))
            lookup(modMain::Form::Verse);
        break;
    }
    }
}

// Once m_closed is set the request is dropped, so Esc cannot unload a dialog whose search is still
// running.
void frmQuery::reject()
{
    // Esc and a close request are the Cancel button.
    if (!m_closed)
        cmdQuery_Click(Cancel);
}

void frmQuery::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || isActiveWindow() || m_closed)
        return;
    // The window that takes the activation may be told a moment later: look once events have run.
    QTimer::singleShot(0, this, [this] { comeBackInFront(); });
}

void frmQuery::comeBackInFront()
{
    // The state is checked again because this runs from a timer: since the activation changed, the
    // dialog may have closed, become active again or given way to the options or a lookup.
    if (m_closed || !isVisible() || isActiveWindow() || m_state.OptionsOpen() || m_state.LookupOpen())
        return;
    QWidget* now = QApplication::activeWindow();
    if (!countsAsAnotherWindow(now, this))
        return;
    QWidget* owner = parentWidget();
    // The old dialog signs off before the new one registers itself in its constructor, so the new
    // one stays the known dialog. The parent was read first; this object remains valid until the
    // event loop deletes it.
    unload();
    auto* again = new frmQuery(m_state, owner);
    again->show();
    modMain::CenterForm(again);
    again->setHelp(initialHelp());
    again->raise();
    // Taking the activation back from another dialog that keeps itself in front would make
    // the two take it from each other for ever; from the main window it is safe.
    if (now && now == modMain::windowOf(m_state.mainWindow()))
        again->activateWindow();
}

bool frmQuery::eventFilter(QObject* watched, QEvent* e)
{
    const bool enter = e->type() == QEvent::Enter;
    const bool focus = e->type() == QEvent::FocusIn;
    if (enter || focus) {
        // The help follows the user's moves, not the focus coming back with the window.
        const Qt::FocusReason reason = focus ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
        // Only a focus event carries a reason, so entering with the mouse always shows the help,
        // while a return from another window or a popup leaves the line as it is.
        const bool help = enter || (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
        for (int k = 0; k < 4; ++k)
            if (watched == m_cmdQuery[std::size_t(k)] && help)
                setHelp(buttonHelp(k));
        for (QLineEdit* box : m_txtQuery) {
            if (watched != box)
                continue;
            if (help)
                setHelp(wordHelp());
            // Applies to every focus reason, so the text is selected even when the help line is
            // left alone.
            if (focus) {
                box->selectAll();
                // A click places the caret after the focus came: select again once it has.
                QPointer<QLineEdit> guard(box);
                // The focus may have moved on before this runs; the check keeps a box that has
                // lost it from being selected.
                QTimer::singleShot(0, box, [guard] {
                    if (guard && guard->hasFocus())
                        guard->selectAll();
                });
            }
        }
    }
    // The events are only watched and go on to their widgets as usual.
    return QDialog::eventFilter(watched, e);
}
