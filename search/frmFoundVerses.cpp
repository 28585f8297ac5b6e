#include "frmFoundVerses.h"

#include "BusyPointer.h"
#include "DataControl.h"
#include "DialogParts.h"
#include "FreeMemory.h"
#include "HandOver.h"
#include "JetLike.h"
#include "MainWindowApi.h"
#include "OffThread.h"
#include "SearchStyle.h"
#include "SettingsStore.h"
#include "StoreError.h"
#include "TwipsFit.h"
#include "WordSpans.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace search {

// The reset makes the attached view drop its old indexes and selection, so row numbers from the
// former list do not survive into the new one.
void FoundVersesModel::setList(FoundVerseList list)
{
    beginResetModel();
    m_list = std::move(list);
    endResetModel();
}

FoundVerseList FoundVersesModel::takeList()
{
    beginResetModel();
    FoundVerseList list = std::move(m_list);
    m_list = {};
    endResetModel();
    return list;
}

int FoundVersesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_list.rows.size());
}

QVariant FoundVersesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FoundVerse& v = m_list.rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return VerseLine(v);
    case Qt::ToolTipRole:
        // A row shows one line: the whole of it on hover.
        return VerseLine(v);
    case Qt::AccessibleTextRole:
        // What a screen reader says of the row: its reference, then its words.
        return v.alone ? VerseLine(v) : tr("%1 (some of the words) %2").arg(v.verse.reference, VerseText(v));
    case ReferenceRole:
        return v.verse.reference;
    case TextRole:
        return VerseText(v);
    case AloneRole:
        return v.alone;
    case PageRole:
        return v.page;
    default:
        return {};
    }
}

QRect FoundVersesPlace(const QRect& mainFrame, const QSize& size, const QRect& screen, int minWidth)
{
    const int height = std::min(size.height(), screen.height());
    const int roomRight = screen.right() - mainFrame.right();
    const int roomLeft = mainFrame.left() - screen.left();
    int width = std::min(size.width(), screen.width());
    int left = 0;
    if (roomRight >= width) {
        left = mainFrame.right() + 1;
    } else if (roomLeft >= width) {
        left = mainFrame.left() - width;
    } else if (std::max(roomRight, roomLeft) >= minWidth) {
        width = std::max(roomRight, roomLeft);
        left = roomRight >= roomLeft ? mainFrame.right() + 1 : mainFrame.left() - width;
    } else {
        // No room beside it: at the screen's edge on the wider side, over the page's far end
        // (a verse starts at the near end), no wider than two fifths of the screen.
        width = std::min(width, std::max(minWidth, screen.width() * 2 / 5));
        left = roomRight >= roomLeft ? screen.right() + 1 - width : screen.left();
    }
    const int top = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - height);
    return QRect(std::clamp(left, screen.left(), screen.right() + 1 - width), top, width, height);
}

QRect FoundVersesClearOf(const QRect& frame, const QRect& area, const QRect& screen, int minHeight)
{
    if (area.isEmpty() || !frame.intersects(area))
        return frame;
    const int above = area.top() - screen.top();
    const int below = screen.bottom() - area.bottom();
    const int room = std::max(above, below);
    if (room < minHeight)
        return frame;
    const int height = std::min(frame.height(), room);
    const int top = below >= above ? area.bottom() + 1 : area.top() - height;
    return QRect(frame.left(), top, frame.width(), height);
}

namespace {

// The reference in bold, then the verse on one line with each search word in its own style.
class VerseDelegate : public QStyledItemDelegate
{
public:
    // There is one finder a word, in word order, empty words included, so that the same k picks
    // the word, its finder and its style. The settings are kept by reference and must outlive the
    // delegate.
    VerseDelegate(const std::array<QString, modMain::QueryWordCount>& words,
                  const std::array<bool, modMain::QueryWordCount>& whole,
                  const modMain::SettingsRecord& settings, QObject* parent)
        : QStyledItemDelegate(parent), m_words(words), m_settings(settings)
    {
        // By what a pattern word stands for: the row shows why it is listed.
        for (int k = 0; k < modMain::QueryWordCount; ++k)
            m_finders.emplace_back(words[size_t(k)], whole[size_t(k)], true);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const bool alone = index.data(FoundVersesModel::AloneRole).toBool();
        const QString reference = index.data(FoundVersesModel::ReferenceRole).toString();
        const QString text = index.data(FoundVersesModel::TextRole).toString();
        //: A row's head: the verse's reference (%1) stays first, where it is drawn in bold.
        const QString head =
            alone ? reference + u"  "_s : FoundVersesModel::tr("%1 (some of the words)  ").arg(reference);
        const QString line = head + text;

        QList<QTextLayout::FormatRange> formats;
        // The row's text in the colour of the row's state; the words' own styles go over it.
        const bool selected = opt.state & QStyle::State_Selected;
        QTextCharFormat plain;
        plain.setForeground(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        formats.append({0, int(line.size()), plain});
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        formats.append({0, int(reference.size()), bold});
        if (!alone) {
            QTextCharFormat note;
            note.setFontItalic(true);
            formats.append({int(reference.size()), int(head.size() - reference.size()), note});
        }
        const std::u32string folded = platform::JetLike::foldedCodePoints(text);
        const std::vector<int> offsets = platform::WordSpans::codePointOffsets(text);
        for (int k = 0; k < modMain::QueryWordCount; ++k) {
            if (m_words[size_t(k)].isEmpty())
                continue;
            const QTextCharFormat f =
                SearchStyleFormat(m_settings, k, false, opt.palette.color(QPalette::Active, QPalette::Base));
            for (const auto& s : m_finders[size_t(k)].find(folded, offsets))
                formats.append({int(head.size()) + s.start, s.length, f});
        }

        painter->save();
        // Only what the row can show is laid out: a long verse is cut well past the row's width.
        const int room = opt.rect.width() / qMax(1, QFontMetrics(opt.font).averageCharWidth()) * 2 + 16;
        const QString shown = line.left(room);
        for (QTextLayout::FormatRange& f : formats)
            f.length = qBound(0, qMin(f.start + f.length, int(shown.size())) - f.start, f.length);
        QTextLayout layout(shown, opt.font);
        layout.setFormats(formats);
        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(to);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        if (l.isValid())
            l.setLineWidth(1e6);
        layout.endLayout();
        const QRect r = opt.rect.adjusted(4, 0, -4, 0);
        painter->setClipRect(r);
        const qreal y = r.top() + (r.height() - (l.isValid() ? l.height() : 0)) / 2;
        // A search word's colour stays its own on a selected row too; the rest takes the selection's.
        layout.draw(painter, QPointF(r.left(), y));
        painter->restore();
    }

    // The height depends on the font alone, which the uniform row sizes of the view rely on; a
    // font 16 pixels high gives rows of 24.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const int h = QFontMetrics(option.font).height();
        return QSize(400, h * 3 / 2);
    }

private:
    std::array<QString, modMain::QueryWordCount> m_words;
    const modMain::SettingsRecord& m_settings;
    std::vector<platform::WordSpans::Finder> m_finders;
};

// The verse number's style as Go To Reference marks a verse: the last of the seven.
constexpr int MarkerStyle = modMain::QueryWordCount - 1;

} // namespace

} // namespace search

namespace {
platform::SingleDialog<frmFoundVerses> theWindow;
// Found pages listed on the window's thread, within a frame; more are listed off it.
constexpr size_t PagesListedAtOnce = 512;
// Rows freed on the window's thread, within a frame; more are freed off it (with the texts of
// their pages, 67,000 rows took 15 ms).
constexpr size_t RowsFreedAtOnce = 20000;

// The window's rows freed and their memory given back to the system: off the window's thread for
// lists so long that freeing them would hold it for more than a frame.
void letGoOf(search::FoundVerseList list, search::ApartRows apart)
{
    if (list.rows.empty() && apart.rows.empty())
        return;
    if (list.rows.size() + apart.rows.size() <= RowsFreedAtOnce) {
        {
            const platform::GivingBack giving;
            list = {};
            apart = {};
        }
        platform::giveBackFreedMemoryLater();
        return;
    }
    auto rows = std::make_shared<std::pair<search::FoundVerseList, search::ApartRows>>(std::move(list),
                                                                                       std::move(apart));
    platform::HandOver::startOnPool([rows] {
        {
            const platform::GivingBack giving;
            rows->first = {};
            rows->second = {};
        }
        // Off the window's thread, the heaps are trimmed even while the worker pool is at work.
        if (!platform::giveBackWhatClosedLeft())
            platform::giveBackFreedMemory();
    });
}
QString caption()
{
    return frmFoundVerses::tr("Found Verses");
}
QString buttonCaption(int k)
{
    static const char* const captions[3] = {QT_TRANSLATE_NOOP("frmFoundVerses", "&Show Page"),
                                            QT_TRANSLATE_NOOP("frmFoundVerses", "&Copy"),
                                            QT_TRANSLATE_NOOP("frmFoundVerses", "C&lose")};
    return frmFoundVerses::tr(captions[k]);
}
QString apartCaption()
{
    return frmFoundVerses::tr("&Also list pages whose words are in different verses");
}
const QString ApartKey = u"FoundVersesApart"_s;
} // namespace

bool frmFoundVerses::ListApart()
{
    return modMain::FlagReading(platform::SettingsStore::read(ApartKey, u"0"_s)) != 0;
}

bool frmFoundVerses::SetListApart(bool on)
{
    return platform::SettingsStore::write(ApartKey, on ? u"-1"_s : u"0"_s);
}

frmFoundVerses* frmFoundVerses::instance()
{
    return theWindow.get();
}

frmFoundVerses* frmFoundVerses::Open(modMain::State& state)
{
    frmFoundVerses* w = theWindow.get();
    if (!w)
        w = new frmFoundVerses(state, modMain::windowOf(state.mainWindow()));
    const bool opening = !w->isVisible();
    w->ListVerses();
    theWindow.raise(true);
    // Once shown, when the frame around it is known.
    if (opening)
        w->placeBesideMainWindow();
    w->m_lstVerses->setFocus(Qt::OtherFocusReason);
    return w;
}

frmFoundVerses::frmFoundVerses(modMain::State& state, QWidget* parent)
    // A tool window: no task-bar entry, above the main window, which it leaves as it is.
    : QDialog(parent, Qt::Tool), m_state(state)
{
    theWindow.set(this);
    setObjectName(u"frmFoundVerses"_s);
    // Closed, it is only hidden: the next opening lists afresh without building the window again.
    setModal(false);
    platform::KeepOwnMnemonics(this);
    setWindowTitle(caption());
    setAccessibleName(caption());
    buildControls();
    // Closed (Close, Escape or the frame's button), the rows go: the next opening lists afresh.
    connect(this, &QDialog::finished, this, &frmFoundVerses::letGo);
    resize(720, 420);
    modMain::CenterForm(this);
}

void frmFoundVerses::placeBesideMainWindow()
{
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* s = main ? main->screen() : screen();
    if (!main || !s)
        return;
    const QSize margins = frameGeometry().size() - size();
    // Never narrower than its controls need (the choice's caption is a long line).
    const int minWidth = std::max(320, minimumSizeHint().width() + margins.width());
    const QRect frame = search::FoundVersesPlace(main->frameGeometry(), frameGeometry().size(),
                                                 s->availableGeometry(), minWidth);
    resize(frame.size() - margins);
    move(frame.topLeft());
    // Its controls may need more than the room beside the window.
    platform::KeepOnScreen(this);
}

// Beside a main window that fills the screen there is no room: the window then stands over the
// page, and moves off the verse it has just shown.
void frmFoundVerses::keepClearOf(const QRect& area)
{
    const QScreen* s = screen();
    if (!s || area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    const QSize margins = frame.size() - size();
    const QRect clear = search::FoundVersesClearOf(frame, area, s->availableGeometry(),
                                                   minimumSizeHint().height() + margins.height());
    if (clear == frame)
        return;
    resize(clear.size() - margins);
    move(clear.topLeft());
}

frmFoundVerses::~frmFoundVerses()
{
    theWindow.forget(this);
}

void frmFoundVerses::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_lblCounts = new QLabel(this);
    m_lblCounts->setObjectName(u"lblCounts"_s);
    layout->addWidget(m_lblCounts);

    m_model = new search::FoundVersesModel(this);
    m_lstVerses = new QListView(this);
    m_lstVerses->setObjectName(u"lstVerses"_s);
    m_lstVerses->setAccessibleName(caption());
    m_lstVerses->setModel(m_model);
    // One line a row: the view lays out only the rows in sight.
    m_lstVerses->setUniformItemSizes(true);
    // A list of many rows is laid out a run at a time, the window painting between.
    m_lstVerses->setLayoutMode(QListView::Batched);
    m_lstVerses->setBatchSize(20000);
    m_lstVerses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstVerses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstVerses->installEventFilter(this);
    m_lblCounts->setBuddy(m_lstVerses);
    connect(m_lstVerses, &QListView::doubleClicked, this,
            [this](const QModelIndex& i) { ShowVerse(i.row()); });
    layout->addWidget(m_lstVerses, 1);

    m_chkApart = new QCheckBox(apartCaption(), this);
    m_chkApart->setObjectName(u"chkApart"_s);
    m_chkApart->setAccessibleName(QString(apartCaption()).remove(u'&'));
    m_chkApart->setChecked(ListApart());
    connect(m_chkApart, &QCheckBox::toggled, this, [this](bool on) {
        SetListApart(on);
        showRows();
    });
    layout->addWidget(m_chkApart);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int k = 0; k < 3; ++k) {
        auto* b = new QPushButton(buttonCaption(k), this);
        b->setObjectName(u"cmdFoundVerses_%1"_s.arg(k));
        b->setAccessibleName(QString(buttonCaption(k)).remove(u'&'));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdFoundVerses_Click(k); });
        buttons->addWidget(b);
        m_cmd[std::size_t(k)] = b;
    }
    m_cmd[ShowPage]->setDefault(true);
    layout->addLayout(buttons);
}

void frmFoundVerses::ListVerses()
{
    modMain::MainWindowApi* m = m_state.mainWindow();
    m_t = m ? m->currentTab() : -1;
    std::array<QString, modMain::QueryWordCount> words;
    std::array<bool, modMain::QueryWordCount> whole{};
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        words[size_t(k)] = m_state.SearchWord()[k];
        whole[size_t(k)] = m_state.SearchWordWhole()[k];
    }
    // The window is only hidden between openings: the delegate of the last list goes with it.
    QAbstractItemDelegate* previous = m_lstVerses->itemDelegate();
    m_lstVerses->setItemDelegate(new search::VerseDelegate(words, whole, m_state.Settings, m_lstVerses));
    delete previous;
    // The last list goes before the new one is made: never two at once.
    letGoOf(m_model->takeList(), std::exchange(m_apart, {}));
    const int listing = ++m_listing;
    m_busy.reset();
    if (m_t < 0 || !m_state.FoundMode(m_t) || !m_state.DbLoaded(m_t)) {
        listed({}, tr("No found pages: run a query first."));
        return;
    }
    const platform::BusyPointer busy;
    try {
        platform::DataControl& data = m->pages(m_t);
        auto query =
            std::make_shared<const search::VerseQuery>(data.recordSource(), data.wholeWords(), words);
        std::vector<qint64> pages = data.recordset().pageNumbers();
        const QString store = data.databaseName();
        const int t = m_t;
        if (pages.size() <= PagesListedAtOnce) {
            search::FoundVerseList list = search::FindVerses(store, t, pages, *query);
            const QString counts = tr("%1: %2").arg(modMain::AuthorName[t], search::VerseCountText(list));
            listed(std::move(list), counts);
            return;
        }
        // Many pages are read and matched off the window's thread, which paints meanwhile; the
        // list comes when they are done.
        m_lblCounts->clear();
        showRows();
        m_busy = std::make_unique<platform::BusyPointer>();
        struct Made {
            search::FoundVerseList list;
            search::ApartRows apart; // taken out of the list when the choice does not show them
            QString counts;
        };
        const bool apart = m_chkApart->isChecked();
        search::RunOffThread(
            this,
            [store, t, pages = std::move(pages), query, apart] {
                Made made;
                try {
                    made.list = search::FindVerses(store, t, pages, *query);
                    made.counts = tr("%1: %2").arg(modMain::AuthorName[t], search::VerseCountText(made.list));
                    if (!apart)
                        made.apart = search::TakeApartRows(made.list);
                } catch (const std::exception& e) {
                    made = {{}, {}, platform::describeError(e)};
                }
                return made;
            },
            [this, listing, apart](Made made) {
                if (listing != m_listing)
                    return;
                m_busy.reset();
                if (apart != m_chkApart->isChecked()) {
                    search::PutBackApartRows(made.list, std::exchange(made.apart, {}));
                    if (!m_chkApart->isChecked())
                        made.apart = search::TakeApartRows(made.list);
                }
                listed(std::move(made.list), made.counts, &made.apart);
            });
    } catch (const std::exception& e) {
        listed({}, platform::describeError(e));
    }
}

void frmFoundVerses::listed(search::FoundVerseList list, const QString& counts, search::ApartRows* apart)
{
    m_lblCounts->setText(counts);
    m_lblCounts->setAccessibleName(counts);
    if (apart)
        m_apart = std::move(*apart);
    else if (!m_chkApart->isChecked())
        m_apart = search::TakeApartRows(list);
    showList(std::move(list));
}

void frmFoundVerses::letGo()
{
    // A list still being made is not wanted any more.
    ++m_listing;
    m_busy.reset();
    letGoOf(m_model->takeList(), std::exchange(m_apart, {}));
    // The hidden view would keep what its layout of the last list took (a place for each row),
    // however short the next list: its layout is made anew when its mode changes.
    m_lstVerses->setViewMode(QListView::IconMode);
    m_lstVerses->setViewMode(QListView::ListMode);
}

void frmFoundVerses::showRows()
{
    // One list, the rows the choice leaves out taken out of it and put back: none copied.
    search::FoundVerseList list = m_model->takeList();
    search::PutBackApartRows(list, std::exchange(m_apart, {}));
    if (!m_chkApart->isChecked())
        m_apart = search::TakeApartRows(list);
    showList(std::move(list));
}

void frmFoundVerses::showList(search::FoundVerseList list)
{
    m_model->setList(std::move(list));
    if (m_model->rowCount() > 0)
        m_lstVerses->setCurrentIndex(m_model->index(0));

    m_cmd[ShowPage]->setEnabled(m_model->rowCount() > 0);
    m_cmd[Copy]->setEnabled(m_model->rowCount() > 0);
}

bool frmFoundVerses::ShowVerse(int row)
{
    modMain::MainWindowApi* m = m_state.mainWindow();
    if (!m || m_t < 0 || row < 0 || row >= m_model->rowCount())
        return false;
    const search::FoundVerse& v = m_model->list().rows[size_t(row)];
    const platform::BusyPointer busy;
    if (m->currentTab() != m_t)
        m->showTab(m_t);
    platform::Recordset& rs = m->pages(m_t).recordset();
    try {
        // Among the found pages: the record source stays the query's.
        rs.findPage(v.page);
    } catch (const std::exception&) {
        return false;
    }
    if (rs.noMatch())
        return false;
    m->restyle();
    // The verse number marked as Go To Reference marks it (a paragraph: its first word), and its
    // line at the top of the view.
    int length = v.verse.textStart - v.verse.start;
    while (length > 0 && v.pageText[v.verse.start + length - 1].isSpace())
        --length;
    if (length == 0) {
        while (length < v.verse.length && !v.pageText[v.verse.start + length].isSpace())
            ++length;
    }
    if (length > 0) {
        m->markOnShownPage(m_t, v.verse.start, length, v.pageText.mid(v.verse.start, length),
                           search::SearchStyleFormat(m_state.Settings, search::MarkerStyle));
        keepClearOf(m->markedArea(m_t));
    }
    return true;
}

void frmFoundVerses::CopyVerses()
{
    QModelIndexList rows = m_lstVerses->selectionModel()->selectedRows();
    // The selection model gives rows in no promised order; sorted, they are copied as they stand
    // in the list.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& i : rows)
        lines << search::VerseLine(m_model->list().rows[size_t(i.row())]);
    // An empty selection leaves the clipboard as it was.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(u'\n'));
}

void frmFoundVerses::cmdFoundVerses_Click(int k)
{
    switch (Button(k)) {
    case ShowPage:
        ShowVerse(m_lstVerses->currentIndex().row());
        break;
    case Copy:
        CopyVerses();
        break;
    case Close:
        close();
        break;
    }
}

bool frmFoundVerses::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true keeps the key from the view, whose own copy would take just the current row.
    if (watched == m_lstVerses && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ShowVerse(m_lstVerses->currentIndex().row());
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            CopyVerses();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
