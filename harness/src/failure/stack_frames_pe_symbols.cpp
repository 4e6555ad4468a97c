// Frames of Windows programs, named from the COFF symbol table of the executable file, for
// toolchains without a backtrace library (mingw-w64): no source positions; a frame outside the
// executable (in a system library) has no name.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "failure/stack_frames.hpp"

namespace harness {

namespace {

// A function's start as an offset from the image's base, and its name.
struct FunctionStart {
    std::uint32_t offset;
    std::string name;
};

// One record of a COFF symbol table, as the file holds it.
constexpr std::size_t symbol_record_size = 18;
constexpr std::uint8_t storage_external = 2;
constexpr std::uint8_t storage_static = 3;
constexpr std::uint16_t type_function = 0x20;

// The image's headers as they lie in memory.
const IMAGE_NT_HEADERS* image_headers(const std::byte* base) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return headers->Signature == IMAGE_NT_SIGNATURE ? headers : nullptr;
}

// The symbol table and the string table after it, read from the executable file.
std::optional<std::string> symbol_tables(const IMAGE_FILE_HEADER& file_header) {
    if (file_header.PointerToSymbolTable == 0 || file_header.NumberOfSymbols == 0) {
        return std::nullopt;
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    file.seekg(file_header.PointerToSymbolTable);
    std::string tables(std::size_t{file_header.NumberOfSymbols} * symbol_record_size + 4, '\0');
    if (!file.read(tables.data(), static_cast<std::streamsize>(tables.size()))) {
        return std::nullopt;
    }
    std::uint32_t strings_size = 0;
    std::memcpy(&strings_size, tables.data() + tables.size() - 4, 4);
    if (strings_size > 4) {
        const std::size_t at = tables.size();
        tables.resize(at + strings_size - 4);
        file.read(tables.data() + at, static_cast<std::streamsize>(strings_size - 4));
        tables.resize(at + static_cast<std::size_t>(file.gcount()));
    }
    return tables;
}

// The function starts the executable's symbol table names, ordered by offset.
std::vector<FunctionStart> read_function_starts(const std::byte* base) {
    std::vector<FunctionStart> starts;
    const IMAGE_NT_HEADERS* headers = image_headers(base);
    if (headers == nullptr) {
        return starts;
    }
    const IMAGE_FILE_HEADER& file_header = headers->FileHeader;
    const std::optional<std::string> tables = symbol_tables(file_header);
    if (!tables) {
        return starts;
    }
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(headers);
    const std::size_t strings_at = std::size_t{file_header.NumberOfSymbols} * symbol_record_size;
    const std::string_view strings = std::string_view(*tables).substr(strings_at);
    for (std::size_t i = 0; i < file_header.NumberOfSymbols; ++i) {
        const char* record = tables->data() + i * symbol_record_size;
        std::uint32_t value = 0;
        std::int16_t section = 0;
        std::uint16_t type = 0;
        std::memcpy(&value, record + 8, 4);
        std::memcpy(&section, record + 12, 2);
        std::memcpy(&type, record + 14, 2);
        const auto storage = static_cast<std::uint8_t>(record[16]);
        const auto auxiliary = static_cast<std::uint8_t>(record[17]);
        if (type == type_function && (storage == storage_external || storage == storage_static) &&
            section > 0 && section <= file_header.NumberOfSections) {
            std::string name;
            std::uint32_t zeroes = 0;
            std::memcpy(&zeroes, record, 4);
            if (zeroes != 0) {
                name.assign(record, ::strnlen(record, 8));
            } else {
                std::uint32_t offset = 0;
                std::memcpy(&offset, record + 4, 4);
                if (offset < strings.size()) {
                    const std::string_view rest = strings.substr(offset);
                    name = std::string(rest.substr(0, rest.find('\0')));
                }
            }
            starts.push_back({sections[section - 1].VirtualAddress + value, std::move(name)});
        }
        i += auxiliary;
    }
    std::sort(starts.begin(), starts.end(),
              [](const FunctionStart& a, const FunctionStart& b) { return a.offset < b.offset; });
    return starts;
}

struct Executable {
    const std::byte* base;
    std::size_t size;
    std::vector<FunctionStart> functions;
};

const Executable& executable() {
    static const Executable loaded = [] {
        const auto* base = reinterpret_cast<const std::byte*>(::GetModuleHandleW(nullptr));
        const IMAGE_NT_HEADERS* headers = image_headers(base);
        return Executable{base, headers ? headers->OptionalHeader.SizeOfImage : 0,
                          read_function_starts(base)};
    }();
    return loaded;
}

// The symbol name of the function of the executable that holds `address`.
const char* function_name(const Executable& image, std::uintptr_t address) {
    const auto base = reinterpret_cast<std::uintptr_t>(image.base);
    if (address < base || address - base >= image.size) {
        return nullptr;
    }
    const auto offset = static_cast<std::uint32_t>(address - base);
    auto after = std::upper_bound(
        image.functions.begin(), image.functions.end(), offset,
        [](std::uint32_t at, const FunctionStart& start) { return at < start.offset; });
    if (after == image.functions.begin()) {
        return nullptr;
    }
    return std::prev(after)->name.c_str();
}

}  // namespace

std::vector<StackFrame> current_frames() {
    void* addresses[256];
    const USHORT count =
        ::RtlCaptureStackBackTrace(0, static_cast<DWORD>(std::size(addresses)), addresses, nullptr);
    return frames_at({addresses, count});
}

std::vector<StackFrame> frames_at(std::span<void* const> addresses) {
    const Executable& image = executable();
    std::vector<StackFrame> frames;
    for (void* return_address : addresses) {
        // A return address may lie just past its caller's last instruction; one byte back lies
        // inside the call.
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(return_address) - 1;
        frames.push_back({demangled_name(function_name(image, address)), "", 0});
    }
    return frames;
}

}  // namespace harness
