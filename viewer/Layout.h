// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window's layout arithmetic, in twips, free of any widget so that it can be checked
// against worked numbers. frmMain converts the result to pixels and applies it.

#include <QString>
#include <array>

namespace viewer {

struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

constexpr int ButtonCount = 6;
constexpr double PageViewTop = 720; // under the two rows of the tab strip
constexpr double PageViewLeft = 90;
constexpr double DataControlWidth = 2535;
constexpr double DataControlHeight = 300;
constexpr double PageCaptionHeight = 300;
constexpr double DataControlLeft = 70;
constexpr double MinimumWindowSize = 1000;

struct LayoutInput {
    double windowWidth = 0; // the frame's outer size
    double windowHeight = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    double buttonHeight = 500; // height of cmdMain(0)
    double dataWidth = DataControlWidth;
    double dataHeight = DataControlHeight;
    double noteHeight = 73; // percent of the room under the tab strip kept by the page view
    bool notesHidden = true;
    // Title bar, borders, menu bar and status bar together, when known. Where they take more
    // than the 17 pixels x 4 the layout allows for them, the tab control gives up the rest.
    double chromeHeight = 0;
};

struct MainLayout {
    // False when the window is too low to hold the tab control: the tab control, the buttons
    // and the pages keep their previous geometry.
    bool fits = false;
    TwipsRect tabMain;
    std::array<TwipsRect, ButtonCount> cmdMain;
    TwipsRect page;         // every page view, relative to the tab control
    double rightMargin = 0; // where the page view's lines wrap
    bool noteShown = false;
    TwipsRect note;    // the study-note box, when noteShown
    TwipsRect data;    // navigation bar of the current tab
    TwipsRect pnlPage; // page caption panel
};

// Navigation bar placed at the foot of a tab control of the given height, 4 pixels up.
TwipsRect PlaceDataControl(double tabHeight, double twipsPerPixelY, double dataWidth = DataControlWidth,
                           double dataHeight = DataControlHeight);
// The page caption panel to the right of the navigation bar.
TwipsRect PlacePageCaption(const TwipsRect& data, double tabWidth, double data0Width = DataControlWidth);

MainLayout ComputeMainLayout(const LayoutInput& in);

// A window below the minimum grows back to it; each side on its own.
double SnapToMinimum(double size);

// The caption shown while page view i is placed: the number written with a leading sign position.
QString RepositioningCaption(int i);

} // namespace viewer
