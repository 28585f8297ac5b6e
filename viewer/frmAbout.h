#pragma once
// The About box: a fixed blue dialog with a picture, the contact line and "&Ok".

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblContact() const { return m_lblContact; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    // The contact line as it reads.
    static QString ContactLine();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_lblContact = nullptr;
    QPushButton* m_cmdOk = nullptr;
};
