// The scan-enumeration suite's entry: the command line and the registry go to the harness.
#include "harness/entry.hpp"
#include "registry.hpp"

int main(int argc, char** argv) {
    return harness::run_main(argc, argv, scan_enumeration::registry());
}
