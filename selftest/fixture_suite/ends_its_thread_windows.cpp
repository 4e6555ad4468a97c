// A test that ends its own thread instead of returning. Windows ends the thread without unwinding
// its frames, so the harness does not hear of the test's end: the Windows end-to-end tests leave
// this test out.
#include <windows.h>

#include <iostream>

#include "fixture_tests.hpp"

namespace fixture {

void ends_its_thread() {
    std::cout << "printed before the thread ends\n";
    ::ExitThread(0);
}

}  // namespace fixture
