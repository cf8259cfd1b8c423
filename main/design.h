#pragma once
// The window's design values shared by more than one of its files.
#include <QRgb>

namespace tidyglow::design {

inline constexpr QRgb kTitleBarFill = 0xFF202A2F;
inline constexpr QRgb kSidebarFill = 0xFF22282D;
// The open section's entry and the content panel share one colour, so the two read as one.
inline constexpr QRgb kOpenSectionFill = 0xFF2F373F;
inline constexpr QRgb kHoverFill = 0xFF272D34;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kLightGray = 0xFFD3D3D3;
inline constexpr QRgb kYellow = 0xFFFFFF00;
inline constexpr QRgb kGreen = 0xFF00FF00;

// What waits for the window's first frame waits as well for the window system to put that
// frame on the screen: about nine frames of a 60 Hz screen.
inline constexpr int kFirstFrameSettle = 150;

// Every examination steps twice a second, apart from the list phases of Registry and Drives.
inline constexpr int kStepInterval = 500;
inline constexpr int kListInterval = 10;

} // namespace tidyglow::design
