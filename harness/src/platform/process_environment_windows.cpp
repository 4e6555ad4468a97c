#include <windows.h>

#include <vector>

#include "platform/process_environment.hpp"
#include "platform/system_text.hpp"
#include "support/wide_text.hpp"

namespace harness {

std::optional<std::string> ProcessEnvironment::get(std::string_view name) const {
    const std::optional<std::wstring> wide_name = to_wide(name);
    if (!wide_name) {
        return std::nullopt;
    }
    // The value's length is read first; it may change before it is read, so this repeats.
    std::vector<wchar_t> value(64);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wide_name->c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        if (length < value.size()) {
            return utf8_of_system_text(std::wstring_view(value.data(), length));
        }
        value.resize(length);
    }
}

}  // namespace harness
