/*
 * Shows the options dialog and lets the reader edit a private copy of the settings. Open() copies
 * the program's settings into WorkingSettings; the font and colour buttons, the slider and the
 * scroll bar change only that copy, and initialize() redraws the preview from it. "Ok" writes the
 * copy back and has the main window lay out and restyle itself, while "Cancel", Esc and the close
 * box drop it. The two check boxes stand outside the copy: they are read when the dialog is built
 * and stored on "Ok". One dialog exists at a time, and it deletes itself after closing.
 */
#include "frmOptions.h"

#include "DesktopColors.h"

#include "CopyReference.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "LastPlaces.h"
#include "MainWindowApi.h"
#include "RichTextView.h"
#include "TextStyling.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using options::ColorTarget;
using options::FontTarget;
using platform::Dialogs;
namespace Twips = platform::Twips;
using platform::IgnoringErrors;
using platform::PlaceTwipsSized;

namespace {

// Set by Open() and cleared in closeEvent(), before Qt deletes the dialog, so instance() does not
// hand out one that is already closing.
platform::SingleDialog<frmOptions> theDialog;

// Client area and the places of its parts, in twips.
constexpr double FormWidth = 8865;
constexpr double FormHeight = 6060;
// Used both to place the frame and to split it in LayoutPreview(), so the two agree.
constexpr double FrameHeight = 5175; // the "Preview" frame
constexpr double PreviewTop = 240;   // the main text sample, inside the frame
// The margin counts on both sides: the samples are 3735 - 2 * 120 = 3495 wide.
constexpr double PreviewLeft = 120;
constexpr double FrameWidth = 3735;
constexpr double StatusHeight = 300;

} // namespace

// Builds the controls without filling them from the settings. Open() must copy the settings in and
// call initialize() before the dialog is shown.
frmOptions::frmOptions(modMain::State& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(u"frmOptions"_s);
    setWindowTitle(tr("Options"));
    setAccessibleName(tr("Options"));
    // A fixed border with a close box and nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog frees itself after closing, so a pointer from Open() must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    platform::KeepInFront(
        this, [this] { return m_unloading; },
        [this]() -> QWidget* { return modMain::windowOf(m_state.mainWindow()); });
    buildControls();
    setFixedSize(Twips::toPixelsX(FormWidth), Twips::toPixelsY(FormHeight));
}

frmOptions::~frmOptions()
{
    // Also when the main window takes the dialog with it. One that was unloaded has cleared
    // the flag already, and a newer dialog may have set it again since.
    if (!m_unloading)
        m_state.setOptionsOpen(false);
}

frmOptions* frmOptions::instance()
{
    return theDialog.get();
}

// A dialog that is already open is brought up as it is, with its unsaved choices; the settings are
// not copied again. For a new one the copy has to come before initialize(), which draws from
// WorkingSettings.
frmOptions* frmOptions::Open(modMain::State& state)
{
    if (frmOptions* open = theDialog.raise(true))
        return open;
    auto* d = new frmOptions(state, modMain::windowOf(state.mainWindow()));
    theDialog.set(d);
    state.setOptionsOpen(true);
    d->WorkingSettings = state.Settings;
    d->initialize();
    modMain::CenterForm(d);
    d->show();
    return d;
}

// The button has no parent yet; the layout it is added to gives it one. Its help line is stored
// under the object's address, which eventFilter() looks up.
QPushButton* frmOptions::makeButton(const QString& caption, const QString& name, const QString& helpLine)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter on a
    // focused button would press it instead of "Ok".
    b->setAutoDefault(false);
    b->installEventFilter(this);
    m_helpLines.insert(b, helpLine);
    return b;
}

// The order matters. The tabs come first because setting the slider's range already calls
// describeColors(), which needs the colour buttons they create. The handlers that redraw or write
// to the help line are connected only after the ranges are set.
void frmOptions::buildControls()
{
    m_tabOptions = new QTabWidget(this);
    m_tabOptions->setObjectName(u"tabOptions"_s);
    m_tabOptions->setAccessibleName(tr("Options"));
    m_tabOptions->addTab(buildMainTextTab(), tr("Main Text"));
    m_tabOptions->addTab(buildSearchTextTab(), tr("Search Text"));
    m_tabOptions->addTab(buildStudyNotesTab(), tr("Study Notes"));
    m_tabOptions->addTab(buildGeneralTab(), tr("General"));
    m_tabOptions->setCurrentIndex(SearchTextTab);
    PlaceTwipsSized(m_tabOptions, 120, 120, 4335, 5535);

    m_sldHeight = new QSlider(Qt::Vertical, this);
    m_sldHeight->setObjectName(u"sldHeight"_s);
    m_sldHeight->setAccessibleName(tr("Study note height"));
    connect(m_sldHeight, &QSlider::valueChanged, this, &frmOptions::describeColors);
    // A new slider stands at 0, so the range moves it to 5 and emits valueChanged. Only
    // describeColors() is connected at this point.
    m_sldHeight->setRange(options::NoteHeightMin, options::NoteHeightMax);
    m_sldHeight->setSingleStep(1);
    m_sldHeight->setPageStep(5);
    // The smallest value at the top, as the main text sample beside it is shortest then.
    m_sldHeight->setInvertedAppearance(true);
    // Keeps keys and wheel in step with the flipped scale: Up moves the handle up, which here
    // means a smaller value.
    m_sldHeight->setInvertedControls(true);
    m_sldHeight->setTickPosition(QSlider::TicksBothSides);
    m_sldHeight->setTickInterval(5);
    // Without tracking, mouse moves arrive only while a button is held, and hovering would not
    // bring up the help line.
    m_sldHeight->setMouseTracking(true);
    m_sldHeight->installEventFilter(this);
    m_helpLines.insert(m_sldHeight, tr("Sets height of study note"));
    PlaceTwipsSized(m_sldHeight, 4560, 480, 375, 4335);
    // The store comes before the redraw, which sets the slider from the stored value.
    connect(m_sldHeight, &QSlider::sliderMoved, this,
            [this](int value) { WorkingSettings.NoteHeight = value; });
    // Connected after setRange(), because its jump from 0 to 5 would otherwise run initialize()
    // before the preview controls exist.
    connect(m_sldHeight, &QSlider::valueChanged, this, &frmOptions::sldHeight_Change);

    m_famExample = new QGroupBox(tr("Preview"), this);
    m_famExample->setObjectName(u"famExample"_s);
    PlaceTwipsSized(m_famExample, 5010, 120, FrameWidth, FrameHeight);

    m_txtPreview = new platform::RichTextView(m_famExample);
    m_txtPreview->setObjectName(u"txtPreview"_s);
    m_txtPreview->setAccessibleName(tr("Main text preview"));
    m_txtPreview->setText(options::PreviewText());
    m_txtPreview->installEventFilter(this);
    m_helpLines.insert(m_txtPreview, tr("An example of how the main text will look"));
    // This sample shows its help line on a press, since eventFilter() passes over its hover
    // events.
    connect(m_txtPreview, &platform::RichTextView::mousePressed, this,
            [this] { setHelp(m_helpLines.value(m_txtPreview)); });

    m_txtNote = new QPlainTextEdit(tr("Your study note text."), m_famExample);
    m_txtNote->setObjectName(u"txtNote"_s);
    m_txtNote->setAccessibleName(tr("Study note preview"));
    m_txtNote->setReadOnly(true);
    // Tab moves on to the next control, as the tab order set below expects.
    m_txtNote->setTabChangesFocus(true);
    m_txtNote->setMouseTracking(true);
    m_txtNote->viewport()->setMouseTracking(true);
    m_txtNote->installEventFilter(this);
    // In a scrolling text widget the mouse events go to the viewport and the focus events to the
    // widget itself, so both are watched and both have the same help line.
    m_txtNote->viewport()->installEventFilter(this);
    m_helpLines.insert(m_txtNote, tr("An example of how the study note text will look"));
    m_helpLines.insert(m_txtNote->viewport(), m_helpLines.value(m_txtNote));

    const QString okCancel[2] = {tr("&Ok"), tr("&Cancel")};
    // The captions must stand in the order of the Ok and Cancel indices, because the loop index is
    // what cdmOption_Click() compares.
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(okCancel[k], this);
        b->setObjectName(u"cdmOption_%1"_s.arg(k));
        // The mnemonic mark is taken out so that a screen reader gets "Ok" and not "&Ok".
        b->setAccessibleName(QString(okCancel[k]).remove(u'&'));
        connect(b, &QPushButton::clicked, this, [this, k] { cdmOption_Click(k); });
        m_cdmOption[std::size_t(k)] = b;
    }
    m_cdmOption[Ok]->setDefault(true);
    m_cdmOption[Cancel]->setAutoDefault(false);
    PlaceTwipsSized(m_cdmOption[Ok], 5010, 5385, 1215, 375);
    // Right-aligned with the preview frame: 5010 + 3735 - 1215 = 7530. The buttons end at 5385 +
    // 375 = 5760, just where the help line begins.
    PlaceTwipsSized(m_cdmOption[Cancel], 5010 + FrameWidth - 1215, 5385, 1215, 375);

    const platform::HelpLine help = platform::AddHelpLine(this, u"help"_s, tr("Help"));
    m_help = help.bar;
    m_helpText = help.text;
    PlaceTwipsSized(m_help, 0, FormHeight - StatusHeight, FormWidth, StatusHeight);

    setTabOrder(m_tabOptions, m_sldHeight);
    setTabOrder(m_sldHeight, m_txtPreview);
    setTabOrder(m_txtPreview, m_txtNote);
    setTabOrder(m_txtNote, m_cdmOption[Ok]);
    setTabOrder(m_cdmOption[Ok], m_cdmOption[Cancel]);
}

QWidget* frmOptions::buildMainTextTab()
{
    auto* page = new QWidget;
    auto* font = new QGroupBox(tr("Font Style"));
    auto* fontLayout = new QVBoxLayout(font);
    // Index 0 is the main text's button; the search text tab fills 1 to StyleCount of the same
    // array.
    m_cmdFontStyle[0] = makeButton(tr("Text Style"), u"cmdFontStyle_0"_s, tr("Change search font settings"));
    connect(m_cmdFontStyle[0], &QPushButton::clicked, this, [this] { cmdFontStyle_Click(0); });
    fontLayout->addWidget(m_cmdFontStyle[0]);

    auto* color = new QGroupBox(tr("Advanced Color Selection"));
    auto* colorLayout = new QVBoxLayout(color);
    const QString captions[2] = {tr("Text Color"), tr("Background Color")};
    const QString helpLines[2] = {tr("Change main font color settings"),
                                  tr("Change main font background color settings")};
    for (int k = 0; k < 2; ++k) {
        // Index 0 is the text colour and 1 the background, as cmdcolor_Click() reads them.
        m_cmdcolor[std::size_t(k)] = makeButton(captions[k], u"cmdcolor_%1"_s.arg(k), helpLines[k]);
        connect(m_cmdcolor[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdcolor_Click(k); });
        colorLayout->addWidget(m_cmdcolor[std::size_t(k)]);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(font);
    layout->addWidget(color);
    layout->addStretch(1);
    return page;
}

QWidget* frmOptions::buildSearchTextTab()
{
    auto* page = new QWidget;
    auto* frame = new QGroupBox(tr("Font Style"));
    auto* grid = new QGridLayout(frame);
    // Font buttons are numbered from 1 and colour buttons from 0. Row 3 holds cmdFontStyle_3 and
    // cmdQueryColor_2, and cmdQueryColor_Click() adds the one back to reach style 3.
    for (int k = 1; k <= options::StyleCount; ++k) {
        QPushButton* style = makeButton(tr("Text Style %1").arg(k), u"cmdFontStyle_%1"_s.arg(k),
                                        tr("Change search font settings"));
        connect(style, &QPushButton::clicked, this, [this, k] { cmdFontStyle_Click(k); });
        m_cmdFontStyle[std::size_t(k)] = style;
        QPushButton* color = makeButton(tr("Text Color %1").arg(k), u"cmdQueryColor_%1"_s.arg(k - 1),
                                        tr("Change search font color settings"));
        connect(color, &QPushButton::clicked, this, [this, k] { cmdQueryColor_Click(k - 1); });
        m_cmdQueryColor[std::size_t(k - 1)] = color;
        grid->addWidget(style, k - 1, 0);
        grid->addWidget(color, k - 1, 1);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addStretch(1);
    return page;
}

QWidget* frmOptions::buildStudyNotesTab()
{
    auto* page = new QWidget;
    auto* font = new QGroupBox(tr("Font Style"));
    auto* fontLayout = new QVBoxLayout(font);
    // The three indices are the cases of cmdNote_Click(): 0 the font, 1 the text colour, 2 the
    // background.
    m_cmdNote[0] = makeButton(tr("Text Style"), u"cmdNote_0"_s, tr("Change study note font settings"));
    fontLayout->addWidget(m_cmdNote[0]);

    auto* color = new QGroupBox(tr("Advanced Color Selection"));
    auto* colorLayout = new QVBoxLayout(color);
    m_cmdNote[1] = makeButton(tr("Text Color"), u"cmdNote_1"_s, tr("Change studt note font color settings"));
    m_cmdNote[2] =
        makeButton(tr("Background Color"), u"cmdNote_2"_s, tr("Change studt note font color settings"));
    colorLayout->addWidget(m_cmdNote[1]);
    colorLayout->addWidget(m_cmdNote[2]);
    for (int k = 0; k < 3; ++k)
        connect(m_cmdNote[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdNote_Click(k); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(font);
    layout->addWidget(color);
    layout->addStretch(1);
    return page;
}

QWidget* frmOptions::buildGeneralTab()
{
    auto* page = new QWidget;
    auto* count = new QGroupBox(tr("Max Number of Pages to Index"));
    auto* countLayout = new QGridLayout(count);
    m_scrIndex = new QScrollBar(Qt::Horizontal);
    m_scrIndex->setObjectName(u"scrIndex"_s);
    m_scrIndex->setAccessibleName(tr("Max Number of Pages to Index"));
    // Set before the handlers are connected. The range moves the new bar from 0 to 1, and
    // scrIndex_Change() would then write to a help line that buildControls() creates only later.
    m_scrIndex->setRange(options::IndexItemsMin, options::IndexItemsMax);
    m_scrIndex->setSingleStep(1);
    m_scrIndex->setPageStep(5);
    // A QScrollBar takes no focus by default; this lets the keyboard reach it.
    m_scrIndex->setFocusPolicy(Qt::StrongFocus);
    m_lblIndex = new QLabel;
    m_lblIndex->setObjectName(u"lblIndex"_s);
    m_lblIndex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* pagesLabel = new QLabel(tr("pages will be in the index when you ask for it."));
    pagesLabel->setWordWrap(true);
    countLayout->addWidget(m_scrIndex, 0, 0, 1, 2);
    countLayout->addWidget(m_lblIndex, 1, 0);
    countLayout->addWidget(pagesLabel, 1, 1);
    countLayout->setColumnStretch(1, 1);
    // Keeps the copy and the number beside the bar up to date while the handle is dragged;
    // scrIndex_Change() does the same for every change of value and adds the help line.
    const auto store = [this](int value) {
        WorkingSettings.NumIndexItems = value;
        m_lblIndex->setText(QString::number(value));
    };
    connect(m_scrIndex, &QScrollBar::sliderMoved, this, store);
    connect(m_scrIndex, &QScrollBar::valueChanged, this, &frmOptions::scrIndex_Change);

    auto* font = new QGroupBox(tr("Font Style of Index"));
    auto* fontLayout = new QVBoxLayout(font);
    m_cmdIndex = makeButton(tr("Font"), u"cmdIndex"_s, tr("Changes index font settings"));
    connect(m_cmdIndex, &QPushButton::clicked, this, &frmOptions::cmdIndex_Click);
    m_lblIndexFont = new QLabel(tr("Example Text"));
    m_lblIndexFont->setObjectName(u"lblIndexFont"_s);
    m_lblIndexFont->setAlignment(Qt::AlignCenter);
    m_lblIndexFont->setWordWrap(true);
    m_lblIndexFont->setMinimumHeight(Twips::toPixelsY(900));
    fontLayout->addWidget(m_cmdIndex);
    fontLayout->addWidget(m_lblIndexFont, 1);

    // After the system's own controls of the tab: off unless the reader turns it on.
    m_chkCopyReference = new QCheckBox(tr("Copy with &reference"));
    m_chkCopyReference->setObjectName(u"chkCopyReference"_s);
    m_chkCopyReference->setAccessibleName(tr("Copy with reference"));
    // Read once, here; initialize() does not touch the check boxes, so a redraw keeps what the
    // reader has ticked.
    m_chkCopyReference->setChecked(viewer::CopyWithReference());
    m_chkCopyReference->installEventFilter(this);
    m_helpLines.insert(m_chkCopyReference,
                       tr("Text copied from the Bible or the Qur'án gets the reference of its verses"));

    m_chkReopen = new QCheckBox(tr("Reopen &where I left off"));
    m_chkReopen->setObjectName(u"chkReopen"_s);
    m_chkReopen->setAccessibleName(tr("Reopen where I left off"));
    m_chkReopen->setChecked(viewer::ReopenWhereLeftOff());
    m_chkReopen->installEventFilter(this);
    m_helpLines.insert(m_chkReopen,
                       tr("The next start shows the tab and the pages shown when the program closed"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(count);
    layout->addWidget(font);
    layout->addWidget(m_chkCopyReference);
    layout->addWidget(m_chkReopen);
    layout->addStretch(1);
    return page;
}

QString frmOptions::helpText() const
{
    return m_helpText->text();
}

void frmOptions::setHelp(const QString& text)
{
    m_helpText->setText(text);
}

// Redraws everything from WorkingSettings: the preview, the slider, the index count and the colour
// descriptions. It runs on opening, after a font or colour choice other than the index font, and
// on each slider change, so it must not emit signals that lead back here.
void frmOptions::initialize()
{
    // The preview shows the sizes chosen here, without the page's View zoom.
    modMain::SettingsRecord s = WorkingSettings;
    // Only the local copy loses its zoom; "Ok" stores WorkingSettings with the zoom step it came
    // with.
    s.ZoomStep = 0;
    platform::RichTextView& v = *m_txtPreview;
    // Hidden while it is restyled, so that it repaints once.
    const bool focused = v.hasFocus();
    IgnoringErrors([&] { v.setVisible(false); });
    IgnoringErrors([&] { viewer::ApplyMainStyle(v, s); });

    for (int k = 1; k <= options::StyleCount; ++k) {
        const auto i = std::size_t(k - 1);
        // The return inside leaves only this lambda. A style without a font name keeps the
        // button's present face, and the loop still goes on to colour its sample word.
        IgnoringErrors([&] {
            // Each style button shows its caption in its style's face.
            if (s.QueryFont[i].isEmpty())
                return;
            // Starts from the button's own font and changes the family alone, so a large search
            // text size does not swell the button.
            QFont f = m_cmdFontStyle[std::size_t(k)]->font();
            f.setFamilies(QStringList{s.QueryFont[i]});
            m_cmdFontStyle[std::size_t(k)]->setFont(f);
        });
        // Stays -1 if the search fails or does not complete; 0 is a valid position. A missing
        // word, as from a translation that does not match the text, brings a message, and the next
        // style is still drawn.
        int at = -1;
        IgnoringErrors([&] { at = v.find(options::PreviewWords()[i], 0, v.textLength(), 0); });
        if (at < 0) {
            Dialogs::message(tr("preview text bad"), Dialogs::Icon::None, Dialogs::Buttons::Ok, {}, this);
            continue;
        }
        // The setSel calls style the word that find() has selected, so nothing may move the
        // selection between them. The last one clears it, leaving no highlight in the sample.
        IgnoringErrors([&] {
            // As the page draws it: a default style readable on the desktop's page.
            v.setSelColor(Twips::bgrFromColor(
                modMain::SearchWordColor(s, i, modMain::PageBackColor(s, QApplication::palette()))));
            if (!s.QueryFont[i].isEmpty())
                v.setSelFontName(s.QueryFont[i]);
            v.setSelFontSize(s.QueryFontSize[i]);
            v.setSelBold(modMain::ValueIsTrue(s.QueryBold[i]));
            v.setSelUnderline(modMain::ValueIsTrue(s.QueryUnderline[i]));
            v.setSelItalic(modMain::ValueIsTrue(s.QueryItalic[i]));
            v.setSelStrikeThru(modMain::ValueIsTrue(s.QueryStrikeThru[i]));
            v.setSelLength(0);
        });
    }
    IgnoringErrors([&] {
        v.setVisible(true);
        if (focused)
            v.setFocus(Qt::OtherFocusReason);
    });

    IgnoringErrors([&] { viewer::ApplyNoteStyle(*m_txtNote, s); });

    // Limited to the slider's range before it sets the layout: a stored 120 is drawn as 90, which
    // still leaves the note some height.
    const int height = options::SliderValue(s.NoteHeight);
    IgnoringErrors([&] {
        // Without the blocker, a changed value would reach sldHeight_Change(), which overwrites
        // the stored height with the limited one and calls initialize() again from within itself.
        const QSignalBlocker block(m_sldHeight);
        m_sldHeight->setValue(height);
    });
    IgnoringErrors([&] {
        const options::PreviewLayout l = options::LayoutPreview(FrameHeight, PreviewTop, height);
        const double width = FrameWidth - 2 * PreviewLeft;
        PlaceTwipsSized(m_txtPreview, PreviewLeft, PreviewTop, width, l.previewHeight);
        PlaceTwipsSized(m_txtNote, PreviewLeft, l.noteTop, width, l.noteHeight);
    });

    IgnoringErrors([&] {
        // Blocked for a like reason: drawing must not write the limited count back into
        // WorkingSettings or replace the help line.
        const QSignalBlocker block(m_scrIndex);
        m_scrIndex->setValue(options::IndexCountValue(s.NumIndexItems));
        m_lblIndex->setText(QString::number(m_scrIndex->value()));
    });
    IgnoringErrors([&] { applyIndexFont(); });
    // Needed here as well as on valueChanged, because the slider's signals were blocked above and
    // the colours may have changed.
    describeColors();
}

// Reads the colours from WorkingSettings, so it tells what has been chosen so far, not what the
// program is using.
void frmOptions::describeColors()
{
    // Each colour button says the colour it stands for, beside its caption; the slider its unit.
    const auto say = [this](QPushButton* b, ColorTarget target) {
        b->setAccessibleDescription(
            options::ColorName(Twips::colorFromBgr(options::ColorOf(WorkingSettings, target))));
    };
    for (int k = 0; k < options::StyleCount; ++k)
        say(m_cmdQueryColor[std::size_t(k)], ColorTarget{ColorTarget::Query, k + 1});
    say(m_cmdcolor[0], ColorTarget{ColorTarget::Main, 0});
    say(m_cmdcolor[1], ColorTarget{ColorTarget::Back, 0});
    say(m_cmdNote[1], ColorTarget{ColorTarget::Note, 0});
    say(m_cmdNote[2], ColorTarget{ColorTarget::NoteBack, 0});
    // The slider's value is the page's share of the height in per cent; the note takes the rest.
    m_sldHeight->setAccessibleDescription(
        tr("%1 per cent of the height for the page, the rest for the study note").arg(m_sldHeight->value()));
}

void frmOptions::applyIndexFont()
{
    m_lblIndexFont->setFont(options::ChooserFont(WorkingSettings, FontTarget{FontTarget::Index, 0}));
}

// Fonts with a text colour of their own get both from one chooser, and both are stored together.
// The index font has none and uses the plain chooser.
void frmOptions::chooseFont(FontTarget target)
{
    // A cancelled chooser leaves every field as it was.
    const QFont preset = options::ChooserFont(WorkingSettings, target);
    if (const std::optional<options::ColorTarget> color = options::FontColorTarget(target)) {
        const auto chosen = Dialogs::fontWithColor(
            preset, Twips::colorFromBgr(options::ColorOf(WorkingSettings, *color)), this);
        if (chosen) {
            options::TakeChosenFont(WorkingSettings, target, chosen->font);
            if (chosen->color.isValid())
                options::StoreColor(WorkingSettings, *color, Twips::bgrFromColor(chosen->color));
        }
    } else if (const std::optional<QFont> chosen = Dialogs::font(preset, this)) {
        options::TakeChosenFont(WorkingSettings, target, *chosen);
    }
    // The index font appears only in the label on the General tab, so the preview need not be
    // redrawn.
    if (target.kind == FontTarget::Index)
        applyIndexFont();
    else
        initialize();
}

// The preview is redrawn after a cancel too, from unchanged values.
void frmOptions::chooseColor(ColorTarget target)
{
    // The chooser starts from the current colour. Only a cancel leaves it alone: black is a
    // colour like any other.
    const std::optional<QColor> chosen =
        Dialogs::color(Twips::colorFromBgr(options::ColorOf(WorkingSettings, target)), this);
    if (chosen && chosen->isValid())
        options::StoreColor(WorkingSettings, target, Twips::bgrFromColor(*chosen));
    initialize();
}

// 0 is the main text and 1 to StyleCount are the search styles; other numbers do nothing.
void frmOptions::cmdFontStyle_Click(int k)
{
    if (k == 0) {
        setHelp(tr("Change main font settings"));
        chooseFont(FontTarget{FontTarget::Main, 0});
    } else if (k >= 1 && k <= options::StyleCount) {
        chooseFont(FontTarget{FontTarget::Query, k});
    }
}

void frmOptions::cmdQueryColor_Click(int k)
{
    if (k >= 0 && k < options::StyleCount)
        chooseColor(ColorTarget{ColorTarget::Query, k + 1});
}

void frmOptions::cmdcolor_Click(int k)
{
    chooseColor(ColorTarget{k == 0 ? ColorTarget::Main : ColorTarget::Back, 0});
}

void frmOptions::cmdNote_Click(int k)
{
    switch (k) {
    case 0:
        chooseFont(FontTarget{FontTarget::Note, 0});
        break;
    case 1:
        chooseColor(ColorTarget{ColorTarget::Note, 0});
        break;
    case 2:
        chooseColor(ColorTarget{ColorTarget::NoteBack, 0});
        break;
    default:
        break;
    }
}

void frmOptions::cmdIndex_Click()
{
    chooseFont(FontTarget{FontTarget::Index, 0});
}

// initialize() sets the slider again, but behind a signal blocker, so this does not call itself.
void frmOptions::sldHeight_Change(int value)
{
    WorkingSettings.NoteHeight = value;
    initialize();
}

// The count has no part in the preview, so the label is enough and initialize() is not called.
void frmOptions::scrIndex_Change(int value)
{
    WorkingSettings.NumIndexItems = value;
    m_lblIndex->setText(QString::number(value));
    setHelp(tr("Sets how many pages will be indexed when index is chosen"));
}

// The new settings go in before the main window is told to lay out and restyle itself. Without a
// main window they are still stored. Both buttons end in unload(); "Cancel" does nothing else, so
// WorkingSettings is simply lost with the dialog.
void frmOptions::cdmOption_Click(int k)
{
    if (k == Ok) {
        IgnoringErrors([this] { m_state.setOptionsOpen(false); });
        IgnoringErrors([this] { m_state.Settings = WorkingSettings; });
        IgnoringErrors([this] { viewer::SetCopyWithReference(m_chkCopyReference->isChecked()); });
        IgnoringErrors([this] { viewer::SetReopenWhereLeftOff(m_chkReopen->isChecked()); });
        if (modMain::MainWindowApi* main = m_state.mainWindow()) {
            IgnoringErrors([main] { main->relayout(); });
            IgnoringErrors([main] { main->restyle(); });
        }
    }
    unload();
}

// close() leads on to closeEvent(), and the dialog is deleted afterwards. m_unloading is set first
// so that a second call returns at once and the destructor leaves the open flag alone, which by
// then may belong to a newer dialog.
void frmOptions::unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    m_state.setOptionsOpen(false);
    close();
}

void frmOptions::reject()
{
    // Esc is "Cancel".
    cdmOption_Click(Cancel);
}

// Each way of closing passes through here: the close box directly, the buttons and Esc through
// unload(). Repeating what unload() has done is needed for the close box, which skips it.
void frmOptions::closeEvent(QCloseEvent* e)
{
    // The close box drops the working copy as "Cancel" does.
    m_unloading = true;
    m_state.setOptionsOpen(false);
    // Unloaded now, though Qt deletes it later: the next opening starts afresh.
    theDialog.forget(this);
    // Not QDialog's own handling, which would run "Cancel" a second time through reject().
    e->accept();
}

// Turns hovering and focus into help lines for the watched controls. It only listens: the event
// goes on to the base class, and the control still gets it.
bool frmOptions::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::FocusIn: {
        // The main text sample gives its line when pressed or given the focus, not on hover.
        if (watched == m_txtPreview && e->type() != QEvent::FocusIn)
            break;
        // A watched object without an entry leaves the present line standing instead of blanking
        // it.
        const auto it = m_helpLines.constFind(watched);
        if (it != m_helpLines.constEnd())
            setHelp(*it);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}
