// git.exe for the Windows build's tests under wine, never installed: a Windows program that runs
// the build machine's own git. A Windows process under wine cannot read a Linux program's output
// through pipes, so git's output goes to two files, which are then copied to this program's own
// standard output and error; the program ends with git's exit status.
//
// Git runs through wine's __wine_unix_spawnvp, by a shell that sets it up: standard input from
// /dev/null, the two output files, the working folder and git's own variables that hold Windows
// paths translated to the Linux paths they stand for (with wine_get_unix_file_name), and the
// arguments, of which those that are Windows-absolute paths are translated too.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using SpawnFunction = LONG(__cdecl*)(char* const* argv, int wait);
using UnixNameFunction = char*(__cdecl*)(const wchar_t* windows_name);

// The exit status when git cannot be run at all.
constexpr UINT cannot_run = 128;

// The shell's part: set up the streams, go to the folder, export the translated variables, run git.
// Its arguments: the folder, the two output files, the number of variables, each variable's name
// and its value (Linux paths separated by ":"), then git's arguments. Each path of a variable is
// made canonical, as git compares them with the canonical paths of the folders it looks in, and
// wine's paths lead through the links of its drives.
constexpr const char* shell_script =
    "set -f\n"
    "exec </dev/null >\"$2\" 2>\"$3\" && cd -- \"$1\" || exit 128\n"
    "count=$4\n"
    "shift 4\n"
    "while [ \"$count\" -gt 0 ]; do\n"
    "  name=$1 list=$2 value=\n"
    "  shift 2\n"
    "  IFS=:\n"
    "  for path in $list; do value=${value:+$value:}$(realpath -m -- \"$path\"); done\n"
    "  unset IFS\n"
    "  export \"$name=$value\"\n"
    "  count=$((count - 1))\n"
    "done\n"
    "exec git \"$@\"\n";

std::string utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    std::string result(static_cast<std::size_t>(::WideCharToMultiByte(
                           CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)),
                       '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(),
                          static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

template <class Function>
Function wine_export(const wchar_t* module, const char* name) {
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(module), name);
    // Through the generic function type, as a cast between two function types must go.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// A drive letter, a colon and a separator, or a "\\" name of the network or the device space.
bool windows_absolute(std::wstring_view text) {
    const bool drive =
        text.size() >= 3 &&
        ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z')) &&
        text[1] == L':' && (text[2] == L'\\' || text[2] == L'/');
    return drive || text.starts_with(L"\\\\");
}

class Translator {
  public:
    Translator()
        : unix_name_(wine_export<UnixNameFunction>(L"kernel32.dll", "wine_get_unix_file_name")) {}

    bool available() const { return unix_name_ != nullptr; }

    // The Linux path of a Windows path; none when wine knows none.
    std::optional<std::string> unix_path(const std::wstring& windows_path) const {
        char* name = unix_name_(windows_path.c_str());
        if (name == nullptr) {
            return std::nullopt;
        }
        std::string path = name;
        ::HeapFree(::GetProcessHeap(), 0, name);
        return path;
    }

    // An argument as git gets it: a Windows-absolute path as its Linux path, else unchanged.
    std::string argument(const std::wstring& text) const {
        if (windows_absolute(text)) {
            if (std::optional<std::string> path = unix_path(text)) {
                return *path;
            }
        }
        return utf8(text);
    }

    // A list of Windows-absolute paths separated by ";" as the Linux list separated by ":"; none
    // when any entry is something else.
    std::optional<std::string> path_list(std::wstring_view value) const {
        std::string list;
        while (true) {
            const std::size_t end = std::min(value.find(L';'), value.size());
            const std::wstring entry(value.substr(0, end));
            std::optional<std::string> path =
                windows_absolute(entry) ? unix_path(entry) : std::nullopt;
            if (!path) {
                return std::nullopt;
            }
            list += list.empty() ? *path : ":" + *path;
            if (end == value.size()) {
                return list;
            }
            value.remove_prefix(end + 1);
        }
    }

  private:
    UnixNameFunction unix_name_;
};

// git's own variables (GIT_...) whose values are Windows paths: each name, then its value as Linux
// paths.
std::vector<std::string> git_path_variables(const Translator& translator) {
    std::vector<std::string> variables;
    wchar_t* strings = ::GetEnvironmentStringsW();
    for (const wchar_t* at = strings; *at != L'\0'; at += std::wstring_view(at).size() + 1) {
        const std::wstring_view entry(at);
        const std::size_t equals = entry.find(L'=');
        if (!entry.starts_with(L"GIT_") || equals == std::wstring_view::npos) {
            continue;
        }
        if (std::optional<std::string> value = translator.path_list(entry.substr(equals + 1))) {
            variables.push_back(utf8(entry.substr(0, equals)));
            variables.push_back(*value);
        }
    }
    ::FreeEnvironmentStringsW(strings);
    return variables;
}

std::wstring current_folder() {
    std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// A new empty file in the temporary folder, deleted when this goes away.
class OutputFile {
  public:
    OutputFile() {
        wchar_t folder[MAX_PATH + 1];
        wchar_t name[MAX_PATH + 1];
        if (::GetTempPathW(MAX_PATH + 1, folder) != 0 &&
            ::GetTempFileNameW(folder, L"git", 0, name) != 0) {
            name_ = name;
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (!name_.empty()) {
            ::DeleteFileW(name_.c_str());
        }
    }

    const std::wstring& name() const { return name_; }

    // Copies what the file holds to `target`.
    void copy_to(HANDLE target) const {
        HANDLE file = ::CreateFileW(name_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return;
        }
        std::vector<char> buffer(65536);
        DWORD count = 0;
        while (
            ::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) &&
            count > 0) {
            for (DWORD sent = 0, written = 0; sent < count; sent += written) {
                if (!::WriteFile(target, buffer.data() + sent, count - sent, &written, nullptr)) {
                    break;
                }
            }
        }
        ::CloseHandle(file);
    }

  private:
    std::wstring name_;
};

void complain(std::string_view message) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), message.data(),
                static_cast<DWORD>(message.size()), &written, nullptr);
}

UINT run() {
    const auto spawn = wine_export<SpawnFunction>(L"ntdll.dll", "__wine_unix_spawnvp");
    const Translator translator;
    if (spawn == nullptr || !translator.available()) {
        complain("git (test build): runs only under wine\n");
        return cannot_run;
    }
    const OutputFile output;
    const OutputFile error;
    const std::optional<std::string> folder = translator.unix_path(current_folder());
    const std::optional<std::string> output_path = translator.unix_path(output.name());
    const std::optional<std::string> error_path = translator.unix_path(error.name());
    if (!folder || !output_path || !error_path) {
        complain("git (test build): no Linux path for the folder or the output files\n");
        return cannot_run;
    }
    const std::vector<std::string> variables = git_path_variables(translator);
    std::vector<std::string> texts = {
        "/bin/sh", "-c",         shell_script, "git",
        *folder,   *output_path, *error_path,  std::to_string(variables.size())};
    texts.insert(texts.end(), variables.begin(), variables.end());
    int count = 0;
    const std::unique_ptr<wchar_t*, decltype(&::LocalFree)> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    for (int i = 1; i < count; ++i) {
        texts.push_back(translator.argument(arguments.get()[i]));
    }
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const LONG status = spawn(argv.data(), 1);
    output.copy_to(::GetStdHandle(STD_OUTPUT_HANDLE));
    error.copy_to(::GetStdHandle(STD_ERROR_HANDLE));
    // An exit status is a byte; anything else is wine's status of a failed start.
    if (status < 0 || status > 255) {
        complain("git (test build): cannot start the shell\n");
        return cannot_run;
    }
    return static_cast<UINT>(status);
}

}  // namespace

int main() {
    ::ExitProcess(run());
}
