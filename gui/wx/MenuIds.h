#pragma once

#include <cstdint>

namespace tess::gui {

// wxWidgets takes menu item ids from 0 to 0x7ffe only (it asserts on any
// other, and a build with its checks on stops at start-up), while the
// program's commands keep their numbers from the Windows resource script
// (32771 and up, Exit 57665). The menus carry a stand-in id per command; a
// chosen item is turned back into its command.

// The stand-in for `command`, or -1 for a number that is no menu command.
int wxMenuIdFor(std::int32_t command);
// The command behind a stand-in, or 0 for an id that is none.
std::int32_t commandForWxMenuId(int id);

} // namespace tess::gui
