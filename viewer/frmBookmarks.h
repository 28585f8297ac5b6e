// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The bookmarks window: the reader's bookmarks in a list, to open, rename and delete. Thin: the
// bookmarks themselves are the main window's BookmarkStore.

#include "DialogParts.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace viewer {
class BookmarkStore;
}

class frmBookmarks : public QDialog
{
    Q_OBJECT
public:
    // cmdBookmarks indexes
    enum Button { Open = 0, Rename = 1, Delete = 2, Close = 3 };
    static constexpr int ButtonCount = 4;

    // What the window works on: the store, and the main window's calls to open a bookmark (false
    // when it could not) and to say that the list changed.
    struct Host {
        viewer::BookmarkStore* store = nullptr;
        std::function<bool(int row)> open;
        std::function<void()> changed;
    };

    frmBookmarks(Host host, QWidget* parent);
    ~frmBookmarks() override;
    static frmBookmarks* instance();
    static frmBookmarks* Show(Host host, QWidget* parent);

    QListWidget* lstBookmarks() const { return m_list; }
    QLineEdit* txtBookmarkName() const { return m_name; }
    QPushButton* cmdBookmarks(int k) const { return m_cmd[std::size_t(k)]; }
    QString helpText() const;

    // The list again from the store, the row kept where it can be.
    void Refill(int row = -1);
    void cmdBookmarks_Click(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* event) override; // waits for a press that runs
    void reject() override;                       // Esc: the same, then Close

private:
    void setHelp(const QString& text);
    void press(int k);

    platform::PressGuard m_press;
    Host m_host;
    QListWidget* m_list = nullptr;
    QLabel* m_lblName = nullptr;
    QLineEdit* m_name = nullptr;
    std::array<QPushButton*, ButtonCount> m_cmd{};
    QLabel* m_helpLine = nullptr;
};
