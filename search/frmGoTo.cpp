/*
 * Takes a typed reference to the page that holds it and puts the verse marker there in the find
 * text's style. A press of Go runs through cmdGoTo_Click to GoToReference, which parses the text,
 * picks a collection, looks the place up in the page texts from pagesOf, has the main window show
 * the page and then marks it. The page texts are held per collection for the life of the dialog,
 * and a timer set in the constructor fills them early. m_closed is set before the window goes, so
 * that late clicks and the timer do nothing.
 */
#include "frmGoTo.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "MainWindowApi.h"
#include "RecordStore.h"
#include "SearchStyle.h"
#include "StoreError.h"
#include "Twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::PlaceTwips;
using search::Reference;

namespace {
// Set by the constructor and forgotten by unload or the destructor, so instance() and Open() stop
// seeing a dialog as soon as it starts to close.
platform::SingleDialog<frmGoTo> theDialog;

QString caption()
{
    return frmGoTo::tr("Go To Reference");
}
QString boxHelp()
{
    return frmGoTo::tr("Type a Bible or Qur'án reference, or a page number");
}
// The texts are only marked for translation in the static table and translated at each call. k is
// not checked: it must be Go (0) or Close (1).
QString buttonCaptions(int k)
{
    static const char* const texts[2] = {QT_TRANSLATE_NOOP("frmGoTo", "&Go"),
                                         QT_TRANSLATE_NOOP("frmGoTo", "&Close")};
    return frmGoTo::tr(texts[k]);
}
QString buttonHelp(int k)
{
    static const char* const texts[2] = {
        QT_TRANSLATE_NOOP("frmGoTo", "Shows the page that holds the reference"),
        QT_TRANSLATE_NOOP("frmGoTo", "Closes this window")};
    return frmGoTo::tr(texts[k]);
}
// The find text's style, the last of the seven.
constexpr int MarkerStyle = modMain::QueryWordCount - 1;

// Sizes in twips, 1440 to the inch: at 15 twips to the pixel the window is 417 by 122 pixels.
constexpr int WidthTwips = 6255;
constexpr int HeightTwips = 1830;
constexpr int HelpHeightTwips = 345;
} // namespace

frmGoTo* frmGoTo::instance()
{
    return theDialog.get();
}

// The lambda builds a dialog when there is none to bring back. The text is selected in either
// case, so that typing replaces the last reference.
frmGoTo* frmGoTo::Open(modMain::State& state)
{
    frmGoTo* w = theDialog.open([&] { return new frmGoTo(state, modMain::windowOf(state.mainWindow())); });
    w->m_txtGoTo->setFocus(Qt::OtherFocusReason);
    w->m_txtGoTo->selectAll();
    return w;
}

frmGoTo::frmGoTo(modMain::State& state, QWidget* parent)
    // A tool window: no task-bar entry, above the main window; no control box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    theDialog.set(this);
    setObjectName(u"frmGoTo"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    platform::KeepInFront(this, [this] { return m_closed; });
    platform::KeepOwnMnemonics(this);
    setWindowTitle(caption());
    setAccessibleName(caption());
    setFixedSize(platform::Twips::toPixelsX(WidthTwips), platform::Twips::toPixelsY(HeightTwips));
    buildControls();
    modMain::CenterForm(this);
    // The pages a reference most likely goes to are read as soon as the window is up, so that
    // Go answers at once.
    QTimer::singleShot(0, this, [this] {
        // Looked up when the timer fires, not when it was set, since the main window or this
        // dialog may have gone by then.
        const modMain::MainWindowApi* m = m_state.mainWindow();
        if (m_closed || !m)
            return;
        const platform::BusyPointer busy;
        // The current tab may be one of the two named before it; the second call then finds the
        // pages held and reads nothing. A failure is silent here and is reported when Go tries
        // again.
        for (const int c : {modMain::BibleCollection, modMain::QuranCollection, m->currentTab()})
            if (c >= 0 && c < modMain::CollectionCount && m_state.DbLoaded(c))
                pagesOf(c, false);
    });
}

frmGoTo::~frmGoTo()
{
    theDialog.forget(this);
}

void frmGoTo::buildControls()
{
    m_lblGoTo = new QLabel(tr("&Reference:"), this);
    m_lblGoTo->setObjectName(u"lblGoTo"_s);
    m_lblGoTo->setAccessibleName(viewer::WithoutMnemonic(m_lblGoTo->text()));
    PlaceTwips(m_lblGoTo, 120, 150, 4455, 255);

    m_txtGoTo = new QLineEdit(this);
    m_txtGoTo->setObjectName(u"txtGoTo"_s);
    m_txtGoTo->setAccessibleName(tr("Reference"));
    PlaceTwips(m_txtGoTo, 120, 450, 4455, 285);
    m_txtGoTo->installEventFilter(this);
    m_lblGoTo->setBuddy(m_txtGoTo);

    const QString examples = tr("For example: John 3:16, 1 Cor 13, Ps 23, 2:255, page 57");
    m_lblExamples = new QLabel(examples, this);
    m_lblExamples->setObjectName(u"lblExamples"_s);
    m_lblExamples->setAccessibleName(examples);
    PlaceTwips(m_lblExamples, 120, 1080, WidthTwips - 240, 255);

    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(buttonCaptions(k), this);
        b->setObjectName(u"cmdGoTo_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(buttonCaptions(k)));
        // QDialog's buttons are auto-default unless told otherwise; without this, Close would
        // become the default button on taking the focus, in place of Go.
        b->setAutoDefault(false);
        PlaceTwips(b, 4800, k == Go ? 120 : 600, 1335, 375);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdGoTo_Click(k); });
        m_cmd[std::size_t(k)] = b;
    }
    m_cmd[Go]->setDefault(true);

    const platform::HelpLine help = platform::AddHelpLine(this, u"help"_s, tr("Status"), boxHelp());
    m_help = help.bar;
    m_helpLine = help.text;
    PlaceTwips(m_help, 0, HeightTwips - HelpHeightTwips, WidthTwips, HelpHeightTwips);

    QWidget::setTabOrder(m_txtGoTo, m_cmd[Go]);
    QWidget::setTabOrder(m_cmd[Go], m_cmd[Close]);
}

QString frmGoTo::helpText() const
{
    return m_helpLine->text();
}

void frmGoTo::setHelp(const QString& text)
{
    m_helpLine->setText(text);
}

// The result points into m_pages and holds until that entry is read again or reset. The collection
// indexes the array unchecked, so callers test its range first.
const std::vector<search::PageText>* frmGoTo::pagesOf(int collection, bool report)
{
    modMain::MainWindowApi* m = m_state.mainWindow();
    if (!m)
        return nullptr;
    const QString path = m->pages(collection).databaseName();
    auto& held = m_pages[std::size_t(collection)];
    // Held pages count only for the path they were read from; a collection whose store path has
    // changed is read again.
    if (held && held->path == path)
        return &held->pages;
    try {
        // Page texts never change while the program runs: only the notes are written.
        StorePages read;
        // Filled apart and moved into the cache only when complete and indexed, so that a read
        // that throws cannot leave half a store behind.
        read.path = path;
        const std::vector<platform::RecordStore::Page> pages = platform::RecordStore::readPages(path);
        read.pages.reserve(pages.size());
        for (const platform::RecordStore::Page& p : pages)
            read.pages.push_back({p.index, p.text, {}, false});
        search::IndexMarkers(read.pages);
        held = std::move(read);
        return &held->pages;
    } catch (const platform::StoreError& e) {
        // Drops pages held from another path too, so the next call reads the store again instead
        // of answering from old texts.
        held.reset();
        if (report)
            Dialogs::message(tr("Error in Going to a Reference: \n\n%1").arg(e.description()),
                             Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        return nullptr;
    }
}

// Both ends of the reference are checked before the main window is touched, so a refused reference
// leaves the shown page as it was.
bool frmGoTo::GoToReference(const QString& typed)
{
    modMain::MainWindowApi* m = m_state.mainWindow();
    if (!m)
        return false;
    const Reference r = search::ReadReference(typed);
    // Tells the user, selects the text for another try and returns false, so that a caller can
    // leave with it in one statement.
    const auto refuse = [this](const QString& message) {
        Dialogs::message(message, Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}, this);
        m_txtGoTo->setFocus(Qt::OtherFocusReason);
        m_txtGoTo->selectAll();
        return false;
    };
    if (r.kind == Reference::Kind::Invalid)
        return refuse(r.message);

    // A Bible or Qur'an reference chooses its own collection whatever tab is shown; a page number
    // belongs to the tab in front.
    const int t = r.kind == Reference::Kind::Bible   ? modMain::BibleCollection
                  : r.kind == Reference::Kind::Quran ? modMain::QuranCollection
                                                     : m->currentTab();
    // The current tab can be out of range, and t indexes the name, file and page arrays below.
    if (t < 0 || t >= modMain::CollectionCount)
        return false;
    if (!m_state.DbLoaded(t))
        return refuse(tr("%1 cannot be shown: its store %2 is not loaded.")
                          .arg(modMain::AuthorName[t], modMain::DbFile[t]));
    const std::vector<search::PageText>* pages = pagesOf(t);
    // pagesOf has already shown its message, so nothing is added here.
    if (!pages)
        return false;
    const search::Finding f =
        r.kind == Reference::Kind::Bible   ? search::FindBibleVerse(*pages, r.book, r.chapter, r.verse)
        : r.kind == Reference::Kind::Quran ? search::FindQuranVerse(*pages, r.chapter, r.verse)
                                           : search::FindPageNumber(*pages, r.page, modMain::AuthorName[t]);
    if (!f.found())
        return refuse(f.message);
    // A range is gone to only when its end is there too.
    if (r.isRange() && r.kind != Reference::Kind::Page) {
        // A range may end at a chapter without a verse. Its end is then tested at verse 1: a range
        // up to chapter 5 needs 5:1 to exist.
        const int endVerse = r.endVerse > 0 ? r.endVerse : 1;
        const search::Finding end = r.kind == Reference::Kind::Bible
                                        ? search::FindBibleVerse(*pages, r.book, r.endChapter, endVerse)
                                        : search::FindQuranVerse(*pages, r.endChapter, endVerse);
        if (!end.found())
            return refuse(tr("The range %1 ends where there is nothing: %2")
                              .arg(search::DescribeReference(r), end.message));
    }

    platform::BusyPointer busy;
    bool shown = false;
    try {
        // Two kinds of failure come back: an exception when the store fails, and false when it has
        // no such page. The busy pointer is ended before either message.
        shown = m->showPageAmongAll(t, f.page);
    } catch (const platform::StoreError& e) {
        busy.done();
        Dialogs::message(tr("Error in Going to a Reference: \n\n%1").arg(e.description()),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        return false;
    }
    if (!shown) {
        busy.done();
        return refuse(tr("%1 has no page %2.").arg(modMain::AuthorName[t]).arg(f.page));
    }

    // A find of no length, with only a page to show, leaves nothing to mark.
    if (f.length > 0) {
        // The binary search needs the pages in ascending order of index, as they came from the
        // store.
        const auto page = std::lower_bound(pages->begin(), pages->end(), f.page,
                                           [](const search::PageText& p, int n) { return p.index < n; });
        const QString marker = page != pages->end() ? page->text.mid(f.position, f.length) : QString();
        // A range has each of its verse markers on this page marked; the first one last, so that
        // its line is the one at the top of the view.
        const std::vector<search::Mark> marks = page != pages->end()
                                                    ? search::RangeMarks(r, page->text, f)
                                                    : std::vector<search::Mark>{{f.position, f.length}};
        const QTextCharFormat style = search::SearchStyleFormat(m_state.Settings, MarkerStyle);
        // Walked backwards: markers for verses 3, 4 and 5 are marked as 5, 4, 3.
        for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
            m->markOnShownPage(t, mark->position, mark->length,
                               page != pages->end() ? page->text.mid(mark->position, mark->length) : marker,
                               style);
    }
    busy.done();
    // The first arg call fills %1 and %2 together; the page number then takes %3, the lowest place
    // left.
    setHelp(tr("%1 — %2, page %3").arg(search::DescribeReference(r), modMain::AuthorName[t]).arg(f.page));
    return true;
}

// Hiding comes before close() because QDialog answers the closing of a visible dialog with
// reject(), which here presses Close again. WA_DeleteOnClose deletes the object later, from the
// event loop, so the caller may still use its members on return.
void frmGoTo::unload()
{
    m_closed = true;
    theDialog.forget(this);
    hide();
    close();
}

void frmGoTo::cmdGoTo_Click(int k)
{
    if (m_closed)
        return;
    if (k == Close) {
        unload();
        return;
    }
    // The window goes once the page is shown; after a message it stays for another try.
    if (GoToReference(m_txtGoTo->text())) {
        unload();
        // The focus moves only after this window is hidden, and the main window is asked for
        // afresh since showing the page.
        if (modMain::MainWindowApi* m = m_state.mainWindow())
            m->focusAfterJump();
    }
}

// Esc arrives here. Going through the Close button sets m_closed and frees theDialog, which
// QDialog's own reject() would not do.
void frmGoTo::reject()
{
    cmdGoTo_Click(Close);
}

// Pointer and keyboard focus both bring up a control's help. Nothing clears it on leaving, so the
// last text stays. The event is passed on, so the controls still work as usual.
bool frmGoTo::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Enter || e->type() == QEvent::FocusIn) {
        if (watched == m_txtGoTo)
            setHelp(boxHelp());
        for (int k = 0; k < 2; ++k)
            if (watched == m_cmd[std::size_t(k)])
                setHelp(buttonHelp(k));
    }
    return QDialog::eventFilter(watched, e);
}
