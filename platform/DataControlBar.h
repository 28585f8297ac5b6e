// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The navigation bar of a data control: first, previous, next and last buttons with the
// control's caption between them. Moving past either end stays on the first or last record,
// as the classic data control does.

#include <QWidget>

class QLabel;
class QToolButton;

namespace platform {

class DataControl;

class DataControlBar : public QWidget
{
    Q_OBJECT
public:
    explicit DataControlBar(DataControl* control, QWidget* parent = nullptr);

    DataControl* control() const { return m_control; }
    QToolButton* firstButton() const { return m_first; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* lastButton() const { return m_last; }
    QString captionText() const;
    // The width at which the whole caption shows, with the bar's present height.
    int widthForCaption() const;

    // Store errors (an empty record set, a closed store) leave the record where it was.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

    // Shortcut texts shown in the tooltips; the owning window handles the keys.
    void setShortcutTexts(const QString& first, const QString& previous, const QString& next,
                          const QString& last);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCaption(const QString& caption);

    DataControl* m_control;
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_caption;
    QString m_fullCaption;
};

} // namespace platform
