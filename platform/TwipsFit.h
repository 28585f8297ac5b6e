// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The twips are the design at the font it was drawn for. When a window is shown (and again on
// FitToText), every control placed by PlaceTwips or PlaceTwipsSized is made at least as large as
// its text needs with the font in use; what stands after it on its row or below it in its column
// moves along by as much, frames take in what they hold, and the window grows to hold it all and
// is kept wholly on the available screen. A window whose texts fit stays exactly as placed.

class QStatusBar;
class QWidget;

namespace platform {

void FitToText(QWidget* window);
// Moves a window, and shrinks it where it may, so that it lies wholly on the available screen.
void KeepOnScreen(QWidget* window);

// The placement helpers' side: the control's pixels as placed, the start of every fit. The
// window fits itself when it is shown, and again when a control is placed while it is shown.
void RememberPlacement(QWidget* w);
// A status bar given a line longer than it holds makes its window fit again.
void FitWhenCut(QStatusBar* bar);

} // namespace platform
