#pragma once

namespace ferrule {

// Makes standard output and standard error carry the bytes written to them as they are: the
// reports and messages end lines with a single line feed on every platform.
void use_binary_standard_streams();

}  // namespace ferrule
