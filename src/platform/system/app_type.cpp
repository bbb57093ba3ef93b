// What kind of program a file is, from its first bytes: an ELF that names a
// toolkit or display library among its needed libraries is a window-system
// program, any other ELF or a "#!" script a text program, "MZ" a DOS program,
// a desktop launcher a window-system program.
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/dos.h"
#include "platform/programs.h"

namespace {

// Our own layer is a window toolkit too: programs built on it show windows.
constexpr std::string_view kWindowLibraries[] = {"libQt", "libgtk", "libX11", "libxcb.",
                                                 "libwayland-client", "libSDL", "libfltk",
                                                 "libtqeplatform"};

bool NamesWindowLibrary(std::string_view needed)
{
    for (const std::string_view prefix : kWindowLibraries) {
        if (needed.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// The DT_NEEDED entries of a 64-bit little-endian ELF, found through its
// section headers; every offset is checked against the file's size.
bool NeedsWindowLibrary(const unsigned char* file, std::size_t size)
{
    if (size < sizeof(Elf64_Ehdr) || file[EI_CLASS] != ELFCLASS64) {
        return false;
    }
    Elf64_Ehdr header;
    std::memcpy(&header, file, sizeof header);
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff > size ||
        header.e_shnum > (size - header.e_shoff) / sizeof(Elf64_Shdr)) {
        return false;
    }
    auto section = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, file + header.e_shoff + i * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC || dynamic.sh_link >= header.e_shnum ||
            dynamic.sh_offset > size || dynamic.sh_size > size - dynamic.sh_offset) {
            continue;
        }
        const Elf64_Shdr strings = section(dynamic.sh_link);
        if (strings.sh_offset > size || strings.sh_size > size - strings.sh_offset) {
            continue;
        }
        for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, file + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) {
                continue;
            }
            const char* name = reinterpret_cast<const char*>(file + strings.sh_offset + entry.d_un.d_val);
            const std::size_t room = strings.sh_size - entry.d_un.d_val;
            if (NamesWindowLibrary(std::string_view(name, strnlen(name, room)))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

APIRET DosQueryAppType(PCSZ name, ULONG* type)
{
    std::string host;
    if (name == nullptr || type == nullptr || !cp932::ToUtf8Exact(name, &host)) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (host.ends_with(".desktop")) {
        *type = FAPPTYP_WINDOWAPI;
        return NO_ERROR;
    }
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    struct stat info {};
    APIRET result = ERROR_INVALID_PARAMETER;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 2) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            const auto* bytes = static_cast<const unsigned char*>(mapped);
            if (size >= 4 && std::memcmp(bytes, ELFMAG, SELFMAG) == 0) {
                *type = NeedsWindowLibrary(bytes, size) ? FAPPTYP_WINDOWAPI : FAPPTYP_WINDOWCOMPAT;
                result = NO_ERROR;
            } else if (bytes[0] == '#' && bytes[1] == '!') {
                *type = FAPPTYP_WINDOWCOMPAT;
                result = NO_ERROR;
            } else if (bytes[0] == 'M' && bytes[1] == 'Z') {
                *type = FAPPTYP_DOS;
                result = NO_ERROR;
            }
            munmap(mapped, size);
        }
    }
    close(fd);
    return result;
}
