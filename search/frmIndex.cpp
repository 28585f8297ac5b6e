#include "frmIndex.h"

#include "BusyPointer.h"
#include "Captions.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "FoundVerses.h"
#include "FreeMemory.h"
#include "JetLike.h"
#include "Layout.h"
#include "MainWindowApi.h"
#include "OffThread.h"
#include "SearchStyle.h"
#include "SqliteDb.h"
#include "StoreError.h"
#include "Twips.h"
#include "VerseLines.h"
#include "WorkerPool.h"
#include "frmWorking.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using platform::Dialogs;
namespace Twips = platform::Twips;

namespace search {

qsizetype IndexLineStart(const QString& page, const QString (&words)[modMain::QueryWordCount])
{
    for (const QString& w : words) {
        // An empty word would be found at 0 on any page and would hide the words after it.
        if (w.isEmpty())
            continue;
        const qsizetype at = page.indexOf(w, 0, Qt::CaseSensitive);
        // The order of the words decides, not their place on the page: with Moses first and Aaron
        // second, "Aaron and Moses" gives 10, not 0.
        if (at >= 0)
            return at;
    }
    return -1;
}

namespace {
// The keyboard's quotation marks for the typeset ones, one unit for one.
QString plainQuotes(QString s)
{
    // Each replacement keeps the length, which lets a position found in the result be used on the
    // original page text.
    for (QChar& c : s) {
        if (c == u'\u2018' || c == u'\u2019')
            c = u'\'';
        else if (c == u'\u201C' || c == u'\u201D')
            c = u'"';
    }
    return s;
}

bool edgeAt(const QString& s, qsizetype p)
{
    // A position is an edge at either end of the text, or when at least one of its two neighbours
    // is no word character. In "peaceful", position 5 lies between e and f and is no edge.
    return p <= 0 || p >= s.size() || !platform::JetLike::isWordCharacter(s[p - 1].unicode()) ||
           !platform::JetLike::isWordCharacter(s[p].unicode());
}
} // namespace

qsizetype IndexLineStart(const QString& page, const QString (&words)[modMain::QueryWordCount],
                         const bool (&whole)[modMain::QueryWordCount])
{
    // Page and word are both put into plain quotes, so either form finds the other. The position
    // returned is still right for the page as stored, because no character is added or removed.
    const QString text = plainQuotes(page);
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        if (words[k].isEmpty())
            continue;
        const QString w = plainQuotes(words[k]);
        // A hit inside a longer word does not end the search; it resumes one character on. For the
        // whole word peace in "peaceful peace", the hit at 0 fails at its end, position 5, and the
        // one at 9 is returned.
        for (qsizetype at = text.indexOf(w, 0, Qt::CaseSensitive); at >= 0;
             at = text.indexOf(w, at + 1, Qt::CaseSensitive)) {
            if (!whole[k] || (edgeAt(text, at) && edgeAt(text, at + w.size())))
                return at;
        }
    }
    return -1;
}

namespace {
// Fewer pages than this to a part cost more in connections and threads than they save.
constexpr size_t PagesPerPart = 64;
constexpr size_t NoPosition = std::numeric_limits<size_t>::max();
// The verses of fewer pages than this to a part are counted sooner by fewer parts.
constexpr size_t PagesPerCountPart = 128;
} // namespace

struct IndexLineFinder::Part {
    platform::sqlite::Database db;
    platform::sqlite::Statement range; // the rows between two page numbers, in page order
    platform::sqlite::Statement one;   // the row of one page number
    // What the part found in the last span: its lines, and where it could read no further.
    std::vector<IndexLine> lines;
    size_t unreadAt = NoPosition;
};

IndexLineFinder::IndexLineFinder(const QString& storePath, std::vector<qint64> pages,
                                 const QString (&words)[modMain::QueryWordCount],
                                 const bool (&whole)[modMain::QueryWordCount], int limit)
    : m_store(storePath), m_pages(std::move(pages)), m_limit(size_t(std::max(limit, 0)))
{
    std::copy(std::begin(words), std::end(words), std::begin(m_words));
    std::copy(std::begin(whole), std::end(whole), std::begin(m_whole));
}

IndexLineFinder::~IndexLineFinder() = default;

bool IndexLineFinder::done() const
{
    return m_next >= m_pages.size() || m_lines.size() >= m_limit || m_unreadAt >= 0;
}

bool IndexLineFinder::step(size_t span)
{
    if (done())
        return false;
    using platform::sqlite::Database;
    using platform::sqlite::Statement;
    const size_t from = m_next;
    const size_t to = std::min(m_pages.size(), from + std::max<size_t>(span, 1));
    const size_t parts = std::clamp<size_t>((to - from) / PagesPerPart, 1, platform::WorkerPool::width());
    while (m_parts.size() < parts)
        m_parts.push_back(std::make_unique<Part>());
    // No part needs more lines than are still wanted, whatever the parts before it find.
    const size_t wanted = m_limit - m_lines.size();
    platform::WorkerPool::run(parts, [&](size_t k) {
        Part& p = *m_parts[k];
        p.lines.clear();
        p.unreadAt = NoPosition;
        const size_t a = from + (to - from) * k / parts;
        const size_t b = from + (to - from) * (k + 1) / parts;
        size_t i = a;
        const auto look = [&](const QString& text) {
            const qsizetype at = IndexLineStart(text, m_words, m_whole);
            if (at >= 0)
                p.lines.push_back({m_pages[i], int(at), text.mid(at)});
            ++i;
        };
        try {
            if (!p.db.isOpen()) {
                p.db = platform::sqlite::openStore(m_store, Database::Mode::ReadOnly);
                p.range =
                    Statement(p.db, "SELECT \"index\", holytext FROM holytext WHERE \"index\" BETWEEN ? "
                                    "AND ? ORDER BY \"index\"");
                p.one = Statement(p.db, "SELECT holytext FROM holytext WHERE \"index\" = ?");
            }
            if (m_pages[b - 1] - m_pages[a] < qint64(4 * (b - a))) {
                // Pages close together: one walk over the rows between the first and the last.
                Statement::Reset r(p.range);
                p.range.bindInt(1, m_pages[a]);
                p.range.bindInt(2, m_pages[b - 1]);
                while (i < b && p.lines.size() < wanted && p.range.step()) {
                    const qint64 page = p.range.columnInt(0);
                    if (page > m_pages[i])
                        break; // the file holds no row of page i
                    if (page == m_pages[i])
                        look(p.range.columnText(1));
                }
            } else {
                // Few pages far apart: each looked up.
                while (i < b && p.lines.size() < wanted) {
                    Statement::Reset r(p.one);
                    p.one.bindInt(1, m_pages[i]);
                    if (!p.one.step())
                        break;
                    look(p.one.columnText(0));
                }
            }
            if (i < b && p.lines.size() < wanted)
                p.unreadAt = i;
        } catch (...) {
            // Read again from its first page by whoever takes over.
            p.lines.clear();
            p.unreadAt = a;
            p.range = Statement();
            p.one = Statement();
            p.db = Database();
        }
    });
    for (size_t k = 0; k < parts && m_lines.size() < m_limit && m_unreadAt < 0; ++k) {
        Part& p = *m_parts[k];
        for (IndexLine& l : p.lines) {
            if (m_lines.size() >= m_limit)
                break;
            m_lines.push_back(std::move(l));
        }
        p.lines.clear();
        if (m_lines.size() < m_limit && p.unreadAt != NoPosition)
            m_unreadAt = qsizetype(p.unreadAt);
    }
    m_next = to;
    return !done();
}

std::vector<IndexLine> FindIndexLines(const QString& storePath, const std::vector<qint64>& pages,
                                      const QString (&words)[modMain::QueryWordCount],
                                      const bool (&whole)[modMain::QueryWordCount], int limit,
                                      qsizetype* unreadAt)
{
    IndexLineFinder finder(storePath, pages, words, whole, limit);
    while (finder.step(pages.size()))
        ;
    if (unreadAt)
        *unreadAt = finder.unreadAt();
    return finder.lines();
}

FoundVerseList CountIndexVerses(const QString& storePath, int collection, const std::vector<qint64>& pages,
                                const QString& recordSource, bool wholeWords,
                                const std::array<QString, modMain::QueryWordCount>& words)
{
    // The query made here, so that a text it rejects is told before any thread starts.
    VerseQuery first(recordSource, wholeWords, words);
    first.setApart(false);
    // Half the pool: the window shown meanwhile keeps room on a busy machine, where a part on
    // every core held its thread for tens of milliseconds at a time at a hundred times the Bible.
    const size_t parts = std::clamp<size_t>(pages.size() / PagesPerCountPart, 1,
                                            std::max<size_t>(1, platform::WorkerPool::width() / 2));
    std::vector<FoundVerseList> counts(parts);
    std::vector<std::exception_ptr> errors(parts);
    platform::WorkerPool::run(parts, [&](size_t k) {
        const size_t a = pages.size() * k / parts;
        const size_t b = pages.size() * (k + 1) / parts;
        if (a == b)
            return;
        try {
            std::optional<VerseQuery> own;
            if (k > 0) {
                own.emplace(recordSource, wholeWords, words);
                own->setApart(false);
            }
            const VerseQuery& query = k > 0 ? *own : first;
            counts[k] = CountVerses(
                storePath, collection,
                std::vector<qint64>(pages.begin() + qsizetype(a), pages.begin() + qsizetype(b)), query);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    FoundVerseList all;
    for (const FoundVerseList& l : counts) {
        all.pages += l.pages;
        all.verses += l.verses;
        all.pagesWithVerse += l.pagesWithVerse;
        all.pagesWithoutVerse += l.pagesWithoutVerse;
    }
    return all;
}

IndexLayout ComputeIndexLayout(double screenWidth, double screenHeight, double twipsPerPixelX,
                               double twipsPerPixelY, double footHeight, double buttonHeight)
{
    const double px = twipsPerPixelX;
    const double py = std::round(twipsPerPixelY);
    IndexLayout l;
    l.exit.width = l.goTo.width = 1455;
    l.exit.height = l.goTo.height = std::max(495.0, buttonHeight);
    l.exit.left = screenWidth - l.exit.width - 10 * px;
    // Above the status bar, however high the font makes it and the buttons.
    l.exit.top = screenHeight - std::max(80 * py, footHeight + l.exit.height + 4 * py);
    l.goTo.top = l.exit.top;
    l.goTo.left = l.exit.left - l.goTo.width - 100;

    l.list.left = 120;
    l.list.top = 240;
    l.list.width = screenWidth - 20 * px;
    l.list.height = l.exit.top - 10 * py;

    l.detail.width = screenWidth * 0.4;
    l.detail.height = screenHeight * 0.3;
    l.detail.left = l.list.right() - 20 - l.detail.width;
    l.detail.top = l.exit.top - 5 * py - l.detail.height;
    return l;
}

int IndexItemLimit(const modMain::Value& numIndexItems)
{
    const double n = std::trunc(modMain::ValueNumber(numIndexItems));
    // A setting that is zero, negative or not finite becomes 1. Fractions are cut, so 2.9 gives 2.
    if (!std::isfinite(n) || n < 1)
        return 1;
    // Compared before the cast, because converting a double too large for int is undefined.
    return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(n);
}

} // namespace search

namespace {
platform::SingleDialog<frmIndex> theDialog;
// Found pages whose verses are counted on the window's thread, within a frame; more are counted
// off it.
constexpr size_t PagesCountedAtOnce = 512;
// The pages the index looks at between two turns of the event loop, when it looks at them in parts.
constexpr size_t FirstSpan = 128;
// How often the progress window shows the last line found meanwhile, in milliseconds.
constexpr int ProgressEvery = 10;
constexpr size_t LastSpan = 16384;

QString helpText()
{
    return frmIndex::tr(
        "Double click on item you wish to see. Choose the TOOLS|OPTIONS menu to change preferences.");
}

void placeTwips(QWidget* w, const viewer::TwipsRect& r)
{
    platform::PlaceTwips(w, r.left, r.top, r.width, r.height);
}

} // namespace

frmIndex::frmIndex(modMain::State& state, QWidget* parent)
    // Without the system menu and the min/max hints there is neither control box nor buttons.
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmIndex"_s);
    setWindowTitle(tr("Index of Found Items"));
    setAccessibleName(tr("Index of Found Items"));
    setModal(false);
    setSizeGripEnabled(false);
    buildControls();
    if (const modMain::MainWindowApi* w = m_state.mainWindow())
        m_t = qMax(0, w->currentTab());
    theDialog.set(this);
}

frmIndex::~frmIndex()
{
    // Its found rows are freed with it.
    platform::giveBackFreedMemoryLater();
    theDialog.forget(this);
}

void frmIndex::buildControls()
{
    const QString captions[2] = {tr("E&xit"), tr("&Go To 'This' Page")};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(captions[k], this);
        b->setObjectName(u"CmdIndex_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(captions[k]));
        connect(b, &QPushButton::clicked, this, [this, k] { CmdIndex_Click(k); });
        m_cmdIndex[std::size_t(k)] = b;
    }
    m_cmdIndex[GoTo]->setDefault(true);

    m_lblCounts = new QLabel(this);
    m_lblCounts->setObjectName(u"lblCounts"_s);

    m_lstIndex = new QListWidget(this);
    m_lstIndex->setObjectName(u"lstIndex"_s);
    m_lstIndex->setAccessibleName(tr("Found items"));
    m_lstIndex->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstIndex->setUniformItemSizes(true);
    m_lstIndex->setTextElideMode(Qt::ElideRight);
    m_lstIndex->setWordWrap(false);
    connect(m_lstIndex, &QListWidget::itemClicked, this, [this] { lstIndex_Click(); });
    // A line chosen with the keyboard shows too, as a click on it would.
    connect(m_lstIndex, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_lstIndex->selectedItems().isEmpty())
            lstIndex_Click();
    });
    connect(m_lstIndex, &QListWidget::itemDoubleClicked, this, [this] { lstIndex_DblClick(); });

    m_txtIndex = new QPlainTextEdit(this);
    m_txtIndex->setObjectName(u"txtIndex"_s);
    m_txtIndex->setAccessibleName(tr("Full text of the item"));
    m_txtIndex->setReadOnly(true);
    m_txtIndex->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_txtIndex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtIndex->setTabChangesFocus(true);
    QPalette p = m_txtIndex->palette();
    p.setColor(QPalette::Base, Twips::colorFromBgr(16744576));
    p.setColor(QPalette::Text, Twips::colorFromBgr(16777215));
    m_txtIndex->setPalette(p);
    m_txtIndex->installEventFilter(this);
    m_txtIndex->hide();

    const platform::HelpLine help = platform::AddHelpLine(this, u"statHelp"_s, tr("Help"), helpText());
    m_statHelp = help.bar;
    m_statText = help.text;

    // The list lies under the buttons where they meet.
    m_cmdIndex[GoTo]->raise();
    m_cmdIndex[Exit]->raise();
    setTabOrder(m_lstIndex, m_cmdIndex[GoTo]);
    setTabOrder(m_cmdIndex[GoTo], m_cmdIndex[Exit]);
}

QString frmIndex::statHelpText() const
{
    return m_statText->text();
}

frmIndex* frmIndex::instance()
{
    return theDialog.get();
}

frmIndex* frmIndex::Open(modMain::State& state)
{
    // An open window is only raised. Its list is not built again, even if the search words have
    // changed since.
    if (frmIndex* open = theDialog.raise())
        return open;
    modMain::MainWindowApi* w = state.mainWindow();
    if (!w)
        return nullptr;
    // Made without a parent, so its lifetime rests on WA_DeleteOnClose.
    auto* f = new frmIndex(state);
    QPointer<frmIndex> guard(f);
    w->hideForIndex();
    f->ScreenSetup();
    f->GetData();
    // GetData lets events run, and the window may be closed and deleted during them. The guard
    // turns null then, and f must not be touched.
    if (!guard)
        return nullptr;
    f->showMaximized();
    f->m_lstIndex->setFocus(Qt::OtherFocusReason);
    return f;
}

void frmIndex::placeControls()
{
    // The window's inside: the screen's room once maximized, the room it will have before.
    QSize inside = size();
    if (!isVisible() && !isMaximized()) {
        const QScreen* s = screen();
        inside = s ? s->availableGeometry().size()
                   : QSize(Twips::toPixelsX(modMain::ScreenWidthTwips()),
                           Twips::toPixelsY(modMain::ScreenHeightTwips()));
    }
    search::IndexLayout l = search::ComputeIndexLayout(
        Twips::fromPixelsX(inside.width()), Twips::fromPixelsY(inside.height()), Twips::perPixelX(),
        Twips::perPixelY(), Twips::fromPixelsY(m_statHelp->sizeHint().height()),
        Twips::fromPixelsY(
            std::max(m_cmdIndex[Exit]->sizeHint().height(), m_cmdIndex[GoTo]->sizeHint().height())));
    // The band above the list holds a line of the counts in the font in use.
    const double band = Twips::fromPixelsY(m_lblCounts->fontMetrics().height());
    if (band > l.list.top) {
        l.list.height -= band - l.list.top;
        l.list.top = band;
    }
    // Each step on its own: one that fails leaves the others to run.
    const auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    step([&] { placeTwips(m_cmdIndex[Exit], l.exit); });
    step([&] { placeTwips(m_cmdIndex[GoTo], l.goTo); });
    step([&] { placeTwips(m_lstIndex, l.list); });
    // In the band above the list.
    step([&] { platform::PlaceTwips(m_lblCounts, l.list.left, 0, l.list.width, l.list.top); });
    step([&] { placeTwips(m_txtIndex, l.detail); });
}

void frmIndex::ScreenSetup()
{
    const auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    step([&] {
        const modMain::SettingsRecord& s = m_state.Settings;
        QFont f = m_lstIndex->font();
        if (!s.IndexFontName.isEmpty())
            f.setFamilies(QStringList{s.IndexFontName});
        const double points = modMain::ValueNumber(s.IndexFontSize);
        if (points > 0 && std::isfinite(points))
            f.setPointSizeF(points);
        f.setBold(s.IndexBold != 0);
        f.setUnderline(s.IndexUnderline != 0);
        f.setItalic(s.IndexItalic != 0);
        m_lstIndex->setFont(f);
        m_txtIndex->setFont(f);
    });
    placeControls();
}

void frmIndex::GetData()
{
    modMain::ShowWorking();
    frmWorking* progress = modMain::WorkingWindow();
    progress->lblWorking->setText(tr("Now building index"));
    QCoreApplication::processEvents();
    platform::BusyPointer busy;

    m_lstIndex->clear();
    m_indexPages.clear();
    m_indexStarts.clear();
    m_txtIndex->hide();
    const int limit = search::IndexItemLimit(m_state.Settings.NumIndexItems);
    const double total = modMain::NumericValue(modMain::PageTotal[m_t]);
    int count = 0;
    QPointer<frmIndex> self(this);
    // The hidden main window's page views are not reloaded page by page during the walk; the
    // page the walk ends on is loaded once.
    const modMain::PageViewsHeld held(m_state.mainWindow());
    try {
        modMain::MainWindowApi* w = m_state.mainWindow();
        if (!w)
            throw platform::StoreError(tr("The main window is not open."));
        platform::DataControl& data = w->pages(m_t);
        platform::Recordset& rs = data.recordset();
        rs.moveFirst();
        const auto showAdding = [&](int last) {
            if (last <= 0)
                return;
            progress->lblWorking->setText(tr("Adding Item: %1").arg(last));
            if (total > 0)
                progress->pbWorking->setValue(int(std::clamp(last * 100.0 / total, 0.0, 100.0)));
        };
        // The found pages, asked for once: the lines of many and the counts of the verses need them.
        std::vector<qint64> pages;
        if (m_state.FoundMode(m_t))
            pages = rs.pageNumbers();
        bool walk = true;
        if (pages.size() > PagesCountedAtOnce &&
            std::adjacent_find(pages.begin(), pages.end(), [](qint64 a, qint64 b) { return a >= b; }) ==
                pages.end()) {
            // Many pages: their lines found off the window's thread, in parts on the worker pool a
            // span at a time, rather than by moving the store from page to page; meanwhile the
            // window's events run and the progress window shows the last line found. Where a page
            // cannot be read, the walk takes over from it, to say what it says.
            struct Found {
                std::vector<search::IndexLine> lines;
                qsizetype unreadAt = -1;
            };
            struct Progress {
                std::atomic<qint64> lastPage{0};
                std::atomic<bool> stop{false};
            };
            auto progressed = std::make_shared<Progress>();
            std::optional<Found> found;
            QString words[modMain::QueryWordCount];
            bool whole[modMain::QueryWordCount] = {};
            std::copy(std::begin(m_state.SearchWord()), std::end(m_state.SearchWord()), std::begin(words));
            std::copy(std::begin(m_state.SearchWordWhole()), std::end(m_state.SearchWordWhole()),
                      std::begin(whole));
            search::RunOffThread(
                this,
                [store = data.databaseName(), pages, words, whole, limit, progressed] {
                    search::IndexLineFinder finder(store, pages, words, whole, limit);
                    size_t span = FirstSpan;
                    while (!progressed->stop) {
                        const bool more = finder.step(span);
                        if (!finder.lines().empty())
                            progressed->lastPage = finder.lines().back().page;
                        if (!more)
                            break;
                        span = std::min(span * 2, LastSpan);
                    }
                    return Found{finder.lines(), finder.unreadAt()};
                },
                [&found](Found f) { found = std::move(f); });
            // The progress told while the lines are looked for.
            QTimer tick;
            tick.start(ProgressEvery);
            while (!found) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (!self) {
                    progressed->stop = true;
                    return;
                }
                showAdding(int(progressed->lastPage));
            }
            for (search::IndexLine& l : found->lines) {
                m_indexPages.append(int(l.page));
                m_indexStarts.append(l.start);
                m_lstIndex->addItem(std::move(l.text));
                ++count;
            }
            if (found->unreadAt >= 0) {
                rs.findPage(pages[size_t(found->unreadAt)]);
            } else {
                walk = false;
                // Where the walk ends: one page on from the last line, when the limit ended it.
                if (count >= limit) {
                    rs.findPage(m_indexPages.last());
                    rs.moveNext();
                }
            }
        }
        while (walk && !rs.eof()) {
            const QString page = rs.field(u"holytext"_s).toString();
            const qsizetype at =
                search::IndexLineStart(page, m_state.SearchWord(), m_state.SearchWordWhole());
            if (at >= 0) {
                m_indexPages.append(rs.field(u"index"_s).toInt());
                m_indexStarts.append(int(at));
                m_lstIndex->addItem(page.mid(at));
                ++count;
            }
            rs.moveNext();
            if (count >= limit)
                break;
            if (!m_indexPages.isEmpty())
                showAdding(m_indexPages.last());
            QCoreApplication::processEvents();
            if (!self)
                return;
        }
        modMain::UnloadWorking();
        rs.moveFirst();
        QString counts;
        if (m_state.FoundMode(m_t)) {
            // The events the walk let run may have changed the record set.
            if (walk)
                pages = rs.pageNumbers();
            std::array<QString, modMain::QueryWordCount> words;
            std::copy(std::begin(m_state.SearchWord()), std::end(m_state.SearchWord()), words.begin());
            // Made here, so that a query text it rejects is told at once.
            const search::VerseQuery query(data.recordSource(), data.wholeWords(), words);
            if (pages.size() > PagesCountedAtOnce) {
                // Many pages are counted off the window's thread; the counts come when done.
                search::RunOffThread(
                    this,
                    [store = data.databaseName(), t = m_t, pages = std::move(pages),
                     source = data.recordSource(), whole = data.wholeWords(), words] {
                        std::pair<QString, QString> countsOrError;
                        try {
                            countsOrError.first = search::VerseCountText(
                                search::CountIndexVerses(store, t, pages, source, whole, words));
                        } catch (const std::exception& e) {
                            countsOrError.second = platform::describeError(e);
                        }
                        return countsOrError;
                    },
                    [this](const std::pair<QString, QString>& countsOrError) {
                        if (!countsOrError.second.isEmpty()) {
                            Dialogs::message(tr("Error in Index Setup: \n\n%1").arg(countsOrError.second),
                                             Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
                            return;
                        }
                        m_lblCounts->setText(countsOrError.first);
                        m_lblCounts->setAccessibleName(countsOrError.first);
                    });
                pages.clear();
            } else {
                counts = search::VerseCountText(search::FindVerses(data.databaseName(), m_t, pages, query));
            }
        }
        m_lblCounts->setText(counts);
        m_lblCounts->setAccessibleName(counts);
    } catch (const std::exception& e) {
        Dialogs::message(tr("Error in Index Setup: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
        // The lines gathered so far stay; the progress window has nothing more to show.
        modMain::UnloadWorking();
    }
}

void frmIndex::lstIndex_Click()
{
    QListWidgetItem* item = m_lstIndex->currentItem();
    if (!item)
        return;
    // The full line is stored in the item itself, so the store need not be read again.
    m_txtIndex->setPlainText(item->text());
    m_txtIndex->show();
}

void frmIndex::lstIndex_DblClick()
{
    goToSelectedPage();
}

void frmIndex::CmdIndex_Click(int k)
{
    if (k == Exit)
        leave();
    else
        goToSelectedPage();
}

void frmIndex::goToSelectedPage()
{
    const int row = m_lstIndex->currentRow();
    if (row < 0 || row >= m_indexPages.size() || !m_lstIndex->currentItem()->isSelected()) {
        Dialogs::message(tr("Please click on the page you would like to go to first."),
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}, this);
        return;
    }
    try {
        modMain::MainWindowApi* w = m_state.mainWindow();
        if (!w)
            throw platform::StoreError(tr("The main window is not open."));
        w->pages(m_t).recordset().findPage(m_indexPages[row]);
        w->showAfterIndex();
        QCoreApplication::processEvents();
        w->restyle();
        // The verse of the line's first search word marked as Go To marks it: the verse a
        // bookmark made now keeps.
        const QString text = w->pages(m_t).recordset().field(u"holytext"_s).toString();
        const int verse = modMain::VerseAt(m_t, text, m_indexStarts.value(row, -1));
        if (verse >= 0) {
            const modMain::PageLine l = modMain::PageVerseLines(m_t, text)[size_t(verse)];
            w->markOnShownPage(m_t, l.start, l.numberLength, text.mid(l.start, l.numberLength),
                               search::SearchStyleFormat(m_state.Settings, modMain::QueryWordCount - 1));
        }
        // Hidden now, unloaded once the handler is done: the events let run here must not
        // delete the window under it.
        markLeft();
        hide();
        QCoreApplication::processEvents();
        w->showTab(m_t);
        close();
        w->focusAfterJump();
    } catch (const std::exception& e) {
        Dialogs::message(tr("Error in Getting Index Item: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
    }
}

void frmIndex::markLeft()
{
    m_left = true;
    // Forgotten at once, so that Open makes a new window instead of raising one that is about to
    // be deleted.
    theDialog.forget(this);
}

void frmIndex::leave()
{
    // The mark comes first, for the close at the end would otherwise bring the main window back a
    // second time.
    markLeft();
    hide();
    showMainAgain();
    close();
}

void frmIndex::showMainAgain()
{
    try {
        modMain::MainWindowApi* w = m_state.mainWindow();
        if (!w)
            return;
        w->showAfterIndex();
        w->restyle();
        w->showTab(m_t);
    } catch (const std::exception& e) {
        Dialogs::message(tr("Error in Getting Index Item: \n\n%1").arg(platform::describeError(e)),
                         Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
    }
}

void frmIndex::reject()
{
    // Esc would by default only hide the dialog, leaving the main window hidden too; leave brings
    // it back.
    leave();
}

void frmIndex::closeEvent(QCloseEvent* e)
{
    // Not the dialog's own handling, which would press Exit again.
    e->accept();
    // However the window goes, the main window comes back.
    if (!m_left) {
        markLeft();
        showMainAgain();
    }
}

void frmIndex::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int h = m_statHelp->sizeHint().height();
    m_statHelp->setGeometry(0, height() - h, width(), h);
    // Maximized by the desktop to its room, which only it knows.
    if (isVisible() || isMaximized())
        placeControls();
}

bool frmIndex::eventFilter(QObject* watched, QEvent* e)
{
    // ShortcutOverride comes before the key press and asks whether the box wants the key for
    // itself. Both are watched, so that a key is treated alike in each.
    if (watched == m_txtIndex && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Typing changes nothing, and Enter in the box is no press of the default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            e->accept();
            // The key press is swallowed here, so it does not travel up to the dialog and its
            // default button. The override is only accepted and then passed on.
            return e->type() == QEvent::KeyPress;
        }
        // Printable keys without Ctrl are dropped. Keys with no text, such as the arrows, and Ctrl
        // combinations such as copy go through.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}
