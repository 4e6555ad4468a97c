// Whether a process that a run of the fixture suite started has ended.
#pragma once

#include <string>

namespace selftest {

// True once process `id` has ended (gone, or a zombie nobody waits for), within ten seconds.
bool ends_soon(const std::string& id);

}  // namespace selftest
