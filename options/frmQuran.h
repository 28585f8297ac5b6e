// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Qur'an reference lookup: a surah and a verse, handed to the query dialog as its first
// search word. Opened from the query dialog's "Advanced" button; the query dialog is hidden
// while it is open.

#include "modMain.h"
#include <QDialog>
#include <QHash>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;

class frmQuran : public QDialog
{
    Q_OBJECT
public:
    // cmdQuran indexes
    enum Button { OK = 0, Cancel = 1 };

    explicit frmQuran(modMain::State& state, QWidget* parent = nullptr);
    ~frmQuran() override;

    // The open lookup, or nullptr.
    static frmQuran* instance();
    static frmQuran* Open(modMain::State& state);

    void cmdQuran_Click(int k);

    // ---- controls, for tests ----
    QGroupBox* fraQuran() const { return m_fraQuran; }
    QGroupBox* fraVerse() const { return m_fraVerse; }
    QComboBox* cboSurah() const { return m_cboSurah; }
    QComboBox* cboVerse() const { return m_cboVerse; }
    QPushButton* cmdQuran(int k) const { return m_cmdQuran[std::size_t(k)]; }
    QStatusBar* help() const { return m_help; }
    QString helpText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    modMain::State& m_state;
    void buildControls();
    // Closes; the close shows the query dialog again and clears the shared flag.
    void unload();

    QGroupBox* m_fraQuran = nullptr;
    QGroupBox* m_fraVerse = nullptr;
    QComboBox* m_cboSurah = nullptr;
    QComboBox* m_cboVerse = nullptr;
    std::array<QPushButton*, 2> m_cmdQuran{};
    QStatusBar* m_help = nullptr;
    QLabel* m_helpText = nullptr;
    QHash<const QObject*, QString> m_helpLines;
    bool m_unloading = false;
};
