#pragma once
// The program's icon group "MAINICON", as the window's icon on Windows.
#include <QIcon>

namespace assets::win32 {

// Every size of the icon group "MAINICON" of the program file, each as the system loads it from
// the group (the best image of that size). Qt hands the window the ones for the sizes the system
// asks for, so the window and its taskbar button show the program's own icon at every DPI. A null
// icon when the program carries no such group.
QIcon mainIcon();

} // namespace assets::win32
