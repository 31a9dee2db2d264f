#pragma once

// <windows.h> without its leftover 16-bit pointer words, which are macros
// for nothing and would rewrite ordinary names (a lambda called `near`) in
// the headers of the core included after it.
#include <windows.h>
#undef near
#undef far
