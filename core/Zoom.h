#pragma once
// The View zoom of the page and the note box: a step from actual size, each step a factor on the
// font sizes the Options keep (which stay as the reader set them).

#include <algorithm>
#include <array>

namespace modMain {

inline constexpr std::array<double, 13> ZoomFactors = {0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.25,
                                                       1.5, 1.75, 2.0, 2.5, 3.0, 4.0};
inline constexpr int ActualSizeStep = 4; // the index of 1.0
inline constexpr int MinZoomStep = -ActualSizeStep;
inline constexpr int MaxZoomStep = int(ZoomFactors.size()) - 1 - ActualSizeStep;

inline constexpr int ClampZoomStep(int step)
{
    return std::clamp(step, MinZoomStep, MaxZoomStep);
}

inline constexpr double ZoomFactor(int step)
{
    return ZoomFactors[std::size_t(ClampZoomStep(step) + ActualSizeStep)];
}

} // namespace modMain
