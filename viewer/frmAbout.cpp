/*
 * Builds a small fixed-size About window with a drawn book, a contact line and two buttons. The
 * constructor lays everything out in twips, while paintEvent draws the picture in fractions of the
 * window's size, above the space taken by the label and buttons. The library folder given at
 * construction is kept until Details is clicked, when detailsText turns it into the longer
 * message.
 */
#include "frmAbout.h"

#include "Contacts.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "Twips.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace Twips = platform::Twips;

namespace {
// In twips, 1440 to the inch: at 96 dots per inch the form is 411 by 181 pixels.
constexpr double FormWidth = 6165;
constexpr double FormHeight = 2715;
// BGR colours as the system stores them.
const QColor Blue(0, 0, 255);   // 16711680
// In BGR order the low byte is red: 16776960 is 0xFFFF00, so blue and green are full and red is
// zero.
const QColor Cyan(0, 255, 255); // 16776960
} // namespace

QString frmAbout::ContactLine()
{
    return tr("Questions and comments: %1").arg(viewer::Contacts::ContactAddress());
}

QString frmAbout::detailsText(const QString& libraryFolder)
{
    const QString version = QCoreApplication::applicationVersion();
    // %1: the version with a space before it, or nothing
    QString text = tr("Orvani Search%1\n"
                      "Free software under the GNU General Public License, version 2 or (at your option) any "
                      "later version (GPL-2.0-or-later). It comes with no warranty.\n\n"
                      "The texts of the library:\n"
                      "• The Bible: the King James Version, SWORD module engKJV2006eb of the CrossWire "
                      "Bible Society and eBible.org: public domain.\n"
                      "• The Qur'án: the English translation of Saheeh International, from the npm "
                      "package quran-json 3.1.2 by Risan Bagja Pradana: CC-BY-4.0 as the package states; the "
                      "licence text in it is that of CC BY-SA 4.0.\n"
                      "• The other six collections: sample text written by the library builder; no "
                      "restrictions.\n")
                       .arg(version.isEmpty() ? QString() : u" "_s + version);
    // Without a folder there is no marker to look for and no path to show, so the text ends with
    // the licences.
    if (libraryFolder.isEmpty())
        return text;
    QFile marker(QDir(libraryFolder).filePath(modMain::SampleTextMarker));
    // The marker's presence is the signal: when it is absent or cannot be opened, the paragraph is
    // left out and the folder is still named.
    if (marker.open(QIODevice::ReadOnly | QIODevice::Text)) {
        text += tr("\nThis library was built without some of its texts:\n%1\n")
                    .arg(QString::fromUtf8(marker.readAll()).trimmed());
    }
    text += tr("\nThe library in use: %1").arg(QDir::toNativeSeparators(libraryFolder));
    return text;
}

frmAbout::frmAbout(QWidget* parent, const QString& libraryFolder)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_libraryFolder(libraryFolder)
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(tr("About"));
    setAccessibleName(tr("About"));
    // Closing deletes the dialog, so it must be created with new, and a pointer to it is not valid
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::toPixelsX(FormWidth), Twips::toPixelsY(FormHeight));
    QPalette p = palette();
    p.setColor(QPalette::Window, Blue);
    setPalette(p);
    setAutoFillBackground(true);

    m_lblContact = new QLabel(ContactLine(), this);
    m_lblContact->setObjectName(u"lblContact"_s);
    m_lblContact->setAlignment(Qt::AlignCenter);
    QFont f = m_lblContact->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    m_lblContact->setFont(f);
    // The label gets its own text colour; the form's palette above changes only the background.
    QPalette lp = m_lblContact->palette();
    lp.setColor(QPalette::WindowText, Cyan);
    m_lblContact->setPalette(lp);
    m_lblContact->setWordWrap(true);
    // Placed in twips, so that a line that wraps makes the box taller and the button moves down.
    platform::PlaceTwips(m_lblContact, 0, FormHeight - 900, FormWidth, 420);

    m_cmdOk = new QPushButton(tr("&Ok"), this);
    m_cmdOk->setObjectName(u"cmdOk"_s);
    m_cmdOk->setAccessibleName(tr("Ok"));
    m_cmdOk->setDefault(true);
    constexpr double okWidth = 1095, okHeight = 375;
    // The top is 2715 - 375 - 90 = 2250, just below the label, which ends at 1815 + 420 = 2235.
    // The left edge is (6165 - 1095) / 2 = 2535, which centres the button.
    platform::PlaceTwips(m_cmdOk, (FormWidth - okWidth) / 2, FormHeight - okHeight - 90, okWidth, okHeight);
    connect(m_cmdOk, &QPushButton::clicked, this, &QDialog::close);

    m_cmdDetails = new QPushButton(tr("&Details"), this);
    m_cmdDetails->setObjectName(u"cmdDetails"_s);
    m_cmdDetails->setAccessibleName(tr("Details"));
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps Ok the default
    // button when Details has the focus.
    m_cmdDetails->setAutoDefault(false);
    constexpr double detailsWidth = 1300;
    // Shares the row with Ok: it starts at 6165 - 1300 - 120 = 4745, clear of Ok's right edge at
    // 3630.
    platform::PlaceTwips(m_cmdDetails, FormWidth - detailsWidth - 120, FormHeight - okHeight - 90,
                         detailsWidth, okHeight);
    connect(m_cmdDetails, &QPushButton::clicked, this, [this] {
        // The text is built on each click, so the marker file is read afresh every time.
        platform::Dialogs::message(detailsText(m_libraryFolder), platform::Dialogs::Icon::Information,
                                   platform::Dialogs::Buttons::Ok, tr("About"), this);
    });

    modMain::CenterForm(this);
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // An open book with a light above it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The book spans 12% to 54% of the height, which leaves the label, starting at about 67%,
    // uncovered.
    const qreal w = width(), cx = w / 2, top = height() * 0.12, h = height() * 0.42;
    const QColor page(250, 246, 230), edge(190, 170, 120);
    QPainterPath left, right;
    left.moveTo(cx, top + h * 0.2);
    left.cubicTo(cx - w * 0.12, top + h * 0.05, cx - w * 0.22, top + h * 0.1, cx - w * 0.26, top + h * 0.2);
    left.lineTo(cx - w * 0.26, top + h);
    left.cubicTo(cx - w * 0.2, top + h * 0.9, cx - w * 0.1, top + h * 0.9, cx, top + h);
    left.closeSubpath();
    // Maps x to 2 * cx - x, so the right page mirrors the left one and both meet at the spine,
    // where x is cx.
    right = QTransform(-1, 0, 0, 1, 2 * cx, 0).map(left);
    p.setPen(QPen(edge, 2));
    p.setBrush(page);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(edge, 1));
    for (int line = 1; line <= 4; ++line) {
        // The four lines of writing fall at 0.40, 0.55, 0.70 and 0.85 of the book's height, and
        // each dips two pixels towards the spine.
        const qreal y = top + h * (0.25 + 0.15 * line);
        p.drawLine(QPointF(cx - w * 0.22, y), QPointF(cx - w * 0.04, y + 2));
        p.drawLine(QPointF(cx + w * 0.04, y + 2), QPointF(cx + w * 0.22, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Cyan);
    // The centre lies at 7.2% of the window's height and the radius is about 3.8%, so the light
    // ends at about 11%, just above the book.
    p.drawEllipse(QPointF(cx, top * 0.6), h * 0.09, h * 0.09);
}
