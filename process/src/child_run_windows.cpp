#include <windows.h>

#include <string>
#include <vector>

#include "command_line.hpp"
#include "environment_block_windows.hpp"
#include "inherited_handles_windows.hpp"
#include "output_streams_windows.hpp"
#include "process/child_run.hpp"
#include "running_child_windows.hpp"
#include "support/wide_text.hpp"
#include "system_text_windows.hpp"

namespace process {

using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

SECURITY_ATTRIBUTES inheritable() {
    return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

Expected<UniqueHandle, IoError> open_null_device() {
    SECURITY_ATTRIBUTES attributes = inheritable();
    UniqueHandle device(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &attributes, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!device.valid()) {
        return unexpected(IoError::last_os_error());
    }
    return device;
}

// Creates or empties the file that receives standard output in place of a pipe.
Expected<UniqueHandle, IoError> create_output_file(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES attributes = inheritable();
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &attributes, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return unexpected(IoError::last_os_error());
    }
    return file;
}

}  // namespace

Expected<std::string, IoError> absolute_name(const std::string& name) {
    auto wide = system_text(name);
    if (!wide) {
        return unexpected(wide.error());
    }
    // An empty name has no full name; the system reports the invalid name itself.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(
            wide.value().c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return unexpected(IoError::last_os_error());
        }
        if (length < full.size()) {
            full.resize(length);
            return harness::from_wide_lossy(full);
        }
        full.resize(length);
    }
}

Expected<ChildOutput, IoError> run_command(const ChildCommand& command) {
    auto program = absolute_name(command.program);
    if (!program) {
        return unexpected(program.error());
    }
    auto wide_program = system_text(program.value());
    if (!wide_program) {
        return unexpected(wide_program.error());
    }
    const auto line = command_line(command.argument0.empty() ? command.program : command.argument0,
                                   command.arguments);
    if (!line) {
        return unexpected(
            IoError::with_message(ErrorKind::invalid_input, "program name holds a double quote"));
    }
    auto wide_line = system_text(*line);
    if (!wide_line) {
        return unexpected(wide_line.error());
    }
    std::wstring environment;
    if (!command.environment.empty()) {
        auto block = environment_block(command.environment);
        if (!block) {
            return unexpected(block.error());
        }
        environment = std::move(block).value();
    }

    auto input = open_null_device();
    if (!input) {
        return unexpected(input.error());
    }
    // Standard output goes to a pipe, or to the file named in its place.
    OutputPipe output_pipe;
    UniqueHandle output_file;
    if (command.stdout_file.empty()) {
        auto pipe = make_output_pipe();
        if (!pipe) {
            return unexpected(pipe.error());
        }
        output_pipe = std::move(pipe).value();
    } else {
        auto file = create_output_file(command.stdout_file);
        if (!file) {
            return unexpected(file.error());
        }
        output_file = std::move(file).value();
    }
    auto error_pipe = make_output_pipe();
    if (!error_pipe) {
        return unexpected(error_pipe.error());
    }
    if (command.stdout_reader_gone) {
        // Gone before the child starts, so that its very first write finds no reader.
        output_pipe.read_end.reset();
    }
    const HANDLE child_output =
        output_file.valid() ? output_file.get() : output_pipe.write_end.get();
    InheritedHandles inherited(
        {input.value().get(), child_output, error_pipe.value().write_end.get()});
    if (auto made = inherited.status(); !made) {
        return unexpected(made.error());
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.value().get();
    startup.StartupInfo.hStdOutput = child_output;
    startup.StartupInfo.hStdError = error_pipe.value().write_end.get();
    startup.lpAttributeList = inherited.get();
    PROCESS_INFORMATION started{};
    const bool created = ::CreateProcessW(
        wide_program.value().c_str(), wide_line.value().data(), nullptr, nullptr, TRUE,
        EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
        environment.empty() ? nullptr : environment.data(),
        command.working_directory.empty() ? nullptr : command.working_directory.c_str(),
        &startup.StartupInfo, &started);
    const DWORD start_error = ::GetLastError();
    // The child holds its own copies now; with these closed, each pipe ends when the child (and
    // whatever it passed its handles on to) is done with it.
    input.value().reset();
    output_file.reset();
    output_pipe.write_end.reset();
    error_pipe.value().write_end.reset();
    if (!created) {
        return unexpected(IoError::os(static_cast<int>(start_error)));
    }
    ::CloseHandle(started.hThread);

    // Declared after the child, so that on an early return the pipes close before the child is
    // ended and waited for.
    RunningChild child{UniqueHandle(started.hProcess)};
    ChildOutput output;
    std::array<OutputStream, 2> streams = {
        OutputStream{std::move(output_pipe.read_end), &output.standard_output},
        OutputStream{std::move(error_pipe.value().read_end), &output.standard_error}};
    if (auto drained = drain(streams); !drained) {
        return unexpected(drained.error());
    }
    auto ended = child.wait();
    if (!ended) {
        return unexpected(ended.error());
    }
    output.exit_code = ended.value();
    return output;
}

}  // namespace process
