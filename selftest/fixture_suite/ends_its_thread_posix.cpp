// A test that ends its own thread instead of returning.
#include <pthread.h>

#include <iostream>

#include "fixture_tests.hpp"

namespace fixture {

void ends_its_thread() {
    std::cout << "printed before the thread ends\n";
    pthread_exit(nullptr);
}

}  // namespace fixture
