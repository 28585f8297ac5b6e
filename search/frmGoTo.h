// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Go to a reference: one box and Go. A Bible or Qur'an reference, or a page number of the
// collection shown; the page that holds it is shown among all pages, as Reset shows a page,
// with the verse marker in the seventh search style, the find text's.

#include "ReferenceReader.h"
#include "modMain.h"

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class frmGoTo : public QDialog
{
    Q_OBJECT
public:
    // cmdGoTo indexes
    enum Button { Go = 0, Close = 1 };

    explicit frmGoTo(modMain::State& state, QWidget* parent = nullptr);
    ~frmGoTo() override;

    static frmGoTo* instance();
    static frmGoTo* Open(modMain::State& state);

    // ---- controls, for tests ----
    QLineEdit* txtGoTo() const { return m_txtGoTo; }
    QPushButton* cmdGoTo(int k) const { return m_cmd[std::size_t(k)]; }
    QString helpText() const;

    // ---- public procedures ----
    // Shows the page of a typed reference and marks its verse; false, with a message that
    // says what does not exist, when there is no such place.
    bool GoToReference(const QString& typed);

    void cmdGoTo_Click(int k);
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    modMain::State& m_state;
    void buildControls();
    void setHelp(const QString& text);
    // The pages of a collection's store, read once while the window is open; nullptr when the
    // store cannot be read (said in a message).
    const std::vector<search::PageText>* pagesOf(int collection, bool report = true);
    void unload();

    QLabel* m_lblGoTo = nullptr;
    QLabel* m_lblExamples = nullptr;
    QLineEdit* m_txtGoTo = nullptr;
    std::array<QPushButton*, 2> m_cmd{};
    QStatusBar* m_help = nullptr;
    QLabel* m_helpLine = nullptr;
    struct StorePages {
        QString path;
        std::vector<search::PageText> pages;
    };
    std::array<std::optional<StorePages>, modMain::CollectionCount> m_pages;
    bool m_closed = false;
};
