// Whether the tests run under wine, whose system gives texts and timings of its own where
// Windows gives others.
#pragma once

namespace selftest {

// True when the process runs under wine (its ntdll has the export wine_get_version); always
// false outside Windows.
bool running_under_wine();

}  // namespace selftest
