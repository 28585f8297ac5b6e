#pragma once
// The bookmarks window: the reader's bookmarks in a list, to open, rename and delete. Thin: the
// bookmarks themselves are the main window's BookmarkStore.

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class frmMain;

class frmBookmarks : public QDialog
{
    Q_OBJECT
public:
    // cmdBookmarks indexes
    enum Button { Open = 0, Rename = 1, Delete = 2, Close = 3 };
    static constexpr int ButtonCount = 4;

    explicit frmBookmarks(frmMain* main);
    ~frmBookmarks() override;
    static frmBookmarks* instance();
    static frmBookmarks* Show(frmMain* main);

    QListWidget* lstBookmarks() const { return m_list; }
    QLineEdit* txtBookmarkName() const { return m_name; }
    QPushButton* cmdBookmarks(int k) const { return m_cmd[std::size_t(k)]; }
    QString helpText() const;

    // The list again from the store, the row kept where it can be.
    void Refill(int row = -1);
    void cmdBookmarks_Click(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setHelp(const QString& text);

    frmMain* m_main;
    QListWidget* m_list = nullptr;
    QLabel* m_lblName = nullptr;
    QLineEdit* m_name = nullptr;
    std::array<QPushButton*, ButtonCount> m_cmd{};
    QLabel* m_helpLine = nullptr;
};
