#include "frmBookmarks.h"

#include "Bookmarks.h"
#include "Captions.h"
#include "DialogParts.h"
#include "Dialogs.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {
QPointer<frmBookmarks> theWindow;

const QString Caption = u"Bookmarks"_s;
const QString ListHelp = u"Your bookmarks: Enter or a double click opens one"_s;
const QString NameHelp = u"Type a new name, then press Rename"_s;
const QString ButtonCaptions[frmBookmarks::ButtonCount] = {u"&Open"_s, u"&Rename"_s, u"&Delete"_s,
                                                           u"Close"_s};
const QString ButtonHelp[frmBookmarks::ButtonCount] = {
    u"Shows the page of the bookmark chosen"_s, u"Gives the bookmark chosen the name typed"_s,
    u"Deletes the bookmark chosen"_s, u"Closes this window"_s};
} // namespace

frmBookmarks* frmBookmarks::instance()
{
    return theWindow.data();
}

frmBookmarks* frmBookmarks::Show(Host host, QWidget* parent)
{
    frmBookmarks* w = theWindow.data();
    if (!w)
        w = new frmBookmarks(std::move(host), parent);
    w->Refill(0);
    w->show();
    w->raise();
    w->activateWindow();
    w->m_list->setFocus(Qt::OtherFocusReason);
    return w;
}

frmBookmarks::frmBookmarks(Host host, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_host(std::move(host))
{
    theWindow = this;
    setObjectName(u"frmBookmarks"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(Caption);
    setAccessibleName(Caption);

    auto* grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"lstBookmarks"_s);
    m_list->setAccessibleName(u"Bookmarks"_s);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { cmdBookmarks_Click(Open); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const auto& items = m_host.store->items();
        m_name->setText(row >= 0 && row < int(items.size()) ? items[std::size_t(row)].name : QString());
    });
    grid->addWidget(m_list, 0, 0, 1, 2);

    m_lblName = new QLabel(u"&Name:"_s, this);
    m_lblName->setObjectName(u"lblBookmarkName"_s);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"txtBookmarkName"_s);
    m_name->setAccessibleName(u"Name"_s);
    m_name->installEventFilter(this);
    m_lblName->setBuddy(m_name);
    grid->addWidget(m_lblName, 1, 0);
    grid->addWidget(m_name, 1, 1);

    auto* buttons = new QVBoxLayout;
    for (int k = 0; k < ButtonCount; ++k) {
        auto* b = new QPushButton(ButtonCaptions[k], this);
        b->setObjectName(u"cmdBookmarks_%1"_s.arg(k));
        b->setAccessibleName(viewer::WithoutMnemonic(ButtonCaptions[k]));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdBookmarks_Click(k); });
        buttons->addWidget(b);
        m_cmd[std::size_t(k)] = b;
    }
    buttons->addStretch();
    m_cmd[Open]->setDefault(true);
    grid->addLayout(buttons, 0, 2, 2, 1);

    const platform::HelpLine help = platform::AddHelpLine(this, u"help"_s, u"Status"_s, ListHelp);
    m_helpLine = help.text;
    grid->addWidget(help.bar, 2, 0, 1, 3);
    resize(480, 300);

    setTabOrder(m_list, m_name);
    setTabOrder(m_name, m_cmd[Open]);
    for (int k = 0; k + 1 < ButtonCount; ++k)
        setTabOrder(m_cmd[std::size_t(k)], m_cmd[std::size_t(k + 1)]);
}

frmBookmarks::~frmBookmarks()
{
    if (theWindow == this)
        theWindow = nullptr;
}

QString frmBookmarks::helpText() const
{
    return m_helpLine->text();
}

void frmBookmarks::setHelp(const QString& text)
{
    m_helpLine->setText(text);
}

void frmBookmarks::Refill(int row)
{
    const int keep = row >= 0 ? row : m_list->currentRow();
    m_list->clear();
    for (const viewer::Bookmark& b : m_host.store->items())
        m_list->addItem(b.name + u"  \u2014  "_s + viewer::BookmarkWhere(b.collection, b.page));
    const bool any = m_list->count() > 0;
    for (const int k : {Open, Rename, Delete})
        m_cmd[std::size_t(k)]->setEnabled(any);
    m_name->setEnabled(any);
    if (any)
        m_list->setCurrentRow(std::clamp(keep, 0, m_list->count() - 1));
    else
        setHelp(u"No bookmarks yet: Ctrl+D in the main window adds one for the page shown"_s);
}

void frmBookmarks::cmdBookmarks_Click(int k)
{
    if (!m_press.run([this, k] { press(k); }))
        return;
    if (m_press.takeWaitingClose())
        close();
}

void frmBookmarks::closeEvent(QCloseEvent* event)
{
    if (m_press.holdClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmBookmarks::reject()
{
    if (m_press.holdClose())
        return;
    QDialog::reject();
}

void frmBookmarks::press(int k)
{
    const int row = m_list->currentRow();
    const int count = int(m_host.store->items().size());
    if (k == Close) {
        close();
        return;
    }
    if (row < 0 || row >= count) {
        Dialogs::message(u"Please choose a bookmark first."_s, Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, {}, this);
        return;
    }
    QString error;
    if (k == Open) {
        // The window goes once the page is there, as Go To goes.
        if (m_host.open(row))
            close();
        return;
    }
    if (k == Rename) {
        const QString name = m_name->text().simplified();
        if (name.isEmpty()) {
            Dialogs::message(u"Please type a name for the bookmark."_s, Dialogs::Icon::Information,
                             Dialogs::Buttons::Ok, {}, this);
            m_name->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!m_host.store->rename(row, name, &error))
            Dialogs::message(error, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
        Refill(row);
        m_host.changed();
        setHelp(u"Renamed: "_s + name);
        return;
    }
    const QString name = m_host.store->items()[std::size_t(row)].name;
    if (Dialogs::message(u"Delete the bookmark \"%1\"?"_s.arg(name), Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo, Caption, this) != Dialogs::Yes)
        return;
    if (!m_host.store->remove(row, &error))
        Dialogs::message(error, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
    Refill(row);
    m_host.changed();
    setHelp(u"Deleted: "_s + name);
}

bool frmBookmarks::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::Enter) {
        if (watched == m_list)
            setHelp(ListHelp);
        else if (watched == m_name)
            setHelp(NameHelp);
        for (int k = 0; k < ButtonCount; ++k)
            if (watched == m_cmd[std::size_t(k)])
                setHelp(ButtonHelp[k]);
    } else if (e->type() == QEvent::KeyPress && watched == m_name) {
        // Enter in the name box renames, as the default button would open instead.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdBookmarks_Click(Rename);
            return true;
        }
    } else if (e->type() == QEvent::KeyPress && watched == m_list) {
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            cmdBookmarks_Click(Delete);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
