// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The options dialog: fonts and colours of the main text, the seven search text styles, the
// study note and the index, the index size and the note height, all on a working copy of the
// settings shown at once in a preview. "Ok" hands the copy to the main window; "Cancel" drops it.

#include "OptionsPreview.h"
#include "modMain.h"

#include <QDialog>
#include <QHash>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTabWidget;

namespace platform {
class RichTextView;
}

class frmOptions : public QDialog
{
    Q_OBJECT
public:
    // cdmOption indexes
    enum Button { Ok = 0, Cancel = 1 };
    // tabOptions pages
    enum Tab { MainTextTab = 0, SearchTextTab = 1, StudyNotesTab = 2, GeneralTab = 3 };

    explicit frmOptions(modMain::State& state, QWidget* parent = nullptr);
    ~frmOptions() override;

    // The open dialog, or nullptr.
    static frmOptions* instance();
    // Opens the dialog on the current settings; an open one is brought to the front.
    static frmOptions* Open(modMain::State& state);

    // Redraws the preview and the samples from the working copy.
    void initialize();
    void describeColors();

    modMain::SettingsRecord WorkingSettings;

    // ---- event handlers, as the controls run them ----
    void cdmOption_Click(int k);
    void cmdFontStyle_Click(int k);
    void cmdQueryColor_Click(int k);
    void cmdcolor_Click(int k);
    void cmdNote_Click(int k);
    void cmdIndex_Click();

    // ---- controls, for tests ----
    QTabWidget* tabOptions() const { return m_tabOptions; }
    QSlider* sldHeight() const { return m_sldHeight; }
    QGroupBox* famExample() const { return m_famExample; }
    platform::RichTextView* txtPreview() const { return m_txtPreview; }
    QPlainTextEdit* txtNote() const { return m_txtNote; }
    QPushButton* cdmOption(int k) const { return m_cdmOption[std::size_t(k)]; }
    QPushButton* cmdFontStyle(int k) const { return m_cmdFontStyle[std::size_t(k)]; }
    QPushButton* cmdQueryColor(int k) const { return m_cmdQueryColor[std::size_t(k)]; }
    QPushButton* cmdcolor(int k) const { return m_cmdcolor[std::size_t(k)]; }
    QPushButton* cmdNote(int k) const { return m_cmdNote[std::size_t(k)]; }
    QPushButton* cmdIndex() const { return m_cmdIndex; }
    QScrollBar* scrIndex() const { return m_scrIndex; }
    // Copy with reference, after the General tab's own controls; applied by OK.
    QCheckBox* chkCopyReference() const { return m_chkCopyReference; }
    QCheckBox* chkReopen() const { return m_chkReopen; }
    QLabel* lblIndex() const { return m_lblIndex; }
    QLabel* lblIndexFont() const { return m_lblIndexFont; }
    QStatusBar* help() const { return m_help; }
    QString helpText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    modMain::State& m_state;
    void buildControls();
    QWidget* buildMainTextTab();
    QWidget* buildSearchTextTab();
    QWidget* buildStudyNotesTab();
    QWidget* buildGeneralTab();
    QPushButton* makeButton(const QString& caption, const QString& name, const QString& helpLine);
    void setHelp(const QString& text);
    void chooseFont(options::FontTarget target);
    void chooseColor(options::ColorTarget target);
    void applyIndexFont();
    void sldHeight_Change(int value);
    void scrIndex_Change(int value);
    // Clears the shared flag and unloads; nothing reaches the settings.
    void unload();

    QTabWidget* m_tabOptions = nullptr;
    QSlider* m_sldHeight = nullptr;
    QGroupBox* m_famExample = nullptr;
    platform::RichTextView* m_txtPreview = nullptr;
    QPlainTextEdit* m_txtNote = nullptr;
    std::array<QPushButton*, 2> m_cdmOption{};
    std::array<QPushButton*, options::StyleCount + 1> m_cmdFontStyle{};
    std::array<QPushButton*, options::StyleCount> m_cmdQueryColor{};
    std::array<QPushButton*, 2> m_cmdcolor{};
    std::array<QPushButton*, 3> m_cmdNote{};
    QPushButton* m_cmdIndex = nullptr;
    QScrollBar* m_scrIndex = nullptr;
    QCheckBox* m_chkCopyReference = nullptr;
    QCheckBox* m_chkReopen = nullptr;
    QLabel* m_lblIndex = nullptr;
    QLabel* m_lblIndexFont = nullptr;
    QStatusBar* m_help = nullptr;
    QLabel* m_helpText = nullptr;
    QHash<const QObject*, QString> m_helpLines; // hover and focus help
    bool m_unloading = false;
};
