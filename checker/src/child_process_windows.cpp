// Child processes on Windows: CreateProcessW with the command line quoted for the child's own
// splitting, the null device and two pipes as the standard handles and no other handle inherited;
// standard error is read on a thread of its own while standard output is read here.
#include <windows.h>

#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "unique_handle.hpp"
#include "windows_command_line.hpp"
#include "windows_text.hpp"

namespace ferrule {
namespace {

[[noreturn]] void throw_system_error(DWORD code, const std::string& what) {
    throw std::system_error(static_cast<int>(code), std::system_category(), what);
}

std::wstring wide_or_throw(std::string_view text, const std::string& what) {
    std::optional<std::wstring> wide = windows_text(text);
    if (!wide || wide->find(L'\0') != std::wstring::npos) {
        throw_system_error(ERROR_NO_UNICODE_TRANSLATION, what);
    }
    return std::move(*wide);
}

std::wstring variable(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// The entries of a ";"-separated list, without the double quotes an entry may stand in.
std::vector<std::wstring> list_entries(std::wstring_view list) {
    std::vector<std::wstring> entries;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(L';'), list.size());
        std::wstring entry(list.substr(0, end));
        std::erase(entry, L'"');
        if (!entry.empty()) {
            entries.push_back(std::move(entry));
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return entries;
}

bool is_file(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The file to run for `program`: a name with a directory part as it is, a bare name from the
// directories of PATH, with each extension of PATHEXT in turn (the name alone when it already has
// one of them). Never the current directory, which Windows would otherwise search first.
std::wstring program_file(const std::string& program) {
    const std::wstring name = wide_or_throw(program, "cannot start " + program);
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        return name;
    }
    std::wstring extensions_text = variable(L"PATHEXT");
    if (extensions_text.empty()) {
        extensions_text = L".COM;.EXE;.BAT;.CMD";
    }
    const std::vector<std::wstring> extensions = list_entries(extensions_text);
    std::vector<std::wstring> names;
    for (const std::wstring& extension : extensions) {
        if (name.size() > extension.size() &&
            ::CompareStringOrdinal(name.data() + name.size() - extension.size(),
                                   static_cast<int>(extension.size()), extension.data(),
                                   static_cast<int>(extension.size()), TRUE) == CSTR_EQUAL) {
            names = {name};
            break;
        }
        names.push_back(name + extension);
    }
    for (std::wstring directory : list_entries(variable(L"PATH"))) {
        if (directory.back() != L'\\' && directory.back() != L'/') {
            directory += L'\\';
        }
        for (const std::wstring& file_name : names) {
            if (is_file(directory + file_name)) {
                return directory + file_name;
            }
        }
    }
    throw_system_error(ERROR_FILE_NOT_FOUND, "cannot start " + program);
}

// The start-up attribute that lets the child inherit the listed handles and no other.
class InheritedHandles {
  public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        if (!::InitializeProcThreadAttributeList(list(), 1, 0, &size)) {
            throw_system_error(::GetLastError(), "InitializeProcThreadAttributeList");
        }
        if (!::UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         handles_.data(), handles_.size() * sizeof(HANDLE), nullptr,
                                         nullptr)) {
            const DWORD code = ::GetLastError();
            ::DeleteProcThreadAttributeList(list());
            throw_system_error(code, "UpdateProcThreadAttribute");
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() { ::DeleteProcThreadAttributeList(list()); }

    LPPROC_THREAD_ATTRIBUTE_LIST list() {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    }

  private:
    std::vector<HANDLE> handles_;
    std::vector<unsigned char> storage_;
};

struct Pipe {
    UniqueHandle read_end;
    UniqueHandle write_end;  // inheritable
};

Pipe make_pipe() {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, nullptr, 0)) {
        throw_system_error(::GetLastError(), "pipe");
    }
    Pipe pipe{UniqueHandle(read_end), UniqueHandle(write_end)};
    if (!::SetHandleInformation(pipe.write_end.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
        throw_system_error(::GetLastError(), "pipe");
    }
    return pipe;
}

// Everything `pipe` yields until its writers are gone.
void read_all(HANDLE pipe, std::string& sink) {
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_BROKEN_PIPE) {
                return;
            }
            throw_system_error(code, "read from child");
        }
        sink.append(buffer.data(), count);
    }
}

// A started child. Destroying it without `wait` ends it first, so that nothing waits on it.
class Child {
  public:
    explicit Child(HANDLE process) : process_(process) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (process_.valid()) {
            end();
            ::WaitForSingleObject(process_.get(), INFINITE);
        }
    }

    void end() { ::TerminateProcess(process_.get(), 1); }

    int wait() {
        DWORD code = 0;
        if (::WaitForSingleObject(process_.get(), INFINITE) != WAIT_OBJECT_0 ||
            !::GetExitCodeProcess(process_.get(), &code)) {
            throw_system_error(::GetLastError(), "waiting for the child");
        }
        process_.reset();
        return static_cast<int>(code);
    }

  private:
    UniqueHandle process_;
};

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd) {
    const std::wstring file = program_file(program);
    if (program.find('"') != std::string::npos) {
        throw_system_error(ERROR_INVALID_NAME, "cannot start " + program);
    }
    std::wstring line =
        wide_or_throw(windows_command_line(program, args), "cannot start " + program);

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!input.valid()) {
        throw_system_error(::GetLastError(), "open the null device");
    }
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    InheritedHandles inherited({input.get(), out.write_end.get(), err.write_end.get()});

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.get();
    startup.StartupInfo.hStdOutput = out.write_end.get();
    startup.StartupInfo.hStdError = err.write_end.get();
    startup.lpAttributeList = inherited.list();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE,
                          EXTENDED_STARTUPINFO_PRESENT, nullptr, cwd.c_str(), &startup.StartupInfo,
                          &started)) {
        throw_system_error(::GetLastError(), "cannot start " + program);
    }
    ::CloseHandle(started.hThread);
    Child child(started.hProcess);
    input.reset();
    out.write_end.reset();
    err.write_end.reset();

    ProcessResult result;
    std::exception_ptr error_failure;
    std::thread error_reader([&] {
        try {
            read_all(err.read_end.get(), result.err);
        } catch (...) {
            error_failure = std::current_exception();
        }
    });
    try {
        read_all(out.read_end.get(), result.out);
    } catch (...) {
        // Ended, so that the other stream ends too and its reader can be joined.
        child.end();
        error_reader.join();
        throw;
    }
    error_reader.join();
    if (error_failure) {
        std::rethrow_exception(error_failure);
    }
    result.exit_code = child.wait();
    return result;
}

}  // namespace ferrule
