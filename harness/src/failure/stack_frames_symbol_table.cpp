// Frames named from the symbol tables of the loaded objects, for builds without the compiler's
// backtrace library: no source positions, and the full symbol table of each object (its dynamic
// one when the full one was stripped) names the function that holds each return address.
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>

#include "failure/stack_frames.hpp"

namespace harness {

namespace {

// A whole file mapped for reading; empty when it cannot be opened or mapped.
class MappedFile {
  public:
    explicit MappedFile(const char* path) {
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                              MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                bytes_ = {static_cast<const std::byte*>(at),
                          static_cast<std::size_t>(info.st_size)};
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (!bytes_.empty()) {
            ::munmap(const_cast<std::byte*>(bytes_.data()), bytes_.size());
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::byte> bytes() const { return bytes_; }

  private:
    std::span<const std::byte> bytes_;
};

// A record of type T at `offset`, when the file holds it whole.
template <class T>
std::optional<T> record_at(std::span<const std::byte> file, std::uint64_t offset) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) {
        return std::nullopt;
    }
    T record;
    std::memcpy(&record, file.data() + offset, sizeof(T));
    return record;
}

// The loaded object whose segments hold `address`: its file and its load bias.
struct LoadedObject {
    const char* path;
    std::uintptr_t bias;
};

std::optional<LoadedObject> object_holding(std::uintptr_t address) {
    struct Search {
        std::uintptr_t address;
        std::optional<LoadedObject> found;
    } search{address, std::nullopt};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& search = *static_cast<Search*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type == PT_LOAD && search.address >= start &&
                    search.address - start < segment.p_memsz) {
                    // The executable itself comes without a name.
                    const char* name = info->dlpi_name;
                    search.found =
                        LoadedObject{name && *name ? name : "/proc/self/exe", info->dlpi_addr};
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

// The name of the function symbol of `table` (SHT_SYMTAB or SHT_DYNSYM) that covers `address`.
// Only 64-bit objects are read.
std::optional<std::string> function_covering(std::span<const std::byte> file,
                                             std::span<const Elf64_Shdr> sections, Elf64_Word table,
                                             std::uintptr_t address) {
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != table || section.sh_entsize != sizeof(Elf64_Sym) ||
            section.sh_link >= sections.size()) {
            continue;
        }
        const Elf64_Shdr& names = sections[section.sh_link];
        for (std::uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size;
             at += sizeof(Elf64_Sym)) {
            auto symbol = record_at<Elf64_Sym>(file, section.sh_offset + at);
            if (!symbol) {
                break;
            }
            if (ELF64_ST_TYPE(symbol->st_info) != STT_FUNC || symbol->st_value > address ||
                address - symbol->st_value >= symbol->st_size || symbol->st_name >= names.sh_size) {
                continue;
            }
            std::uint64_t begin = names.sh_offset + symbol->st_name;
            std::uint64_t end = names.sh_offset + names.sh_size;
            if (end > file.size()) {
                continue;
            }
            const char* text = reinterpret_cast<const char*>(file.data() + begin);
            return std::string(text, ::strnlen(text, end - begin));
        }
    }
    return std::nullopt;
}

// The name of the function that holds `address` of the object's file, if its symbol tables
// name one.
std::optional<std::string> symbol_name(const LoadedObject& object, std::uintptr_t address) {
    MappedFile mapped(object.path);
    std::span<const std::byte> file = mapped.bytes();
    auto header = record_at<Elf64_Ehdr>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_shentsize != sizeof(Elf64_Shdr) ||
        header->e_shoff > file.size() ||
        (file.size() - header->e_shoff) / sizeof(Elf64_Shdr) < header->e_shnum) {
        return std::nullopt;
    }
    std::vector<Elf64_Shdr> sections(header->e_shnum);
    std::memcpy(sections.data(), file.data() + header->e_shoff,
                sections.size() * sizeof(Elf64_Shdr));
    for (Elf64_Word table : {SHT_SYMTAB, SHT_DYNSYM}) {
        if (auto name = function_covering(file, sections, table, address)) {
            return name;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<StackFrame> current_frames() {
    void* addresses[256];
    int count = ::backtrace(addresses, static_cast<int>(std::size(addresses)));
    return frames_at({addresses, static_cast<std::size_t>(count)});
}

std::vector<StackFrame> frames_at(std::span<void* const> addresses) {
    std::vector<StackFrame> frames;
    for (void* return_address : addresses) {
        // A return address may lie just past its caller's last instruction; one byte back lies
        // inside the call.
        std::uintptr_t address = reinterpret_cast<std::uintptr_t>(return_address) - 1;
        std::optional<std::string> name;
        if (auto object = object_holding(address)) {
            name = symbol_name(*object, address - object->bias);
        }
        frames.push_back({demangled_name(name ? name->c_str() : nullptr), "", 0});
    }
    return frames;
}

}  // namespace harness
