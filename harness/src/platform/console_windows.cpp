/*
 * Tells whether standard output is a terminal, and colours its console through text attributes.
 * The attributes read at construction supply the background of each colour shown later and are
 * what restore_saved puts back, so the object has to be made before anything changes them.
 */
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/console.hpp"
#include "platform/windows_console.hpp"

namespace harness {

namespace {

// The name of the pipe `handle` is, "\" first; empty for anything else.
std::wstring_view pipe_name(HANDLE handle, std::vector<char>& storage) {
    if (::GetFileType(handle) != FILE_TYPE_PIPE) {
        return {};
    }
    storage.assign(sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t), 0);
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(storage.data());
    if (!::GetFileInformationByHandleEx(handle, FileNameInfo, info,
                                        static_cast<DWORD>(storage.size()))) {
        return {};
    }
    // FileNameLength counts bytes and the name need not end in a null: 20 bytes make 10 wide
    // characters. The view points into `storage`, which must outlive it.
    return std::wstring_view(info->FileName, info->FileNameLength / sizeof(wchar_t));
}

class StandardOutputConsole final : public ConsoleAttributes {
  public:
    StandardOutputConsole() : console_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (::GetConsoleScreenBufferInfo(console_, &info)) {
            saved_ = info.wAttributes;
        }
    }

    void show_colour(int colour_number) override {
        change_to(foreground_attribute(colour_number, saved_));
    }

    void restore_saved() override { change_to(saved_); }

  private:
    // Output still held by the standard streams is written in the attributes it was printed in.
    void change_to(std::uint16_t attribute) {
        std::cout.flush();
        std::fflush(stdout);
        ::SetConsoleTextAttribute(console_, attribute);
    }

    HANDLE console_;
    // Stays in use when the attributes cannot be read, as when the output is redirected to a file.
    std::uint16_t saved_ = white_on_black;
};

}  // namespace

bool standard_output_is_terminal() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // The call succeeds for console handles only, so its success is the answer and `mode` goes
    // unread; pipes are then judged by name.
    if (::GetConsoleMode(output, &mode)) {
        return true;
    }
    std::vector<char> storage;
    return names_terminal_pipe(pipe_name(output, storage));
}

std::unique_ptr<ConsoleAttributes> standard_output_console_attributes() {
    return std::make_unique<StandardOutputConsole>();
}

}  // namespace harness
