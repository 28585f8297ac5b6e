// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Bible reference lookup: a testament, a book, a chapter and a verse, handed to the query
// dialog as two search words. Opened from the query dialog's "Advanced" button.

#include "modMain.h"
#include <QDialog>
#include <QHash>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;

class frmVerse : public QDialog
{
    Q_OBJECT
public:
    // cmdChoice indexes
    enum Button { Ok = 0, Cancel = 1 };

    explicit frmVerse(modMain::State& state, QWidget* parent = nullptr);
    ~frmVerse() override;

    // The open lookup, or nullptr.
    static frmVerse* instance();
    static frmVerse* Open(modMain::State& state);

    // ---- event handlers, as the controls run them ----
    void cmdChoice_Click(int k);
    void optVerse_Click(int k);

    // ---- controls, for tests ----
    QGroupBox* fraBible() const { return m_fraBible; }
    QComboBox* OldBook() const { return m_OldBook; }
    QRadioButton* optVerse(int k) const { return m_optVerse[std::size_t(k)]; }
    QLineEdit* txtOldChapter() const { return m_txt[0]; }
    QLineEdit* txtOldVerse() const { return m_txt[1]; }
    QScrollBar* scrVerse(int k) const { return m_scrVerse[std::size_t(k)]; }
    QPushButton* cmdChoice(int k) const { return m_cmdChoice[std::size_t(k)]; }
    QStatusBar* help() const { return m_help; }
    QString helpText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    modMain::State& m_state;
    void buildControls();
    void boxToScrollBar(int k);
    // Closes; the close clears the shared flag and puts the query dialog in front again.
    void unload();

    QGroupBox* m_fraBible = nullptr;
    QComboBox* m_OldBook = nullptr;
    std::array<QRadioButton*, 2> m_optVerse{};
    std::array<QLabel*, 2> m_label3{};
    std::array<QLineEdit*, 2> m_txt{}; // chapter, verse
    std::array<QScrollBar*, 2> m_scrVerse{};
    std::array<QPushButton*, 2> m_cmdChoice{};
    QStatusBar* m_help = nullptr;
    QLabel* m_helpText = nullptr;
    QHash<const QObject*, QString> m_helpLines;
    bool m_unloading = false;
};
