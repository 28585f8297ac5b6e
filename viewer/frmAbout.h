// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The About box: a fixed blue dialog with a picture, the contact line and "&Ok"; then "&Details",
// which tells the program's version and licence and the sources and licences of the library's texts.

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // libraryFolder: the library in use, whose marker says whether it holds sample text.
    explicit frmAbout(QWidget* parent = nullptr, const QString& libraryFolder = {});

    QLabel* lblContact() const { return m_lblContact; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    QPushButton* cmdDetails() const { return m_cmdDetails; }
    // The contact line as it reads.
    static QString ContactLine();
    // What "&Details" shows for the library in libraryFolder.
    static QString detailsText(const QString& libraryFolder);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_lblContact = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdDetails = nullptr;
    QString m_libraryFolder;
};
