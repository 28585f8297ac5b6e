/*
 * Takes the words and connectors typed in one dialog, has them searched in every loaded collection
 * and fills a list with one row per collection. SearchAllCollections stores the query, lists the
 * rows and starts the search; results come back through callbacks while it waits in an event loop,
 * and the verse counts follow later. ResultsDelegate draws the bar and the context line from the
 * roles that showResult writes. OpenResult hands a row's collection and the stored query to the
 * main window. List rows and m_results must stay in the same order, and m_searches with m_closed
 * decide whether a late callback may still touch them.
 */
#include "frmSearchAll.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "EnglishCounts.h"
#include "FreeMemory.h"
#include "MainWindowApi.h"
#include "SampleMarking.h"
#include "SearchStyle.h"
#include "StoreError.h"
#include "Twips.h"
#include "frmWorking.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::PlaceTwips;

namespace {
// The constructor registers the dialog here; the Close button's path and the destructor both take
// it out again.
platform::SingleDialog<frmSearchAll> theDialog;

QString caption()
{
    return frmSearchAll::tr("Search All Collections");
}
QString wordHelp()
{
    return frmSearchAll::tr("Enter the text here to search for");
}
QString buttonCaptions(int k)
{
    // The macro only marks the literals for translation, and tr looks them up at each call, so the
    // language in use at that moment applies. k must be 0 or 1, as in the Button enum.
    static const char* const texts[2] = {QT_TRANSLATE_NOOP("frmSearchAll", "&Search"),
                                         QT_TRANSLATE_NOOP("frmSearchAll", "&Close")};
    return frmSearchAll::tr(texts[k]);
}
QString buttonHelp(int k)
{
    static const char* const texts[2] = {QT_TRANSLATE_NOOP("frmSearchAll", "Searches every collection"),
                                         QT_TRANSLATE_NOOP("frmSearchAll", "Closes this window")};
    return frmSearchAll::tr(texts[k]);
}
QString listHelp()
{
    return frmSearchAll::tr("Double-click a collection, or press Enter, to show its found pages");
}

// The layout is in twips and turned into pixels when placed, so the sizes below are not pixel
// counts.
constexpr int WidthTwips = 12000;
constexpr int HeightTwips = 7485;
constexpr int HelpHeightTwips = 345;
// One row every 345 twips; a word and the connector beside it share the same top.
constexpr int WordTops[frmSearchAll::WordCount] = {480, 825, 1170, 1515, 1860, 2205, 2550};

void englishCounts()
{
    modMain::InstallEnglishCounts();
}
// Runs when the application object is constructed, which is before any window here can show a
// count.
Q_COREAPP_STARTUP_FUNCTION(englishCounts)

void step(const QString& message, int value)
{
    modMain::ShowProgress(message, value);
    // Lets the progress display repaint between two steps of work that would otherwise hold up the
    // event loop.
    QCoreApplication::processEvents();
}

// The bar of found pages against the collection's pages, and the context line with its word
// in the word's search style; the other cells as the list draws them.
class ResultsDelegate : public QStyledItemDelegate
{
public:
    // The settings are kept by reference, so they must outlive the delegate, which goes with the
    // list that is its parent.
    ResultsDelegate(const modMain::SettingsRecord& settings, QObject* parent)
        : QStyledItemDelegate(parent), m_settings(settings)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The column is the logical one, so moving a section in the header does not change which
        // cell gets the bar or the context.
        if (index.column() == frmSearchAll::BarColumn)
            paintBar(painter, option, index);
        else if (index.column() == frmSearchAll::ContextColumn)
            paintContext(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    static void paintBar(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        // The cell's background and selection come first, since the progress bar drawn over them
        // leaves a margin free.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(2, 3, -2, -3);
        bar.minimum = 0;
        // At least 1, because Qt takes a range of 0 to 0 as a busy indicator. With no pages and
        // none found the bar is 0 of 1, so empty; 12 found of a stated 10 is cut to 10 of 10.
        bar.maximum = qMax(1, index.data(frmSearchAll::TotalRole).toInt());
        bar.progress = qBound(0, index.data(frmSearchAll::CountRole).toInt(), bar.maximum);
        bar.textVisible = false;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        bar.palette = option.palette;
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
    }

    // Draws in two passes: the style paints the cell with its text removed, giving background,
    // selection and focus, then the laid-out document goes on top, because the style's own text
    // has a single format.
    void paintContext(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem o = option;
        initStyleOptionFor(o, index);
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        const QString text = o.text;
        o.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);

        QTextDocument& doc = layOut(o, text, index);
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
        // Clip and shift apply to this cell only; without save and restore they would carry over
        // to the cells painted next.
        painter->save();
        painter->setClipRect(room);
        // Centres the line: in a room 20 high a document 14 high starts 3 below the top. A taller
        // one starts above the room and is clipped.
        const qreal top = room.top() + (room.height() - doc.size().height()) / 2;
        painter->translate(room.left() + 2, top);
        doc.drawContents(painter);
        painter->restore();
    }

    // The line laid out once for what it shows and how: a row is painted again and again as the
    // rows around it fill in, and laying it out is most of the cost.
    QTextDocument& layOut(const QStyleOptionViewItem& o, const QString& text, const QModelIndex& index) const
    {
        const int word = index.data(frmSearchAll::WordIndexRole).toInt();
        const int start = index.data(frmSearchAll::WordStartRole).toInt();
        const int length = index.data(frmSearchAll::WordLengthRole).toInt();
        const QColor ink =
            o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor base = o.palette.color(QPalette::Active, QPalette::Base);
        // Word, span, colours and font are in the key along with the text, so a selected row and
        // the same row unselected get a document each.
        const QString key = u"%1/%2/%3/%4/%5/%6\n"_s.arg(word)
                                .arg(start)
                                .arg(length)
                                .arg(ink.rgba())
                                .arg(base.rgba())
                                .arg(o.font.key()) +
                            text;
        if (const auto at = m_laidOut.constFind(key); at != m_laidOut.constEnd())
            return **at;
        // Keeps the store of documents small by emptying it whole at 64 entries. The reference
        // returned by an earlier call may end here, so a caller must finish drawing before it asks
        // for the next one.
        if (m_laidOut.size() >= 64)
            m_laidOut.clear();
        auto doc = std::make_shared<QTextDocument>();
        doc->setDocumentMargin(0);
        doc->setDefaultFont(o.font);
        doc->setPlainText(text);
        QTextCursor all(doc.get());
        all.select(QTextCursor::Document);
        QTextCharFormat plain;
        plain.setForeground(ink);
        // The document knows nothing of the cell's palette, so the ink is set on all its text. The
        // word's style is merged afterwards and so wins where both set a colour.
        all.mergeCharFormat(plain);
        // A row still waiting for its result has no roles set, which read as word 0 with length 0;
        // the length test keeps it plain. A row with an error has word -1.
        if (word >= 0 && length > 0) {
            QTextCursor c(doc.get());
            c.setPosition(start);
            // The end is held to the text's length, as a cursor cannot be set beyond it: start 35
            // and length 10 in a text of 40 marks 35 to 40.
            c.setPosition(qMin(start + length, int(text.size())), QTextCursor::KeepAnchor);
            // The row keeps its height: the style's size is left out.
            c.mergeCharFormat(search::SearchStyleFormat(m_settings, word, false, base));
        }
        m_laidOut.insert(key, doc);
        return *doc;
    }

    static void initStyleOptionFor(QStyleOptionViewItem& o, const QModelIndex& index)
    {
        o.text = index.data(Qt::DisplayRole).toString();
        // Without this flag the style would treat the cell as having no text and leave no room for
        // it.
        o.features |= QStyleOptionViewItem::HasDisplay;
    }

    const modMain::SettingsRecord& m_settings;
    // Mutable because painting is const and yet adds to it.
    mutable QHash<QString, std::shared_ptr<QTextDocument>> m_laidOut;
};
} // namespace

frmSearchAll* frmSearchAll::instance()
{
    return theDialog.get();
}

frmSearchAll* frmSearchAll::Open(modMain::State& state)
{
    frmSearchAll* w =
        theDialog.open([&] { return new frmSearchAll(state, modMain::windowOf(state.mainWindow())); });
    // When the box gains focus, eventFilter selects its text, so typing replaces a remembered word
    // at once.
    w->m_txtQuery[0]->setFocus(Qt::OtherFocusReason);
    return w;
}

frmSearchAll::frmSearchAll(modMain::State& state, QWidget* parent)
    // A tool window: no task-bar entry, above the main window; no control box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    theDialog.set(this);
    setObjectName(u"frmSearchAll"_s);
    // Closing also destroys the object, so code that lets events run must check that the dialog is
    // still there before it uses a member.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The test is asked by the helper, so the dialog stops coming forward once m_closed is set.
    platform::KeepInFront(this, [this] { return m_closed; });
    platform::KeepOwnMnemonics(this);
    setWindowTitle(caption());
    setAccessibleName(caption());
    setFixedSize(platform::Twips::toPixelsX(WidthTwips), platform::Twips::toPixelsY(HeightTwips));
    buildControls();
    modMain::CenterForm(this);

    // The words last used on the collection shown, as the query dialog would offer them.
    if (const modMain::MainWindowApi* m = m_state.mainWindow()) {
        const int t = m->currentTab();
        // With no valid tab the boxes stay empty and the connectors stay at OR, as buildControls
        // left them.
        if (t >= 0 && t < modMain::CollectionCount) {
            for (int i = 0; i < WordCount; ++i)
                m_txtQuery[std::size_t(i)]->setText(m_state.OldQueryText(i, t));
            // Index 0 is AND and 1 is OR, in the order buildControls adds them; whatever is not
            // exactly AND shows as OR.
            for (int i = 0; i < JoinCount; ++i)
                m_cboAndOr[std::size_t(i)]->setCurrentIndex(m_state.OldQueryJoin(i, t) == u"AND"_s ? 0 : 1);
            m_chkWholeWord->setChecked(m_state.OldQueryWhole(t));
        }
    }
    // The stores are read as soon as the window is up, so that Search answers at once.
    QTimer::singleShot(0, this, [this] {
        // A search that came first reads them once it is done.
        if (m_closed || m_searches > 0)
            return;
        const platform::BusyPointer busy;
        // The stores have to be named before prepare, which works on them.
        setStores();
        m_search.prepare();
    });
}

frmSearchAll::~frmSearchAll()
{
    // Stopped first, while the members that its callbacks write to still exist.
    m_search.stop();
    // Its found rows are freed with it.
    platform::giveBackFreedMemoryLater();
    // Needed when the dialog is destroyed without its Close button, for instance together with its
    // parent.
    theDialog.forget(this);
}

// Creates every control as a child of the dialog itself, so all positions are in the window's
// coordinates. The frame is made first and therefore lies beneath the words and connectors placed
// over it.
void frmSearchAll::buildControls()
{
    m_famQuery = new QGroupBox(tr("Enter text(s) to search for"), this);
    m_famQuery->setObjectName(u"famQuery"_s);
    m_famQuery->setAccessibleName(m_famQuery->title());
    PlaceTwips(m_famQuery, 0, 120, 9495, 2895);

    // For i = 3 this makes txtQuery_3 and, to its left, cboAndOr_2, announced as "Connector 3",
    // both at 1515. Word 0 has no connector.
    for (int i = 0; i < WordCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(u"txtQuery_%1"_s.arg(i));
        box->setAccessibleName(tr("Word %1").arg(i + 1));
        PlaceTwips(box, 1200, WordTops[i], 8055, 285);
        box->installEventFilter(this);
        m_txtQuery[std::size_t(i)] = box;
        if (i == 0)
            continue;
        // Connector i - 1 stands beside word i and joins it to what comes before.
        auto* join = new QComboBox(this);
        join->setObjectName(u"cboAndOr_%1"_s.arg(i - 1));
        platform::NameComboBox(join, tr("Connector %1").arg(i));
        // Not translated: the texts are read back as part of the query and compared with AND.
        join->addItems({u"AND"_s, u"OR"_s});
        join->setCurrentIndex(1);
        PlaceTwips(join, 240, WordTops[i], 855, 315);
        m_cboAndOr[std::size_t(i - 1)] = join;
    }

    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(buttonCaptions(k), this);
        b->setObjectName(u"cmdSearchAll_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(buttonCaptions(k)));
        // Otherwise focus on Close would make it the default button. Search, set as default after
        // the loop, stays the one that Enter presses.
        b->setAutoDefault(false);
        PlaceTwips(b, 9720, k == Search ? 240 : 720, 2160, 375);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdSearchAll_Click(k); });
        m_cmd[std::size_t(k)] = b;
    }
    m_cmd[Search]->setDefault(true);

    // Two lines beside the words, under the buttons.
    m_chkWholeWord = new QCheckBox(tr("&Whole words only ('peace' will\nnot then find 'peaceful')"), this);
    m_chkWholeWord->setObjectName(u"chkWholeWord"_s);
    m_chkWholeWord->setAccessibleName(tr("Whole words only ('peace' will not then find 'peaceful')"));
    PlaceTwips(m_chkWholeWord, 9720, 1200, 2200, 480);

    m_lblResults = new QLabel(tr("&Found pages in each collection"), this);
    m_lblResults->setObjectName(u"lblResults"_s);
    m_lblResults->setAccessibleName(viewer::WithoutMnemonic(m_lblResults->text()));
    PlaceTwips(m_lblResults, 120, 3120, 6000, 255);

    m_lstResults = new QTreeWidget(this);
    m_lstResults->setObjectName(u"lstResults"_s);
    m_lstResults->setAccessibleName(viewer::WithoutMnemonic(m_lblResults->text()));
    m_lstResults->setColumnCount(5);
    m_lstResults->setHeaderLabels({tr("Collection"), tr("Pages found"), tr("Share of pages"),
                                   tr("First found page"), tr("Verses found")});
    // Shown beside the pages found; last in the columns, so that their numbers stay.
    m_lstResults->header()->moveSection(VersesColumn, BarColumn);
    m_lstResults->setRootIsDecorated(false);
    m_lstResults->setUniformRowHeights(true);
    m_lstResults->setAllColumnsShowFocus(true);
    // The list does not own its delegate; the parent given here is what frees it.
    m_lstResults->setItemDelegate(new ResultsDelegate(m_state.Settings, m_lstResults));
    // Stretches the last section as shown. Moving verses from place 4 to 2 gives the visual order
    // 0, 1, 4, 2, 3, so the context line takes the spare width.
    m_lstResults->header()->setStretchLastSection(true);
    m_lstResults->header()->setSectionsMovable(false);
    m_lstResults->setColumnWidth(NameColumn, platform::Twips::toPixelsX(2100));
    m_lstResults->setColumnWidth(CountColumn, platform::Twips::toPixelsX(1200));
    m_lstResults->setColumnWidth(BarColumn, platform::Twips::toPixelsX(1800));
    m_lstResults->setColumnWidth(VersesColumn, platform::Twips::toPixelsX(1200));
    fitColumns();
    PlaceTwips(m_lstResults, 120, 3420, WidthTwips - 240, 3600);
    m_lstResults->installEventFilter(this);
    // Both are watched: keys and focus reach the list, while the mouse over the rows reaches its
    // viewport.
    m_lstResults->viewport()->installEventFilter(this);
    // Makes the label's mnemonic move the focus to the list.
    m_lblResults->setBuddy(m_lstResults);
    connect(m_lstResults, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenResult(m_lstResults->indexOfTopLevelItem(item)); });

    const platform::HelpLine help =
        platform::AddHelpLine(this, u"help"_s, tr("Status"), tr("Search every loaded collection"));
    m_help = help.bar;
    m_helpLine = help.text;
    PlaceTwips(m_help, 0, HeightTwips - HelpHeightTwips, WidthTwips, HelpHeightTwips);

    // Top to bottom, each connector before its word, then the buttons and the box under them,
    // then the results.
    QWidget* last = m_txtQuery[0];
    for (int i = 1; i < WordCount; ++i) {
        QWidget::setTabOrder(last, m_cboAndOr[std::size_t(i - 1)]);
        QWidget::setTabOrder(m_cboAndOr[std::size_t(i - 1)], m_txtQuery[std::size_t(i)]);
        last = m_txtQuery[std::size_t(i)];
    }
    QWidget::setTabOrder(last, m_cmd[Search]);
    QWidget::setTabOrder(m_cmd[Search], m_cmd[Close]);
    QWidget::setTabOrder(m_cmd[Close], m_chkWholeWord);
    QWidget::setTabOrder(m_chkWholeWord, m_lstResults);
}

QString frmSearchAll::helpText() const
{
    return m_helpLine->text();
}

void frmSearchAll::setHelp(const QString& text)
{
    m_helpLine->setText(text);
}

// Works in three stages: read and check the words, list the rows and start the search, then handle
// events until the results are in. It also returns true when a newer search or a close overtook
// it, since the words themselves were accepted.
bool frmSearchAll::SearchAllCollections()
{
    search::Words words;
    search::Joins joins;
    for (int i = 0; i < WordCount; ++i)
        words[std::size_t(i)] = m_txtQuery[std::size_t(i)]->text();
    for (int i = 0; i < JoinCount; ++i)
        joins[std::size_t(i)] = m_cboAndOr[std::size_t(i)]->currentText();
    const search::QueryOutput query = search::LibraryQueryText(words, joins);
    // A refusal comes before anything is changed, so the rows of the last search and their query
    // can still be used.
    if (!query.ok) {
        Dialogs::message(search::RefusalMessage(), Dialogs::Icon::Information, Dialogs::Buttons::Ok, {},
                         this);
        m_txtQuery[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }

    const platform::BusyPointer busy;
    setStores();
    // The query is kept apart from the controls, because the boxes may be edited before a row is
    // opened.
    m_words = words;
    m_joins = joins;
    m_sql = query.sql;
    m_wholeWords = m_chkWholeWord->isChecked();
    m_search.setWholeWords(m_wholeWords);
    m_lstResults->clear();
    // Every loaded collection is listed at once; each row is filled in as its search ends.
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        // setStores gives an unloaded collection an empty name, so it gets no row.
        if (m_search.store(c).isEmpty())
            continue;
        auto* item = new QTreeWidgetItem(m_lstResults);
        // The builder's stand-in text said as such, so that its counts are not read as a real text's.
        item->setText(NameColumn, modMain::AuthorName[c] + (modMain::StoreHoldsSampleText(m_search.store(c))
                                                                ? modMain::SampleTextNote()
                                                                : QString()));
        item->setData(NameColumn, CollectionRole, c);
        item->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(VersesColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    fitColumns();
    // Every collection is searched at once, off the window's thread; the rows are filled in, and
    // their verses counted, as the results come. The window paints meanwhile; the results are
    // all there when this returns, unless a newer search or a close came first.
    const int search = ++m_searches;
    // Maps a collection to its row, -1 when it is not listed. With only collections 0 and 2
    // loaded, rowOf[2] is 1 and m_results[1] belongs to collection 2.
    std::vector<int> rowOf(modMain::CollectionCount, -1);
    m_results.clear();
    for (int row = 0; row < m_lstResults->topLevelItemCount(); ++row) {
        const int c = m_lstResults->topLevelItem(row)->data(NameColumn, CollectionRole).toInt();
        rowOf[std::size_t(c)] = row;
        search::CollectionResult r;
        r.collection = c;
        m_results.push_back(r);
    }
    // The number of results to wait for is assigned after start returns, so the callback's
    // countdown relies on results being delivered later, through the event loop. The callback
    // holds rowOf and the words by value.
    m_pending = m_search.start(
        this, m_sql, m_words,
        [this, search, rowOf, typed = QStringList(words.begin(), words.end())](search::CollectionResult r) {
            // A result of an overtaken search would otherwise land in a row that now belongs to
            // another list.
            if (search != m_searches || m_closed)
                return;
            if (!r.error.isEmpty())
                r.error = search::DescribeRejection(r.error, typed);
            const int row = rowOf[std::size_t(r.collection)];
            // Shown before the move, which leaves r without its contents.
            showResult(row, r);
            m_results[std::size_t(row)] = std::move(r);
            --m_pending;
        });
    // Events handled in the wait may destroy the dialog, so this pointer is tested before any
    // member is read, in the loop and after it.
    const QPointer<frmSearchAll> self(this);
    // User input stays queued during the wait, so clicks and keys take effect afterwards.
    // WaitForMoreEvents sleeps until something arrives instead of spinning.
    while (self && search == m_searches && !m_closed && m_pending > 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (!self || search != m_searches || m_closed)
        return true;
    if (m_lstResults->topLevelItemCount() > 0)
        m_lstResults->setCurrentItem(m_lstResults->topLevelItem(0));
    int total = 0;
    for (const search::CollectionResult& r : m_results)
        total += r.count;
    setHelp(total == 0
                ? tr("No pages contained the text you are looking for.")
                : tr("%n page(s) found in all; double-click a collection to show its pages", nullptr, total));
    // The verses once the window is idle: a search that follows at once makes them needless.
    QTimer::singleShot(0, this, [this, search, rowOf] {
        if (search != m_searches || m_closed)
            return;
        // The query and the results are read when the timer fires; the check above makes sure they
        // are still those of this search.
        m_search.countVerses(this, m_results, m_sql, m_words,
                             [this, search, rowOf](int collection, int verses) {
                                 if (search == m_searches && !m_closed)
                                     showVerses(rowOf[std::size_t(collection)], verses);
                             });
    });
    return true;
}

// The row must be one of the current list, which the callback's check of the search number
// ensures. A negative number means there is no count and shows as a dash.
void frmSearchAll::showVerses(int row, int verses)
{
    m_results[std::size_t(row)].verses = verses;
    if (QTreeWidgetItem* item = m_lstResults->topLevelItem(row))
        item->setText(VersesColumn, verses < 0 ? u"\u2013"_s : QString::number(verses));
}

// Called before each search as well as once after opening, since collections may have been loaded
// or unloaded in between. Without a main window every name is empty and no row is listed.
void frmSearchAll::setStores()
{
    modMain::MainWindowApi* m = m_state.mainWindow();
    for (int c = 0; c < modMain::CollectionCount; ++c)
        m_search.setStore(c, m && m_state.DbLoaded(c) ? m->pages(c).databaseName() : QString());
}

// Fills one row from its result. The texts are for reading; the roles carry the numbers that
// ResultsDelegate draws from.
void frmSearchAll::showResult(int row, const search::CollectionResult& r)
{
    QTreeWidgetItem* item = m_lstResults->topLevelItem(row);
    if (!item)
        return;
    const int total = int(modMain::NumericValue(modMain::PageTotal[r.collection]));
    // A dash and not 0, so that a failed search is not read as one that found nothing.
    item->setText(CountColumn, r.error.isEmpty() ? QString::number(r.count) : u"\u2013"_s);
    // A store that could not be searched has no verses to count.
    if (!r.error.isEmpty())
        item->setText(VersesColumn, u"\u2013"_s);
    // The bar is drawn from these; its text is what a screen reader says of it.
    item->setData(BarColumn, CountRole, r.count);
    item->setData(BarColumn, TotalRole, total);
    item->setData(BarColumn, Qt::AccessibleTextRole, tr("%1 of %2 pages").arg(r.count).arg(total));
    item->setToolTip(BarColumn, item->data(BarColumn, Qt::AccessibleTextRole).toString());
    const QString context = r.error.isEmpty() ? r.context.text : r.error;
    item->setText(ContextColumn, context);
    item->setToolTip(ContextColumn, context);
    // On an error the cell holds the message and not a line of the collection, so -1 switches the
    // highlight off.
    item->setData(ContextColumn, WordIndexRole, r.error.isEmpty() ? r.context.wordIndex : -1);
    item->setData(ContextColumn, WordStartRole, r.context.wordStart);
    item->setData(ContextColumn, WordLengthRole, r.context.wordLength);
}

// Puts the main window into found-page mode for the row's collection, using the query stored by
// the last search and not what the boxes hold now. Rows with an error or without pages end in a
// message before the main window is touched.
void frmSearchAll::OpenResult(int row)
{
    // Also catches the -1 that the list gives for an item it does not hold.
    if (row < 0 || row >= int(m_results.size()))
        return;
    const search::CollectionResult& r = m_results[std::size_t(row)];
    modMain::MainWindowApi* m = m_state.mainWindow();
    if (!m)
        return;
    if (!r.error.isEmpty()) {
        Dialogs::message(tr("Error in Setting up Search: \n\n%1").arg(r.error), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, {}, this);
        return;
    }
    // Nothing to step through: the tab is left as it is.
    if (r.count == 0) {
        Dialogs::message(tr("No pages contained the text you are looking for."), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, {}, this);
        return;
    }
    const int t = r.collection;
    m->showTab(t);
    // Lets the newly shown tab paint before the search begins.
    QCoreApplication::processEvents();

    // What OK in the query dialog leaves behind: the remembered words, the query text of this
    // collection alone, the highlight words, found-page mode on the first found page.
    std::array<QString, JoinCount> joins;
    // Each connector is stored as exactly AND or OR; whatever is not AND becomes OR.
    for (int i = 0; i < JoinCount; ++i)
        joins[std::size_t(i)] = m_joins[std::size_t(i)] == u"AND"_s ? u"AND"_s : u"OR"_s;
    m_state.rememberQuery(t, m_words, joins);
    m_state.rememberWholeWords(t, m_wholeWords);
    m_state.setQuery(t, m_sql, m_words, m_wholeWords);

    // Each way out from here on has to call UnloadWorking: no pages, a store error and the normal
    // end.
    modMain::ShowWorking();
    step(tr("Setting up Query"), 20);
    m_state.SetFoundMode(true);
    step(tr("Doing the Search"), 30);
    try {
        // Found mode and the query are already set, since the pages are found by them. When
        // nothing comes back, backToAllPages takes the tab out of that mode.
        if (!m->showFoundPages(t)) {
            // The store changed since the search: back to all pages, as Reset leaves them.
            modMain::UnloadWorking();
            Dialogs::message(tr("No pages contained the text you are looking for."),
                             Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, {}, this);
            m->backToAllPages();
            return;
        }
    } catch (const platform::StoreError& e) {
        // The progress display goes before the message box opens, so the two are not up together.
        modMain::UnloadWorking();
        Dialogs::message(tr("Error in Setting up Search: \n\n%1").arg(e.description()), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, {}, this);
        platform::SetBusyPointer(false);
        return;
    }
    step(tr("Finished"), 90);
    modMain::UnloadWorking();
    m->restyle();
    // The dialog stays open with its rows, so another collection can be opened from the same
    // search.
    setHelp(tr("%1: %n found page(s) shown", nullptr, r.count).arg(modMain::AuthorName[t]));
    m->focusAfterJump();
}

void frmSearchAll::cmdSearchAll_Click(int k)
{
    if (m_closed)
        return;
    if (k == Search) {
        SearchAllCollections();
        return;
    }
    // Set before anything else, because hiding and closing can run other handlers: the wait loop,
    // the callbacks and the keep-in-front test all look at it.
    m_closed = true;
    // Let go at once, so that the next Open does not bring back a dialog that is about to be
    // deleted.
    theDialog.forget(this);
    // Hidden before close, because QDialog answers a close request on a visible dialog with
    // reject, which leads back here.
    hide();
    close();
}

// Esc and a close request take the same path as the Close button, so m_closed is set and theDialog
// lets go in each case.
void frmSearchAll::reject()
{
    cmdSearchAll_Click(Close);
}

// Keeps the help line in step with the control under the mouse or with the focus, and handles
// Enter in the list. Events used for help are still passed on.
bool frmSearchAll::eventFilter(QObject* watched, QEvent* e)
{
    const bool enter = e->type() == QEvent::Enter;
    const bool focus = e->type() == QEvent::FocusIn;
    if (enter || focus) {
        for (int k = 0; k < 2; ++k)
            if (watched == m_cmd[std::size_t(k)])
                setHelp(buttonHelp(k));
        for (QLineEdit* box : m_txtQuery) {
            if (watched != box)
                continue;
            setHelp(wordHelp());
            // On focus only: the mouse passing over a box must not change its selection.
            if (focus)
                box->selectAll();
        }
        if (watched == m_lstResults || watched == m_lstResults->viewport())
            setHelp(listHelp());
    }
    // Enter on a row opens it; it must not also press the default button.
    if (watched == m_lstResults && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QTreeWidgetItem* item = m_lstResults->currentItem())
                OpenResult(m_lstResults->indexOfTopLevelItem(item));
            // Swallowed even when no row is current, so Enter in the list never starts a new
            // search.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmSearchAll::fitColumns()
{
    // Each column at least as wide as its head's text and the collections' names need at the
    // font in use, never narrower than drawn.
    QHeaderView* head = m_lstResults->header();
    for (int c = 0; c < m_lstResults->columnCount(); ++c) {
        // Asked by visual place: with five sections the one at place 4 is ContextColumn, whatever
        // its logical number.
        if (c == head->logicalIndex(head->count() - 1))
            continue; // the last stretches to the edge
        // Starts from the width the head needs and, for the names, takes the widest row if that is
        // more. With a head of 90, a name of 130 and a margin of 3, need is 130 + 12 = 142.
        int need = head->sectionSizeHint(c);
        if (c == NameColumn)
            for (int row = 0; row < m_lstResults->topLevelItemCount(); ++row)
                need = std::max(
                    need,
                    m_lstResults->fontMetrics().horizontalAdvance(m_lstResults->topLevelItem(row)->text(c)) +
                        4 * m_lstResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin));
        // Only widens, so a column keeps its width when a later search lists shorter names.
        if (need > m_lstResults->columnWidth(c))
            m_lstResults->setColumnWidth(c, need);
    }
}
